/*
 * Runs one custom present or dismiss transition. animateTransition works out which side is
 * presenting, gathers the controllers, views and frames into a context, and adds the presented
 * view to the container. It then calls prepare before the animation, animate inside a plain or
 * spring animation, and finish once it ends. The completion holds the shared Running record
 * weakly, so finish and the report to the platform run only while that record lives. Subclasses
 * supply the off-screen frame or swap frame moves for alpha fades.
 */
#include "navigation/OverturaAnimation.h"

#include "extensions/Weakly.h"
#include "platform/foundation/Check.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"

namespace sentrova {

namespace ui = platform::ui;
namespace fd = platform::foundation;

double OverturaAnimation::transitionDuration(const ui::TransitionContext* /*context*/) const {
  return options.duration;
}

void OverturaAnimation::animateTransition(ui::TransitionContext& transition) {
  OverturaTransitionContext context;
  context.containerView = transition.containerViewPtr();
  context.fromViewController = transition.viewController(ui::TransitionKey::from);
  context.toViewController = transition.viewController(ui::TransitionKey::to);
  context.fromView = transition.view(ui::TransitionKey::from);
  context.toView = transition.view(ui::TransitionKey::to);
  const auto& to = context.toViewController;
  const auto& from = context.fromViewController;
  // When the incoming controller has a presenter, this is a presentation only if that presenter is
  // the outgoing controller. Without one, it is a presentation only when there is no outgoing
  // controller.
  if (ui::ViewController* presenting = to ? to->presentingViewController() : nullptr)
    context.isPresenting = presenting == from.get();
  else
    context.isPresenting = from == nullptr;
  context.animatingViewController = context.isPresenting ? to : from;
  SENTROVA_CHECK(context.animatingViewController != nullptr,
                 "Transition without a controller to animate");
  context.animatingView = context.isPresenting ? context.toView : context.fromView;
  context.initialFrame = transition.initialFrame(context.animatingViewController.get());
  context.finalFrame = transition.finalFrame(context.animatingViewController.get());
  if (context.isPresenting) {
    SENTROVA_CHECK(context.toView != nullptr, "Transition without a view to present");
    if (context.toView->superview() != context.containerView.get())
      context.containerView->addSubview(context.toView);
  }

  // Replaces any earlier record, and the completion below holds only a weak reference to it.
  running_ = std::make_shared<Running>(Running{std::move(context), &transition});
  prepare(running_->context);
  // The platform keeps this animator and its transition until the transition completes.
  auto report = weakly(running_, [this](Running& running) {
    finish(running.context);
    // A later transition may have replaced running_ already, so only the record this completion
    // belongs to is cleared.
    if (running_.get() == &running) running_.reset();
    running.platform->completeTransition(!running.platform->transitionWasCancelled());
  });
  // The transition lasts its animation's delay and duration even when the animation block
  // itself moves nothing (an animation cut short reports at once) (the flip starts animations of
  // its own and leaves the block empty).
  const double delay = options.kind == AnimationOptions::Kind::normal ? 0 : options.delay;
  // Deadline for the report. For a spring with delay 0.1 and duration 0.3 the deadline is now plus
  // 0.4. If a finished completion arrives 0.1 s in, the report is queued for the remaining 0.3 s.
  const double ends = fd::Clock::monotonic() + delay + options.duration;
  auto completion = [report, ends](bool finished) {
    const double left = ends - fd::Clock::monotonic();
    if (finished && left > 0)
      fd::DispatchQueue::main().asyncAfter(left, report);
    else
      report();
  };
  auto run = [this, running = running_.get()] { animate(running->context); };
  if (options.kind == AnimationOptions::Kind::normal)
    ui::View::animate(options.duration, run, completion);
  else
    ui::View::animateWithSpring(options.duration, options.delay, options.damping, options.velocity,
                                {}, run, completion);
}

ui::Rect OverturaAnimation::offscreenFrame(ui::Rect c, ui::Rect f) const {
  // Same x, with the top edge one view height below the container's height. A container 800 high
  // and a view 400 high give y = 1200.
  return {f.x(), c.height() + f.height(), f.width(), f.height()};
}

void OverturaAnimation::prepare(OverturaTransitionContext& context) {
  if (!context.animatingView) return;
  context.animatingView->setFrame(
      context.isPresenting ? offscreenFrame(context.containerView->frame(), context.finalFrame)
                           : context.finalFrame);
}

void OverturaAnimation::animate(OverturaTransitionContext& context) {
  if (!context.animatingView) return;
  context.animatingView->setFrame(
      context.isPresenting ? context.finalFrame
                           : offscreenFrame(context.containerView->frame(), context.finalFrame));
}

void OverturaAnimation::finish(OverturaTransitionContext& /*context*/) {}

ui::Rect CoverVerticalAnimation::offscreenFrame(ui::Rect c, ui::Rect f) const {
  return OverturaAnimation::offscreenFrame(c, f);
}

ui::Rect CoverVerticalFromTopAnimation::offscreenFrame(ui::Rect /*c*/, ui::Rect f) const {
  // One view height above the top edge, whatever the container's size.
  return {f.x(), -f.height(), f.width(), f.height()};
}

ui::Rect CoverHorizontalAnimation::offscreenFrame(ui::Rect c, ui::Rect f) const {
  // From the right the x is container width plus view width, so 375 and 300 give 675. From the
  // left it is -300.
  return {fromRight ? c.width() + f.width() : -f.width(), f.y(), f.width(), f.height()};
}

ui::Rect CoverFromCornerAnimation::offscreenFrame(ui::Rect c, ui::Rect f) const {
  const bool right = corner == Corner::topRight || corner == Corner::bottomRight;
  const bool bottom = corner == Corner::bottomLeft || corner == Corner::bottomRight;
  // Each axis chooses independently between the far side (container size plus view size) and minus
  // the view size. For bottomLeft, x is -width and y is container height plus height.
  return {right ? c.width() + f.width() : -f.width(),
          bottom ? c.height() + f.height() : -f.height(), f.width(), f.height()};
}

void CrossDissolveAnimation::prepare(OverturaTransitionContext& context) {
  // Fades only the animating view's alpha; its frame stays where the platform placed it.
  if (context.animatingView) context.animatingView->setAlpha(context.isPresenting ? 0 : 1);
}

void CrossDissolveAnimation::animate(OverturaTransitionContext& context) {
  if (context.animatingView) context.animatingView->setAlpha(context.isPresenting ? 1 : 0);
}

void CrossDissolveAnimation::finish(OverturaTransitionContext& context) {
  // Restores full opacity after either direction, so a dismissed view is not left at alpha 0.
  if (context.animatingView) context.animatingView->setAlpha(1);
}

}  // namespace sentrova
