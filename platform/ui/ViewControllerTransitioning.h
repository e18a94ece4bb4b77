#pragma once
// What custom presentations are made of: a transition context handed to an animator, the
// animator itself, the transitioning delegate that supplies animators and a presentation
// controller, and the coordinator through which others animate alongside a running transition.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class PresentationController;
class View;
class ViewController;

enum class ModalPresentationStyle { fullScreen, overCurrentContext, formSheet, custom };

enum class TransitionKey { from, to };

// One running transition, as an animator sees it. The animator places the views, animates them
// and calls completeTransition once, when it is done.
class TransitionContext {
 public:
  View* containerView() const { return container_.get(); }
  std::shared_ptr<View> containerViewPtr() const { return container_; }
  std::shared_ptr<ViewController> viewController(TransitionKey key) const {
    return key == TransitionKey::from ? from_ : to_;
  }
  // The views that move; absent for a controller whose view stays where it is (the presenter of
  // a custom presentation).
  std::shared_ptr<View> view(TransitionKey key) const {
    return key == TransitionKey::from ? fromView_ : toView_;
  }
  Rect initialFrame(const ViewController* controller) const;
  Rect finalFrame(const ViewController* controller) const;
  bool isAnimated() const { return animated_; }
  bool isInteractive() const { return interactive_; }
  bool transitionWasCancelled() const { return cancelled_; }
  void cancelInteractiveTransition() { cancelled_ = true; }
  // Ends the transition; later calls do nothing.
  void completeTransition(bool didComplete);
  bool isCompleted() const { return completed_; }
  // Drops the transition without ending it (its views went away with their window).
  void abandon() {
    completed_ = true;
    onComplete_ = nullptr;
  }

  // Set up by the machinery that runs the transition.
  struct Setup {
    std::shared_ptr<View> container;
    std::shared_ptr<ViewController> from, to;
    std::shared_ptr<View> fromView, toView;
    Rect fromInitial, fromFinal, toInitial, toFinal;
    bool animated = true;
    bool interactive = false;
    std::function<void(bool)> onComplete;
  };
  explicit TransitionContext(Setup setup);

 private:
  std::shared_ptr<View> container_;
  std::shared_ptr<ViewController> from_, to_;
  std::shared_ptr<View> fromView_, toView_;
  Rect fromInitial_, fromFinal_, toInitial_, toFinal_;
  bool animated_ = true;
  bool interactive_ = false;
  bool cancelled_ = false;
  bool completed_ = false;
  std::function<void(bool)> onComplete_;
};

class ViewControllerAnimatedTransitioning {
 public:
  virtual ~ViewControllerAnimatedTransitioning() = default;
  virtual double transitionDuration(const TransitionContext* context) const = 0;
  virtual void animateTransition(TransitionContext& context) = 0;
  virtual void animationEnded(bool /*transitionCompleted*/) {}
};

// Supplies the animators and the presentation controller of a custom presentation. Every answer
// is optional: nothing means the platform's default.
class ViewControllerTransitioningDelegate {
 public:
  virtual ~ViewControllerTransitioningDelegate() = default;
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
      ViewController& /*presented*/, ViewController& /*presenting*/, ViewController& /*source*/) {
    return nullptr;
  }
  virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
      ViewController& /*dismissed*/) {
    return nullptr;
  }
  virtual std::shared_ptr<PresentationController> presentationController(
      ViewController& /*presented*/, ViewController* /*presenting*/, ViewController& /*source*/) {
    return nullptr;
  }
};

// Lets code animate alongside the transition that is running (in the same animation block
// duration) and run something when it ends.
class TransitionCoordinator {
 public:
  using Block = std::function<void(TransitionContext&)>;
  // False when the transition is already over (nothing is recorded).
  bool animateAlongsideTransition(Block animation, Block completion = {});
  bool isAnimated() const;
  bool isCancelled() const;
  double transitionDuration() const { return duration_; }

  // Used by the machinery.
  explicit TransitionCoordinator(std::shared_ptr<TransitionContext> context, double duration)
      : context_(std::move(context)), duration_(duration) {}
  void runAlongside();
  void runCompletions();

 private:
  std::shared_ptr<TransitionContext> context_;
  double duration_;
  bool started_ = false;
  bool finished_ = false;
  std::vector<Block> animations_;
  std::vector<Block> completions_;
};

}  // namespace platform::ui
