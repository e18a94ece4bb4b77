/*
 * Routes one touch first through gesture recognisers and then to the view hit at touch-down.
 * touchDown hit-tests from the root and gathers the enabled recognisers of the hit view and its
 * ancestors that their delegates accept. It marks each one with this dispatcher as its arena.
 * Every phase then goes through deliver, which updates the shared Touch and Event, sends the phase
 * to live recognisers and then, unless one took the touch over or is holding back began, to the
 * view. Recognisers report back through recognized, failed and withdraw, which fail rivals and
 * release waiting recognisers. At ended or cancelled, finish drops the touch and resets every
 * participant.
 */
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {
// A gesture counts as active while it has begun or is changing; other states are either still
// undecided (possible) or over.
bool isActive(GestureState s) { return s == GestureState::began || s == GestureState::changed; }
// Recognisers that have failed, ended or been disabled get no further touches.
bool isLive(const GestureRecognizer& g) {
  return g.isEnabled() && (g.state() == GestureState::possible || isActive(g.state()));
}

// Calls the touch handler of a recogniser or a view for the phase.
template <class Target>
void send(Target& target, TouchPhase phase, const TouchList& touches, const Event* event) {
  // A stationary touch is passed on as a move, so targets only implement four handlers.
  switch (phase) {
    case TouchPhase::began:
      target.touchesBegan(touches, event);
      break;
    case TouchPhase::moved:
    case TouchPhase::stationary:
      target.touchesMoved(touches, event);
      break;
    case TouchPhase::ended:
      target.touchesEnded(touches, event);
      break;
    case TouchPhase::cancelled:
      target.touchesCancelled(touches, event);
      break;
  }
}
}  // namespace

TouchDispatcher::TouchDispatcher(View& root) : root_(root) {}

TouchDispatcher::~TouchDispatcher() {
  // Cancelling rather than just dropping the touch lets recognisers and the view see cancelled
  // before the dispatcher goes away.
  if (touch_) cancelTouch();
}

std::vector<std::shared_ptr<GestureRecognizer>> TouchDispatcher::participants() const {
  // Returns a copy, so loops over it stay valid when a callback resets touch_; it is empty when no
  // touch is down.
  return touch_ ? touch_->gestureRecognizers : std::vector<std::shared_ptr<GestureRecognizer>>{};
}

void TouchDispatcher::touchDown(Point p) {
  foundation::assertMainThread();
  if (touch_) cancelTouch();
  touch_ = std::make_unique<Touch>();
  touch_->phase = TouchPhase::began;
  touch_->timestamp = foundation::Clock::monotonic();
  touch_->locationInWindow = touch_->previousLocationInWindow = p;
  event_ = Event{};
  event_.timestamp = touch_->timestamp;
  event_.allTouches = {touch_.get()};
  viewCancelled_ = false;
  viewBeganDelivered_ = false;

  // convertFrom with a null view takes p as a window point, which is the root's coordinate space.
  View* hit = root_.hitTest(root_.convertFrom(p, nullptr), &event_);
  if (hit) touch_->setView(hit->shared_from_this());
  // Walks from the hit view up to the root, so the recognisers nearest the hit view come first in
  // the list and are sent each phase first.
  for (View* v = hit; v; v = v->superview())
    for (auto& g : v->gestureRecognizers()) {
      if (!g->isEnabled()) continue;
      if (auto d = g->delegate.lock(); d && !d->shouldReceiveTouch(*g, *touch_)) continue;
      // arena_ ties the recogniser to this touch; deliver skips any recogniser whose arena has
      // since changed.
      g->arena_ = this;
      touch_->gestureRecognizers.push_back(g);
    }
  deliver(TouchPhase::began, p);
}

void TouchDispatcher::touchMove(Point p) {
  foundation::assertMainThread();
  if (!touch_) return;
  deliver(TouchPhase::moved, p);
}

void TouchDispatcher::touchUp(Point p) {
  foundation::assertMainThread();
  if (!touch_) return;
  deliver(TouchPhase::ended, p);
}

void TouchDispatcher::cancelTouch() {
  foundation::assertMainThread();
  if (!touch_) return;
  deliver(TouchPhase::cancelled, touch_->locationInWindow);
}

