/*
 * A recogniser's state machine. Subclasses feed touches through the touch handlers, which track
 * touches and the last window location, and report progress with setState. The first recognition
 * from possible goes through recognize: it asks the delegate, then every view between the touched
 * view and this one, then the arena, before committing the state and sending actions. fail and
 * disabling report to the arena, and reset prepares for the next sequence.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <typeinfo>

#include "platform/foundation/TypeName.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchDispatcher.h"

namespace platform::ui {

const char* gestureStateName(GestureState state) {
  switch (state) {
    case GestureState::possible:
      return "possible";
    case GestureState::began:
      return "began";
    case GestureState::changed:
      return "changed";
    case GestureState::ended:
      return "ended";
    case GestureState::cancelled:
      return "cancelled";
    case GestureState::failed:
      return "failed";
  }
  return "?";
}

GestureRecognizer::GestureRecognizer(Action action) { addTarget(std::move(action)); }

std::string GestureRecognizer::className() const {
  // Uses the dynamic type, so a subclass reports its own name.
  return foundation::unqualifiedTypeName(typeid(*this));
}

View* GestureRecognizer::view() const { return view_; }

void GestureRecognizer::addTarget(Action action) {
  if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) cancelByDisabling();
}

void GestureRecognizer::cancelByDisabling() {
  // An active gesture is cancelled and its actions run; a possible one fails; an ended, cancelled
  // or failed state is left as it is. In every case the arena is then told to withdraw it.
  if (state_ == GestureState::began || state_ == GestureState::changed) {
    state_ = GestureState::cancelled;
    sendActions();
  } else if (state_ == GestureState::possible) {
    fail();
  }
  if (arena_) arena_->withdraw(*this);
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
  // Null and self are ignored; duplicates are kept. Entries are weak, so they do not keep the
  // other recogniser alive.
  if (other && other.get() != this) failureRequirements_.push_back(other);
}

bool GestureRecognizer::mustWaitFor(GestureRecognizer& other) {
  if (&other == this) return false;
  // An expired requirement locks to null and never matches.
  for (auto& weak : failureRequirements_)
    if (weak.lock().get() == &other) return true;
  // Either side's delegate can add the dependency, each asked from its own point of view.
  if (auto d = delegate.lock(); d && d->shouldRequireFailureOf(*this, other)) return true;
  if (auto d = other.delegate.lock(); d && d->shouldBeRequiredToFailBy(other, *this)) return true;
  return false;
}

Point GestureRecognizer::location(const View* view) const {
  // lastLocation_ is in window coordinates; with no view it is returned unchanged.
  return view ? view->convertFrom(lastLocation_, nullptr) : lastLocation_;
}

void GestureRecognizer::touchesBegan(const TouchList& touches, const Event*) {
  for (Touch* t : touches) {
    // Touches are kept once each by pointer, and the last touch in the list sets the location.
    // Only reset clears touches_, so ended touches stay listed until then.
    if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
    lastLocation_ = t->locationInWindow;
  }
}

void GestureRecognizer::touchesMoved(const TouchList& touches, const Event*) {
  for (Touch* t : touches) lastLocation_ = t->locationInWindow;
}

void GestureRecognizer::touchesEnded(const TouchList& touches, const Event*) {
  for (Touch* t : touches) lastLocation_ = t->locationInWindow;
}

void GestureRecognizer::touchesCancelled(const TouchList& touches, const Event*) {
  for (Touch* t : touches) lastLocation_ = t->locationInWindow;
}

void GestureRecognizer::reset() {
  state_ = GestureState::possible;
  pendingState_ = GestureState::possible;
  touches_.clear();
}

void GestureRecognizer::sendActions() {
  // Keeps this recogniser alive and copies the actions, for the same reasons as
  // Control::sendActions.
  auto keep = shared_from_this();
  auto actions = actions_;
  for (auto& action : actions) action(*this);
}

void GestureRecognizer::fail() {
  // Repeat calls do nothing, so the arena hears of a failure only once. Clearing pendingState_
  // drops any recognition that was waiting.
  if (state_ == GestureState::failed) return;
  state_ = GestureState::failed;
  pendingState_ = GestureState::possible;
  if (arena_) arena_->failed(*this);
}

void GestureRecognizer::recognize(GestureState state) {
  if (auto d = delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this)) {
    fail();
    return;
  }
  // The views between the touched view and this recogniser's view may refuse (a control keeps
  // its own touches from its ancestors' recognisers).
  if (Touch* t = touch()) {
    auto hit = t->view();
    View* own = view();
    for (View* v = hit.get(); v && v != own; v = v->superview()) {
      if (!v->gestureRecognizerShouldBegin(*this)) {
        fail();
        return;
      }
    }
  }
  // While blocked, state_ stays possible and no actions run; only the requested state is
  // remembered.
  if (arena_ && arena_->isBlocked(*this)) {
    pendingState_ = state;
    return;
  }
  pendingState_ = GestureState::possible;
  // The state is set before the arena and the actions are told, so both see the new state.
  state_ = state;
  if (arena_) arena_->recognized(*this);
  sendActions();
}

void GestureRecognizer::setState(GestureState state) {
  // A disabled recogniser ignores every change, even a reset to possible.
  if (!enabled_) return;
  if (state == GestureState::possible) {
    // Set directly, without the arena or any actions.
    state_ = state;
    return;
  }
  if (state == GestureState::failed) {
    // Only a possible recogniser can fail; failing an active gesture is ignored.
    if (state_ == GestureState::possible) fail();
    return;
  }
  if (state_ == GestureState::possible) {
    // Only began (continuous) or ended (discrete, such as a tap going straight from possible to
    // ended) starts recognition. changed or cancelled from possible is dropped.
    if (state == GestureState::began || state == GestureState::ended) recognize(state);
    return;
  }
  // After ended, cancelled or failed, nothing changes until reset.
  if (state_ != GestureState::began && state_ != GestureState::changed) return;  // over
  // Later steps of an active gesture skip the delegate, the views and the arena.
  state_ = state;
  sendActions();
}

}  // namespace platform::ui
