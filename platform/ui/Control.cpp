/*
 * Turns one touch sequence into control events. touchesBegan starts tracking, highlights the
 * control and sends touchDown. touchesMoved and touchesEnded judge only the first touch, testing
 * it against this view's bounds, and send drag or touch-up events. touchesCancelled sends
 * touchCancel. The three state setters call stateChanged, which redisplays, only when the value
 * really changes. A disabled control takes no touches because hitTest skips it.
 */
#include "platform/ui/Control.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

void Control::addTarget(Action action, unsigned events) {
  // An empty action or a zero event mask is dropped silently.
  if (action && events) targets_.push_back({std::move(action), events});
}

void Control::sendActions(unsigned events) {
  // Holding a shared reference keeps the control alive if an action releases its last owner, so
  // the control must be owned by a shared_ptr. Copying the list lets actions add or clear targets
  // without breaking the loop.
  auto keep = shared_from_this();
  auto targets = targets_;
  for (auto& t : targets)
    if (t.events & events) t.action(*this);
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  stateChanged();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateChanged();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateChanged();
}

void Control::stateChanged() { setNeedsDisplay(); }

View* Control::hitTest(Point point, const Event* event) {
  // Returning nullptr also hides every subview, so the touch falls to the view behind.
  if (!enabled_) return nullptr;
  return View::hitTest(point, event);
}

void Control::touchesBegan(const TouchList& touches, const Event*) {
  if (!enabled_ || touches.empty()) return;
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  sendActions(ControlEvent::touchDown);
}

void Control::touchesMoved(const TouchList& touches, const Event*) {
  if (!tracking_ || touches.empty()) return;
  // Location is in this view's coordinates; a drag outside clears the highlight but tracking
  // continues.
  bool inside = pointInside(touches.front()->location(this), nullptr);
  touchInside_ = inside;
  setHighlighted(inside);
  sendActions(inside ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside);
}

void Control::touchesEnded(const TouchList& touches, const Event*) {
  if (!tracking_ || touches.empty()) return;
  bool inside = pointInside(touches.front()->location(this), nullptr);
  // Tracking ends before the actions run, so they see isTracking() false.
  tracking_ = false;
  touchInside_ = inside;
  setHighlighted(false);
  if (inside)
    sendActions(ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered);
  else
    sendActions(ControlEvent::touchUpOutside);
}

void Control::touchesCancelled(const TouchList&, const Event*) {
  if (!tracking_) return;
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActions(ControlEvent::touchCancel);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  bool ownRecognizer = recognizer.view() == this;
  // Lets this control's own recognisers begin, and any recognisers that are not taps, such as an
  // ancestor's pan; only other views' tap recognisers are refused.
  return ownRecognizer || dynamic_cast<TapGestureRecognizer*>(&recognizer) == nullptr;
}

}  // namespace platform::ui