void TouchDispatcher::deliver(TouchPhase phase, Point p) {
  Touch* t = touch_.get();
  // At began, touchDown has already set the location, previous location and timestamp, so only
  // later phases move them along.
  if (phase != TouchPhase::began) {
    t->previousLocationInWindow = t->locationInWindow;
    t->locationInWindow = p;
    t->timestamp = foundation::Clock::monotonic();
    event_.timestamp = t->timestamp;
  }
  t->phase = phase;
  TouchList list{t};

  // Recognisers first.
  for (auto& g : participants()) {
    if (!isLive(*g) || g->arena_ != this) continue;
    send(*g, phase, list, &event_);
    // When an action has ended the touch, touch_ is null and t no longer points at a live Touch,
    // so nothing more may be done here.
    if (!touch_) return;  // an action cancelled the touch
  }
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
    // Whatever has not recognised by the end of the touch has failed; that may release
    // recognisers that were waiting for it.
    for (auto& g : participants())
      if (g->state() == GestureState::possible && !g->isWaiting()) g->fail();
    // Recognisers that were waiting only on the ones just failed now get their pending state. The
    // loop after it fails whatever is still possible, which means the waiters that stayed blocked.
    resolvePending();
    for (auto& g : participants())
      if (g->state() == GestureState::possible) g->fail();
  }

  // Then the view hit at touch-down, unless a recogniser took the touch over.
  std::shared_ptr<View> view = t->view();
  // Any enabled recogniser that is still possible and has delaysTouchesBegan holds back the view's
  // began. Example: a tap recogniser of this kind means the view gets nothing at touch-down; if
  // the recogniser fails at touch-up, the view gets began and then ended in that same call.
  bool delayBegan = false;
  for (auto& g : participants())
    if (g->delaysTouchesBegan && g->state() == GestureState::possible && g->isEnabled())
      delayBegan = true;
  if (view && !viewCancelled_) {
    // The view gets began once, possibly late. The touch's phase is shown as began for that call
    // and restored afterwards, because a late began is delivered during a later phase.
    if (!viewBeganDelivered_ && !delayBegan) {
      viewBeganDelivered_ = true;
      TouchPhase now = t->phase;
      t->phase = TouchPhase::began;
      if (phase != TouchPhase::cancelled) view->touchesBegan(list, &event_);
      t->phase = now;
      if (!touch_) return;
    }
    // Began is left out here because the block above already sent it.
    if (viewBeganDelivered_ && !viewCancelled_ && phase != TouchPhase::began)
      send(*view, phase, list, &event_);
  }
  // The touch is torn down only after the view has seen the final phase.
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) finish();
}

void TouchDispatcher::finish() {
  // The list is copied first, because participants() reads touch_, which the next line clears.
  auto all = participants();
  touch_.reset();
  for (auto& g : all) {
    // A recogniser already claimed by another dispatcher keeps that arena.
    if (g->arena_ == this) g->arena_ = nullptr;
    g->reset();
  }
  viewCancelled_ = false;
  viewBeganDelivered_ = false;
}

void TouchDispatcher::cancelViewTouch() {
  // Runs at most once per touch; later calls return early.
  if (viewCancelled_ || !touch_) return;
  viewCancelled_ = true;
  // A view that never got began gets no cancelled either; the flag alone keeps every later phase
  // from it.
  if (!viewBeganDelivered_) return;
  auto view = touch_->view();
  if (!view) return;
  TouchPhase now = touch_->phase;
  touch_->phase = TouchPhase::cancelled;
  view->touchesCancelled({touch_.get()}, &event_);
  // The handler may have ended the touch, so the phase is restored only if it still exists.
  if (touch_) touch_->phase = now;
}

// Only other enabled participants that are still undecided can block. Once each one this
// recogniser must wait for has failed or recognised, it is free.
bool TouchDispatcher::isBlocked(GestureRecognizer& recognizer) const {
  for (auto& other : participants()) {
    if (other.get() == &recognizer || !other->isEnabled()) continue;
    if (other->state() == GestureState::possible && recognizer.mustWaitFor(*other)) return true;
  }
  return false;
}

// Every other still-possible participant fails unless either delegate allows both to recognise
// together. A rival that must wait for this one fails even when that is allowed. A recogniser with
// cancelsTouchesInView then takes the touch from the view.
void TouchDispatcher::recognized(GestureRecognizer& recognizer) {
  for (auto& other : participants()) {
    if (other.get() == &recognizer || other->state() != GestureState::possible) continue;
    bool together = false;
    if (auto d = recognizer.delegate.lock())
      together = d->shouldRecognizeSimultaneously(recognizer, *other);
    if (auto d = other->delegate.lock())
      together = together || d->shouldRecognizeSimultaneously(*other, recognizer);
    if (!together || other->mustWaitFor(recognizer)) other->fail();
  }
  if (recognizer.cancelsTouchesInView) cancelViewTouch();
}

// A failure may unblock recognisers that were waiting on it.
void TouchDispatcher::failed(GestureRecognizer&) { resolvePending(); }

void TouchDispatcher::withdraw(GestureRecognizer& recognizer) {
  // Only a recogniser in this touch's arena can have been blocking others.
  if (recognizer.arena_ == this) resolvePending();
}

// Each waiting recogniser that is no longer blocked gets its stored state applied through
// recognize. The stored state is set back to possible before that call.
void TouchDispatcher::resolvePending() {
  for (auto& g : participants()) {
    if (!g->isWaiting() || isBlocked(*g)) continue;
    GestureState pending = g->pendingState_;
    g->pendingState_ = GestureState::possible;
    g->recognize(pending);
  }
}

}  // namespace platform::ui
