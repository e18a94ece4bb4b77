#pragma once
// A view that turns touches into control events sent to its targets: touch down, drags inside
// and outside, touch up inside (the usual "tap"), touch up outside, cancel, value changed.
// The touch handlers are overridable; overrides call the base to keep the events.

#include <functional>
#include <vector>

#include "platform/ui/TargetAction.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace ControlEvent {
inline constexpr unsigned touchDown = 1u << 0;
inline constexpr unsigned touchDragInside = 1u << 2;
inline constexpr unsigned touchDragOutside = 1u << 3;
inline constexpr unsigned touchUpInside = 1u << 6;
inline constexpr unsigned touchUpOutside = 1u << 7;
inline constexpr unsigned touchCancel = 1u << 8;
inline constexpr unsigned valueChanged = 1u << 12;
inline constexpr unsigned primaryActionTriggered = 1u << 13;
inline constexpr unsigned editingDidBegin = 1u << 16;
inline constexpr unsigned editingChanged = 1u << 17;
inline constexpr unsigned editingDidEnd = 1u << 18;
inline constexpr unsigned allTouchEvents = 0x0FFF;
}  // namespace ControlEvent

class Control : public View {
 public:
  using View::View;
  using Action = std::function<void(Control&)>;

  // Adds an action for the events (a bit set of ControlEvent). Actions run in the order added.
  void addTarget(Action action, unsigned events);
  // Target-action (platform/ui/TargetAction.h): `method` of `target`, held weakly.
  template <class Target, class Method>
  void addTarget(Target& target, Method method, unsigned events) {
    addTarget(detail::weakTarget<Control>(target, method, "Control::addTarget"), events);
  }
  void removeAllTargets() { targets_.clear(); }
  virtual void sendActions(unsigned events);

  // A disabled control takes no touches (they go to the view behind it).
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  View* hitTest(Point point, const Event* event) override;
  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;
  // A control keeps its taps: taps recognised by its ancestors do not begin over it.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  // Called after enabled, selected or highlighted changed (restyle here).
  virtual void stateChanged();

 private:
  struct Target {
    Action action;
    unsigned events;
  };
  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
};

}  // namespace platform::ui
