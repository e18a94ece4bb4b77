#pragma once
// One finger on the screen. The view hit when the finger went down keeps receiving the touch
// (moved, ended, cancelled) wherever the finger goes.

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;
class GestureRecognizer;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

class Touch {
 public:
  TouchPhase phase = TouchPhase::began;
  double timestamp = 0;  // monotonic seconds
  int tapCount = 1;

  // Where the finger is (and was at the previous report), in window (root view) points.
  Point locationInWindow;
  Point previousLocationInWindow;

  // The location in `view`'s bounds space (nullptr: the window).
  Point location(const View* view) const;
  Point previousLocation(const View* view) const;

  // The view hit at touch-down; absent once that view is gone.
  std::shared_ptr<View> view() const { return view_.lock(); }
  void setView(const std::shared_ptr<View>& view) { view_ = view; }

  // The recognisers that receive this touch (the hit view's and its ancestors', innermost
  // first).
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers;

 private:
  std::weak_ptr<View> view_;
};

}  // namespace platform::ui
