#pragma once
// The animators that move a presented screen in and out. The base gathers the transition's
// views and frames into an `OverturaTransitionContext`, runs prepare (before the animation),
// animate (inside it) and finish (after it), then reports completion to the platform. The
// subclasses differ in the off-screen frame the view enters from and leaves to, or replace the
// steps (cross-dissolve, flip).

#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace sentrova {

// A plain animation of a duration, or a spring with its parameters.
struct AnimationOptions {
  enum class Kind { normal, spring };
  static AnimationOptions normal(double duration) { return {Kind::normal, duration, 0, 0, 0}; }
  static AnimationOptions spring(double duration, double delay, double damping, double velocity) {
    return {Kind::spring, duration, delay, damping, velocity};
  }
  Kind kind = Kind::normal;
  double duration = 0;
  double delay = 0;
  double damping = 0;
  double velocity = 0;
  bool operator==(const AnimationOptions&) const = default;
};

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

// One transition as the animators see it.
struct OverturaTransitionContext {
  std::shared_ptr<platform::ui::View> containerView;
  platform::ui::Rect initialFrame;
  platform::ui::Rect finalFrame;
  bool isPresenting = true;
  std::shared_ptr<platform::ui::ViewController> fromViewController;
  std::shared_ptr<platform::ui::ViewController> toViewController;
  // Absent for a controller whose view stays in place.
  std::shared_ptr<platform::ui::View> fromView;
  std::shared_ptr<platform::ui::View> toView;
  // The presented controller while presenting, the dismissed one while dismissing.
  std::shared_ptr<platform::ui::ViewController> animatingViewController;
  std::shared_ptr<platform::ui::View> animatingView;
};

class OverturaAnimation : public platform::ui::ViewControllerAnimatedTransitioning {
 public:
  explicit OverturaAnimation(AnimationOptions options) : options(options) {}

  AnimationOptions options;

  double transitionDuration(const platform::ui::TransitionContext* context) const override;
  void animateTransition(platform::ui::TransitionContext& context) override;

  // Where the view enters from and leaves to; width and height are the final frame's. The base
  // enters from below the container.
  virtual platform::ui::Rect offscreenFrame(platform::ui::Rect containerFrame,
                                            platform::ui::Rect finalFrame) const;
  // Before the animation: off-screen when presenting, at the final frame when dismissing.
  virtual void prepare(OverturaTransitionContext& context);
  // Inside the animation: to the final frame when presenting, off-screen when dismissing.
  virtual void animate(OverturaTransitionContext& context);
  // After it: nothing.
  virtual void finish(OverturaTransitionContext& context);

 private:
  // The transition being run. The animation's completion holds it weakly, so views that go away
  // mid-transition (their window dropped) are not kept by it.
  struct Running {
    OverturaTransitionContext context;
    platform::ui::TransitionContext* platform = nullptr;
  };
  std::shared_ptr<Running> running_;
};

// Enters from below (the base rule).
class CoverVerticalAnimation : public OverturaAnimation {
 public:
  using OverturaAnimation::OverturaAnimation;
  platform::ui::Rect offscreenFrame(platform::ui::Rect containerFrame,
                                    platform::ui::Rect finalFrame) const override;
};

// Enters from above.
class CoverVerticalFromTopAnimation : public OverturaAnimation {
 public:
  using OverturaAnimation::OverturaAnimation;
  platform::ui::Rect offscreenFrame(platform::ui::Rect containerFrame,
                                    platform::ui::Rect finalFrame) const override;
};

// Enters from the right (or the left), a full container and view width away.
class CoverHorizontalAnimation : public OverturaAnimation {
 public:
  CoverHorizontalAnimation(AnimationOptions options, bool fromRight)
      : OverturaAnimation(options), fromRight(fromRight) {}
  bool fromRight;
  platform::ui::Rect offscreenFrame(platform::ui::Rect containerFrame,
                                    platform::ui::Rect finalFrame) const override;
};

// Enters diagonally from a corner.
class CoverFromCornerAnimation : public OverturaAnimation {
 public:
  CoverFromCornerAnimation(AnimationOptions options, Corner corner)
      : OverturaAnimation(options), corner(corner) {}
  Corner corner;
  platform::ui::Rect offscreenFrame(platform::ui::Rect containerFrame,
                                    platform::ui::Rect finalFrame) const override;
};

// Fades in and out in place.
class CrossDissolveAnimation : public OverturaAnimation {
 public:
  using OverturaAnimation::OverturaAnimation;
  void prepare(OverturaTransitionContext& context) override;
  void animate(OverturaTransitionContext& context) override;
  void finish(OverturaTransitionContext& context) override;
};

}  // namespace sentrova
