/*
 * Tracks where the first touch went down, in window points, fails the gesture once that touch
 * strays too far, ends it when the touch lifts, and fails it on cancellation.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Touch.h"

namespace platform::ui {

void TapGestureRecognizer::touchesBegan(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesBegan(touches, event);
  if (!touches.empty()) start_ = touches.front()->locationInWindow;
}

void TapGestureRecognizer::touchesMoved(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (touches.empty()) return;
  Point p = touches.front()->locationInWindow;
  // Straight-line distance: a move of (6, 8) is exactly 10 and still passes, while (6, 9) is about
  // 10.8 and fails.
  if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement)
    setState(GestureState::failed);
}

void TapGestureRecognizer::touchesEnded(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesEnded(touches, event);
  setState(GestureState::ended);
}

void TapGestureRecognizer::touchesCancelled(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesCancelled(touches, event);
  setState(GestureState::failed);
}

}  // namespace platform::ui
