/*
 * Keeps the presented and presenting controllers weakly and gives default placement: the presented
 * view fills the container. TransitionContext carries the frames and the completion callback of
 * one transition. TransitionCoordinator collects animations to run alongside a transition and
 * completions to run after it. runAlongside must come before runCompletions: blocks added before
 * the start are queued, those added between the two run at once, and those added after the finish
 * are refused.
 */
#include "platform/ui/PresentationController.h"

#include "platform/foundation/Check.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

namespace {
// weak_from_this is expired when the controller is not owned by a std::shared_ptr, and the check
// then fails.
std::weak_ptr<ViewController> held(ViewController& controller) {
  auto weak = controller.weak_from_this();
  SENTROVA_CHECK(!weak.expired(), "PresentationController: the controller " +
                                      controller.className() +
                                      " must already live in a std::shared_ptr");
  return weak;
}
}  // namespace

// A missing presenting controller leaves an empty weak reference.
PresentationController::PresentationController(ViewController& presented,
                                               ViewController* presenting)
    : presented_(held(presented)),
      presenting_(presenting ? held(*presenting) : std::weak_ptr<ViewController>()) {}

PresentationController::~PresentationController() = default;

View* PresentationController::presentedView() const {
  auto presented = presented_.lock();
  return presented ? &presented->view() : nullptr;
}

// Gives an empty rect until a container is set.
Rect PresentationController::frameOfPresentedViewInContainerView() const {
  View* container = containerView();
  return container ? container->bounds() : Rect{};
}

Size PresentationController::sizeForChildContentContainer(const ViewController&,
                                                          Size parentSize) const {
  return parentSize;
}

// --- Transition context and coordinator ------------------------------------------------------

TransitionContext::TransitionContext(Setup setup)
    : container_(std::move(setup.container)),
      from_(std::move(setup.from)),
      to_(std::move(setup.to)),
      fromView_(std::move(setup.fromView)),
      toView_(std::move(setup.toView)),
      fromInitial_(setup.fromInitial),
      fromFinal_(setup.fromFinal),
      toInitial_(setup.toInitial),
      toFinal_(setup.toFinal),
      animated_(setup.animated),
      interactive_(setup.interactive),
      onComplete_(std::move(setup.onComplete)) {}

// Only the two controllers of the transition have frames; any other controller, or null, gets an
// empty rect.
Rect TransitionContext::initialFrame(const ViewController* controller) const {
  if (controller && controller == from_.get()) return fromInitial_;
  if (controller && controller == to_.get()) return toInitial_;
  return {};
}

Rect TransitionContext::finalFrame(const ViewController* controller) const {
  if (controller && controller == from_.get()) return fromFinal_;
  if (controller && controller == to_.get()) return toFinal_;
  return {};
}

// Runs the callback at most once. It is moved out first, so a nested call finds completed_ set. It
// reports success only if the transition was not cancelled.
void TransitionContext::completeTransition(bool didComplete) {
  if (completed_) return;
  completed_ = true;
  auto done = std::move(onComplete_);
  onComplete_ = nullptr;
  if (done) done(didComplete && !cancelled_);
}

// Refused once completions have run. Before the start, animations are queued; after it, they run
// at once, with zero duration when the transition is not animated.
bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion) {
  if (finished_) return false;
  if (animation) {
    if (started_) {
      auto context = context_;
      View::animate(context->isAnimated() ? duration_ : 0, [&] { animation(*context); });
    } else {
      animations_.push_back(std::move(animation));
    }
  }
  if (completion) completions_.push_back(std::move(completion));
  return true;
}

bool TransitionCoordinator::isAnimated() const { return context_->isAnimated(); }
bool TransitionCoordinator::isCancelled() const { return context_->transitionWasCancelled(); }

// Every queued block runs inside one animation, or without animation when the transition is not
// animated or has no duration.
void TransitionCoordinator::runAlongside() {
  started_ = true;
  auto blocks = std::move(animations_);
  animations_.clear();
  if (blocks.empty()) return;
  auto context = context_;
  auto run = [&] {
    for (auto& block : blocks) block(*context);
  };
  if (context->isAnimated() && duration_ > 0)
    View::animate(duration_, run);
  else
    View::performWithoutAnimation(run);
}

// Sets finished_ first, so blocks that try to add more during completion are refused.
void TransitionCoordinator::runCompletions() {
  finished_ = true;
  auto blocks = std::move(completions_);
  completions_.clear();
  for (auto& block : blocks) block(*context_);
}

}  // namespace platform::ui
