// The window host's input translation: SDL's mouse and keyboard events into the one finger, the
// turns of the wheel and the text field being edited.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/host/InputTranslator.h"
#include "platform/ui/TextField.h"

using platform::host::InputTranslator;
using platform::ui::Point;
using platform::ui::TouchPhase;

namespace {

// Builds a mouse button event with only the type, button and position set; every other field stays
// zero from the value-initialization.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}
// Defaults to the left button, which is the only one the cases expect to act as a finger.
SDL_Event down(int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  return button(SDL_MOUSEBUTTONDOWN, which, x, y);
}
SDL_Event up(int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  return button(SDL_MOUSEBUTTONUP, which, x, y);
}
SDL_Event motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}
// Only the window sub-event code is set, such as focus lost or exposed.
SDL_Event window(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}
// Sets both the precise float amounts and their truncated integers, so 0.25 gives an integer 0
// beside a precise 0.25; the position is the pointer in pixels and the direction defaults to
// normal.
SDL_Event wheel(float x, float y, int atX, int atY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseX = x;
  event.wheel.preciseY = y;
  event.wheel.x = static_cast<Sint32>(x);
  event.wheel.y = static_cast<Sint32>(y);
  event.wheel.direction = direction;
  event.wheel.mouseX = atX;
  event.wheel.mouseY = atY;
  return event;
}
SDL_Event key(SDL_Keycode sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  return event;
}
// Copies at most one byte less than the buffer, so the last byte keeps the zero from
// value-initialization and the text stays terminated.
SDL_Event text(const char* characters) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, characters, sizeof event.text.text - 1);
  return event;
}

// One call of the touch callback, compared field by field by the defaulted equality.
struct Touch {
  TouchPhase phase;
  Point point;
  bool operator==(const Touch&) const = default;
};

// Lets a failed comparison print each touch as its phase number and its point.
std::ostream& operator<<(std::ostream& out, const Touch& touch) {
  return out << int(touch.phase) << "@" << touch.point.x << "," << touch.point.y;
}

TEST(InputTranslator, TheLeftButtonIsOneFingerInPointsAndOtherInputIsNoTouch) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Touch> touches;
    bool downAfter;
  };
  // Expected points are the event pixels divided by the scale of 2: down(20, 40) begins at (10,
  // 20). A second press while down adds nothing and only the first release ends the touch. A
  // cancel after focus loss is reported at (0, 0).
  const Case cases[] = {
      {"press, drag, release at scale 2",
       {down(20, 40), motion(30, 50), up(40, 60)},
       {{TouchPhase::began, {10, 20}},
        {TouchPhase::moved, {15, 25}},
        {TouchPhase::ended, {20, 30}}},
       false},
      {"moving without the button is no touch", {motion(10, 10), up(10, 10)}, {}, false},
      {"other buttons are no finger",
       {down(10, 10, SDL_BUTTON_RIGHT), motion(12, 12), up(10, 10, SDL_BUTTON_RIGHT)},
       {},
       false},
      {"a second press while down is the same finger",
       {down(2, 2), down(4, 4), up(6, 6), up(8, 8)},
       {{TouchPhase::began, {1, 1}}, {TouchPhase::ended, {3, 3}}},
       false},
      {"losing the focus cancels the touch; the late release is nothing",
       {down(2, 2), window(SDL_WINDOWEVENT_FOCUS_LOST), motion(4, 4), up(4, 4)},
       {{TouchPhase::began, {1, 1}}, {TouchPhase::cancelled, {0, 0}}},
       false},
      {"losing the focus with the button up is nothing",
       {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_EXPOSED)},
       {},
       false},
      {"a finger still down",
       {down(2, 2), motion(4, 6)},
       {{TouchPhase::began, {1, 1}}, {TouchPhase::moved, {2, 3}}},
       true},
  };
  // A fresh translator for each case, so no finger stays down from the case before.
  for (const auto& c : cases) {
    std::vector<Touch> touches;
    InputTranslator input(2, [&](TouchPhase phase, Point point) {
      touches.push_back({phase, point});
    });
    for (const auto& event : c.events) input.translate(event);
    EXPECT_EQ(touches, c.touches) << c.name;
    // Only the last case ends with no release, so only it leaves the finger down.
    EXPECT_EQ(input.isFingerDown(), c.downAfter) << c.name;
  }
}

