#pragma once
// Delivers one finger (the mouse, or the headless script) to a view tree. The view hit at
// touch-down receives moved, ended and cancelled wherever the finger goes; the gesture
// recognisers of that view and its ancestors see the touch first and may take it over
// (cancelsTouchesInView). Points are window (root view) points. Main thread only.
//
//   TouchDispatcher touches(*root);
//   touches.touchDown({100, 200});
//   touches.touchMove({100, 260});
//   touches.touchUp({100, 260});

#include <memory>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

class GestureRecognizer;
class View;

class TouchDispatcher {
 public:
  explicit TouchDispatcher(View& root);
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // A second touch-down while a finger is down first cancels the old touch.
  void touchDown(Point windowPoint);
  void touchMove(Point windowPoint);
  void touchUp(Point windowPoint);
  void cancelTouch();
  bool isTracking() const { return touch_ != nullptr; }

  // Called by recognisers (through their arena).
  void recognized(GestureRecognizer& recognizer);
  void failed(GestureRecognizer& recognizer);
  void withdraw(GestureRecognizer& recognizer);
  // Whether a recogniser must still wait for another one on this touch to fail.
  bool isBlocked(GestureRecognizer& recognizer) const;

 private:
  void deliver(TouchPhase phase, Point windowPoint);
  void cancelViewTouch();
  void finish();
  void resolvePending();
  std::vector<std::shared_ptr<GestureRecognizer>> participants() const;

  View& root_;
  std::unique_ptr<Touch> touch_;
  Event event_;
  bool viewCancelled_ = false;  // the hit view lost the touch to a recogniser
  bool viewBeganDelivered_ = false;
};

}  // namespace platform::ui
