#pragma once
// The window host's input translation: the mouse as the one finger of a touch screen (the left
// button presses it; positions in window pixels become points at the window's scale), the mouse
// wheel and the touchpad's scrolling as turns of the wheel at the pointer, the desktop keyboard
// into the text field that is being edited. A window that loses the focus while the button is
// down cancels the touch (the button may come up outside). Main thread.

#include <functional>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

union SDL_Event;

namespace platform::host {

class InputTranslator {
 public:
  using Finger = std::function<void(ui::TouchPhase phase, ui::Point point)>;
  // A turn of the wheel with the pointer at `point`: `delta` in points of content offset
  // (positive: the content moves up, or left), kPointsPerStep a step of a wheel.
  using Wheel = std::function<void(ui::Point point, ui::Point delta)>;
  static constexpr double kPointsPerStep = 40;

  // `scale`: window pixels per point; `finger` receives the touches, `wheel` the wheel.
  InputTranslator(double scale, Finger finger, Wheel wheel = {});

  // Translates one event; events that are not input change nothing.
  void translate(const SDL_Event& event);
  bool isFingerDown() const { return fingerDown_; }

 private:
  ui::Point pointAt(int x, int y) const;

  double scale_;
  Finger finger_;
  Wheel wheel_;
  bool fingerDown_ = false;
};

}  // namespace platform::host