// One call of the wheel callback: the pointer position and the content's movement.
struct Turn {
  Point at, delta;
  bool operator==(const Turn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Turn& turn) {
  return out << turn.delta.x << "," << turn.delta.y << "@" << turn.at.x << "," << turn.at.y;
}

TEST(InputTranslator, TheWheelTurnsAtThePointerInPointsOfContent) {
  // Expected deltas are written as multiples of the points moved per wheel step.
  constexpr double step = InputTranslator::kPointsPerStep;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Turn> turns;
  };
  // The vertical sign is inverted: y = -1 moves +step. The horizontal sign is kept. A flipped
  // wheel negates both axes, so (0.5, -1) gives (-step / 2, -step). The pointer is divided by the
  // scale: (200, 400) gives (100, 200). A zero movement makes no call.
  const Case cases[] = {
      {"a step towards the user moves the content up, at the pointer in points",
       {wheel(0, -1, 200, 400)},
       {{{100, 200}, {0, step}}}},
      {"a step away moves it down", {wheel(0, 2, 10, 10)}, {{{5, 5}, {0, -2 * step}}}},
      {"right and left",
       {wheel(1, 0, 4, 4), wheel(-1, 0, 4, 4)},
       {{{2, 2}, {step, 0}}, {{2, 2}, {-step, 0}}}},
      {"a touchpad's fractions, both axes at once",
       {wheel(0.25f, -0.5f, 2, 2)},
       {{{1, 1}, {step / 4, step / 2}}}},
      {"a flipped wheel the other way",
       {wheel(0.5f, -1, 2, 2, SDL_MOUSEWHEEL_FLIPPED)},
       {{{1, 1}, {-step / 2, -step}}}},
      {"no movement is no turn", {wheel(0, 0, 2, 2)}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Turn> turns;
    int touches = 0;
    // The third argument is the wheel callback; touches are only counted, to show a wheel event
    // never reaches the finger.
    InputTranslator input(
        2, [&](TouchPhase, Point) { ++touches; },
        [&](Point at, Point delta) {
          turns.push_back({at, delta});
        });
    for (const auto& event : c.events) input.translate(event);
    EXPECT_EQ(turns, c.turns) << c.name;
    EXPECT_EQ(touches, 0) << c.name;
    EXPECT_FALSE(input.isFingerDown()) << c.name;
  }
  // A host that takes no wheel loses the turns quietly.
  InputTranslator fingerOnly(1, [](TouchPhase, Point) {});
  // Built without a wheel callback, so the translate call must simply return.
  fingerOnly.translate(wheel(0, 1, 2, 2));
}

TEST(InputTranslator, TheKeyboardTypesIntoTheFieldBeingEditedOnly) {
  // Bracketed by Simulation::reset, so the test starts from a fresh simulation and leaves a fresh
  // one behind.
  platform::foundation::Simulation::reset();
  int touches = 0;
  InputTranslator input(1, [&](TouchPhase, Point) { ++touches; });
  // No field being edited: typing goes nowhere.
  input.translate(text("lost"));
  input.translate(key(SDLK_BACKSPACE));

  auto field = std::make_shared<platform::ui::TextField>(platform::ui::Rect{0, 0, 200, 40});
  field->setText("ab");
  ASSERT_TRUE(field->becomeFirstResponder());
  // "ab" plus "cd" gives "abcd"; the backspace takes the d off, giving "abc"; SDLK_a adds nothing.
  input.translate(text("cd"));
  input.translate(key(SDLK_BACKSPACE));
  input.translate(key(SDLK_a));  // a key press that is not an edit (its text comes separately)
  EXPECT_EQ(field->text(), "abc");
  // Return ends the editing, so the text "x" that follows is dropped.
  input.translate(key(SDLK_RETURN));
  EXPECT_FALSE(field->isFirstResponder());
  input.translate(text("x"));
  EXPECT_EQ(field->text(), "abc");

  ASSERT_TRUE(field->becomeFirstResponder());
  // Escape ends the editing as Return does.
  input.translate(key(SDLK_ESCAPE));
  EXPECT_FALSE(field->isFirstResponder());
  // None of the keyboard events may produce a touch.
  EXPECT_EQ(touches, 0);
  platform::foundation::Simulation::reset();
}

}  // namespace
