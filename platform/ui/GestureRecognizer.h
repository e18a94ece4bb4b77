#pragma once
// Gesture recognisers: attached to a view, they see the touches of that view and its
// descendants before the views do, and turn them into a gesture with states:
//
//   discrete (tap):     possible -> ended (recognised) | failed
//   continuous (pan):   possible -> began -> changed* -> ended | cancelled, or -> failed
//
// Actions run on every state change except to failed and possible. When a recogniser begins
// (or recognises a discrete gesture) with `cancelsTouchesInView`, the views receiving its touches
// get touchesCancelled and no further touch calls for them. `requireToFail(other)` holds a
// recogniser back until the other has failed; it fails too when the other recognises.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/WeakRef.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Event;
class GestureRecognizer;
class Touch;
class TouchDispatcher;

enum class GestureState { possible, began, changed, ended, cancelled, failed };
const char* gestureStateName(GestureState state);

// Optional answers a recogniser asks for; the defaults allow everything and require nothing.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) {
    return false;
  }
  // Whether `recognizer` must wait for `other` to fail.
  virtual bool shouldRequireFailureOf(GestureRecognizer& /*recognizer*/,
                                      GestureRecognizer& /*other*/) {
    return false;
  }
  // Whether `other` must wait for `recognizer` to fail.
  virtual bool shouldBeRequiredToFailBy(GestureRecognizer& /*recognizer*/,
                                        GestureRecognizer& /*other*/) {
    return false;
  }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  GestureRecognizer() = default;
  explicit GestureRecognizer(Action action);
  virtual ~GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  // The class name for logs: the dynamic type, without namespaces.
  std::string className() const;

  GestureState state() const { return state_; }
  // The view it is attached to (nullptr when detached or gone).
  View* view() const;

  void addTarget(Action action);
  // Target-action (platform/ui/TargetAction.h): `method` of `target`, held weakly.
  template <class Target, class Method>
  void addTarget(Target& target, Method method) {
    addTarget(
        detail::weakTarget<GestureRecognizer>(target, method, "GestureRecognizer::addTarget"));
  }
  void removeAllTargets() { actions_.clear(); }

  // Disabling a recogniser in the middle of a gesture cancels it (the touch it was following is
  // then delivered to nothing further from it).
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool cancelsTouchesInView = true;
  bool delaysTouchesBegan = false;
  bool delaysTouchesEnded = true;

  void requireToFail(const std::shared_ptr<GestureRecognizer>& other);
  foundation::WeakRef<GestureRecognizerDelegate> delegate;

  // Where the (last) touch is, in `view`'s space (nullptr: window).
  Point location(const View* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }

  // Touch hooks for subclasses (the base tracks the touches).
  virtual void touchesBegan(const TouchList& touches, const Event* event);
  virtual void touchesMoved(const TouchList& touches, const Event* event);
  virtual void touchesEnded(const TouchList& touches, const Event* event);
  virtual void touchesCancelled(const TouchList& touches, const Event* event);
  // Back to possible once a gesture is over; subclasses clear their own state (call the base).
  virtual void reset();

  // Whether this recogniser must wait for `other` to fail (explicit requirement or delegate).
  bool mustWaitFor(GestureRecognizer& other);
  // Whether a recognition is being held back until the recognisers it waits for fail.
  bool isWaiting() const { return pendingState_ != GestureState::possible; }

 protected:
  // Subclasses move the state. Recognising (began, or ended straight from possible) is held back
  // while a recogniser this one waits for is still possible, and refused (failed) when the
  // delegate or the view says no.
  void setState(GestureState state);
  // The touch being followed (nullptr between gestures).
  Touch* touch() const { return touches_.empty() ? nullptr : touches_.back(); }

 private:
  friend class View;
  friend class TouchDispatcher;
  void sendActions();
  void recognize(GestureState state);
  void fail();
  void cancelByDisabling();

  GestureState state_ = GestureState::possible;
  View* view_ = nullptr;  // cleared by the view when it goes
  std::vector<Action> actions_;
  bool enabled_ = true;
  std::vector<std::weak_ptr<GestureRecognizer>> failureRequirements_;
  std::vector<Touch*> touches_;
  Point lastLocation_;
  GestureState pendingState_ = GestureState::possible;
  TouchDispatcher* arena_ = nullptr;  // the dispatcher of the touch being followed
};

}  // namespace platform::ui
