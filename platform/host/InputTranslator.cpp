#include "platform/host/InputTranslator.h"

#include <SDL.h>

#include <utility>

#include "platform/ui/TextField.h"

namespace platform::host {

InputTranslator::InputTranslator(double scale, Finger finger, Wheel wheel)
    : scale_(scale), finger_(std::move(finger)), wheel_(std::move(wheel)) {}

ui::Point InputTranslator::pointAt(int x, int y) const { return ui::Point{x / scale_, y / scale_}; }

void InputTranslator::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
        fingerDown_ = true;
        finger_(ui::TouchPhase::began, pointAt(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (fingerDown_) finger_(ui::TouchPhase::moved, pointAt(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        finger_(ui::TouchPhase::ended, pointAt(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEWHEEL: {
      // Steps (fractions of one from a touchpad): up and right are positive, unless the system
      // flips them; scrolling up shows what lies above, so the content offset goes down.
      const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      const ui::Point delta{sign * event.wheel.preciseX * kPointsPerStep,
                            -sign * event.wheel.preciseY * kPointsPerStep};
      if (wheel_ && (delta.x != 0 || delta.y != 0))
        wheel_(pointAt(event.wheel.mouseX, event.wheel.mouseY), delta);
      break;
    }
    case SDL_TEXTINPUT:
      // The desktop keyboard types into the field that has the on-screen keyboard.
      if (auto* field = ui::TextField::firstResponder()) field->insertText(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (auto* field = ui::TextField::firstResponder()) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_BACKSPACE) field->deleteBackward();
        if (key == SDLK_RETURN || key == SDLK_ESCAPE) field->resignFirstResponder();
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fingerDown_) {
        fingerDown_ = false;  // the button may come up outside: the touch is lost
        finger_(ui::TouchPhase::cancelled, {});
      }
      break;
    default:
      break;
  }
}

}  // namespace platform::host
