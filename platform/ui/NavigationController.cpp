/*
 * Runs a stack of child screens in which the last child is the top. A push or pop goes through
 * transition(): it builds a Move, places the incoming view beside the outgoing one, blocks window
 * touches and publishes a TransitionCoordinator. It then either finishes at once or animates and
 * finishes from the completion through running_. The interactive pop splits the same steps into
 * begin, update and end, driven by the edge recognizer, and keeps its Move in interactive_. While
 * transitioning_ is set, push and pop calls queue in pending_, and finishMove replays them in
 * order once it has cleared the move state.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/MainThread.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {
// The pop by a finger from the left edge: it does not start while only one screen is on the
// stack or while another move runs.
class PopGestureRecognizer : public ScreenEdgePanGestureRecognizer {
 public:
  // Holds the controller only by reference; the controller keeps the recognizer in popGesture_ and
  // on its own view.
  PopGestureRecognizer(NavigationController& navigation, Action action)
      : ScreenEdgePanGestureRecognizer(std::move(action)), navigation_(navigation) {}

 protected:
  // Both stack and move checks come before the base edge test, so a touch never starts a pop on a
  // one-screen stack or during a push or pop.
  bool acceptsStart(Point windowPoint) const override {
    return navigation_.viewControllers().size() > 1 && !navigation_.isTransitioning() &&
           ScreenEdgePanGestureRecognizer::acceptsStart(windowPoint);
  }

 private:
  NavigationController& navigation_;
};
}  // namespace

// The state of one push or pop, shared from its start to finishMove; running_ or interactive_
// holds it while it is in flight.
struct NavigationController::Move {
  std::shared_ptr<TransitionContext> context;
  std::shared_ptr<TransitionCoordinator> coordinator;
  std::shared_ptr<ViewController> from, to;
  bool push = true;
  bool animated = false;
  bool appearance = false;  // the navigation controller is on screen: send appearance calls
  // Children removed from the parent only when the move completes: the screens above the target
  // for a pop, and empty for a push.
  std::vector<std::shared_ptr<ViewController>> dropped;
  // Weak, so a pending move does not keep the window alive; finishMove re-enables touches only if
  // the window still exists.
  std::weak_ptr<View> window;
};

NavigationController::NavigationController() = default;

// A null root leaves the stack empty.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  if (root) {
    addChild(root);
    root->didMove(this);
  }
}

NavigationController::~NavigationController() = default;

ViewController* NavigationController::topViewController() const {
  return children().empty() ? nullptr : children().back().get();
}

ViewController* NavigationController::visibleViewController() const {
  ViewController* top = topViewController();
  if (top && top->presentedViewController()) return top->presentedViewController();
  return top;
}

// Appearance calls are forwarded only to the top, and only once its view really sits inside this
// view; transition() sends the from and to screens their calls itself.
std::vector<ViewController*> NavigationController::childrenForAppearance() const {
  ViewController* top = topViewController();
  if (top && top->isViewLoaded() && isViewLoaded() && top->view().isDescendantOf(viewIfLoaded()))
    return {top};
  return {};
}

void NavigationController::loadView() {
  auto view = std::make_shared<View>(DeviceProfile::current().bounds());
  view->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  // Clipping keeps screens parked a full width off to the side from drawing outside the
  // controller.
  view->setClipsToBounds(true);
  setView(std::move(view));
}

void NavigationController::viewDidLoad() {
  // The top view goes in first, so navigationBar() can add a newly made bar above it.
  installTop();
  navigationBar();
  // The action runs with a raw this; the recognizer lives on this controller's view. A cancel ends
  // with zero translation and velocity, which always slides the top screen back.
  auto pop = std::make_shared<PopGestureRecognizer>(*this, [this](GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    switch (pan.state()) {
      case GestureState::began:
        beginInteractivePop();
        break;
      case GestureState::changed:
        updateInteractivePop(pan.translation(viewIfLoaded()).x);
        break;
      case GestureState::ended:
        endInteractivePop(pan.translation(viewIfLoaded()).x, pan.velocity(viewIfLoaded()).x);
        break;
      case GestureState::cancelled:
        endInteractivePop(0, 0);
        break;
      default:
        break;
    }
  });
  popGesture_ = pop;
  view().addGestureRecognizer(pop);
}

View& NavigationController::navigationBar() {
  if (!bar_) {
    const auto& device = DeviceProfile::current();
    // Example: with a top safe inset of 47 on a 390-wide screen, the frame is (0, 47, 390, 44).
    bar_ = std::make_shared<View>(Rect{0, device.safeAreaInsets.top, device.screenSize.width, 44});
    bar_->name = "navigationBar";
    bar_->setAutoresizingMask(AutoresizingMask::flexibleWidth);
    bar_->setBackgroundColor(Color::white(0.97));
    // Applies a hidden state that was set before the bar existed.
    bar_->setHidden(barHidden_);
    if (isViewLoaded()) view().addSubview(bar_);
  }
  return *bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  foundation::assertMainThread();
  barHidden_ = hidden;
  if (!bar_) return;
  // Without animation, or when nothing changes, the state is applied directly.
  if (!animated || hidden == bar_->isHidden()) {
    bar_->setHidden(hidden);
    return;
  }
  // A fade-in starts from a visible but fully transparent bar.
  if (!hidden) {
    bar_->setAlpha(0);
    bar_->setHidden(false);
  }
  auto bar = bar_;
  View::animate(
      0.2, [&] { bar->setAlpha(hidden ? 0 : 1); },
      [bar, hidden](bool) {
        // Alpha goes back to 1 after either fade, so a later unanimated show is opaque.
        bar->setHidden(hidden);
        bar->setAlpha(1);
      });
}

void NavigationController::installTop() {
  ViewController* top = topViewController();
  if (!top || !isViewLoaded()) return;
  auto view = top->viewPtr();
  view->setFrame(this->view().bounds());
  view->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  // Keeps the bar above the screen whenever the bar is already in this view.
  if (bar_ && bar_->superview() == viewIfLoaded())
    this->view().insertSubviewBelow(view, bar_.get());
  else
    this->view().addSubview(view);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
  foundation::assertMainThread();
  // A null controller or one already on this stack is ignored.
  if (!controller || controller->parent() == this) return;
  if (transitioning_) {
    // Requires this controller to be owned by a shared_ptr; the queued call keeps it alive until
    // it is replayed.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    pending_.push_back(
        [self, controller, animated] { self->pushViewController(controller, animated); });
    return;
  }
  // Read before addChild, which makes the new controller the last child.
  auto from = children().empty() ? nullptr : children().back();
  addChild(controller);
  // With no earlier screen or no loaded view, the new top is installed at once, with no slide and
  // no appearance calls.
  if (!from || !isViewLoaded()) {
    installTop();
    controller->didMove(this);
    return;
  }
  transition(from, controller, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  foundation::assertMainThread();
  // The root is never popped; a single-screen stack returns nullptr.
  if (children().size() < 2) return nullptr;
  auto top = children().back();
  // The returned top is the one on the stack now, even if the pop is queued.
  popToViewController(children()[children().size() - 2].get(), animated);
  return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
  if (children().empty()) return {};
  return popToViewController(children().front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* target, bool animated) {
  const auto& stack = children();
  auto it =
      std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == target; });
  // Example: for a stack [A,B,C,D] with target B, dropped is [C,D], from is D and to is B. An
  // unknown target or the top itself does nothing.
  if (it == stack.end() || it + 1 == stack.end()) return {};
  std::vector<std::shared_ptr<ViewController>> dropped(it + 1, stack.end());
  if (transitioning_) {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // The replay searches the stack as it is then; dropped reflects the stack at the time of the
    // call.
    pending_.push_back([self, target, animated] { self->popToViewController(target, animated); });
    return dropped;
  }
  auto to = *it;
  auto from = stack.back();
  // Every dropped screen hears willMove now, but only from and to are animated; middle screens
  // leave in finishMove.
  for (auto& d : dropped) d->willMove(nullptr);
  // With no view, the screens are removed at once without any transition.
  if (!isViewLoaded()) {
    for (auto& d : dropped) d->removeFromParent();
    return dropped;
  }
  transition(from, to, false, animated, dropped);
  return dropped;
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to, bool push, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> dropped) {
  // Set first, because the pop recognizer and the push and pop queues check it.
  transitioning_ = true;
  auto move = std::make_shared<Move>();
  move->from = from;
  move->to = to;
  move->push = push;
  move->dropped = std::move(dropped);
  move->appearance = appearanceState() == AppearanceState::appeared;
  Window* window = this->window();
  // Without a window there is nothing to animate, so the move finishes synchronously.
  if (!window) animated = false;
  move->animated = animated;
  if (window) move->window = window->shared_from_this();

  View& container = view();
  Rect bounds = container.bounds();
  double width = bounds.width();
  auto toView = to->viewPtr();
  auto fromView = from->viewPtr();
  if (move->appearance) {
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  View::performWithoutAnimation([&] {
    toView->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
    // Example: for a width of 390, a push starts the new view at x=390 and a pop starts the
    // revealed view at x=-117.
    toView->setFrame(bounds.offsetBy(push ? width : -kParallax * width, 0));
    if (push) {
      container.insertSubviewAbove(toView, fromView.get());
    } else {
      container.insertSubviewBelow(toView, fromView.get());
    }
  });
  // Balanced by endIgnoringInteraction in finishMove.
  if (window) window->beginIgnoringInteraction();
  // A zero duration marks the context as not animated.
  offerCoordinator(*move, animated ? kTransitionDuration : 0);
  if (!animated) {
    View::performWithoutAnimation([&] {
      toView->setFrame(bounds);
      move->coordinator->runAlongside();
    });
    finishMove(move, true);
    return;
  }
  // The completion holds nothing but a weak link: a window dropped mid-slide frees it all.
  running_ = move;
  std::weak_ptr<ViewController> weak = weak_from_this();
  View::animate(
      kTransitionDuration, 0, AnimationOptions{},
      [&] {
        // The push slides the old screen left by the parallax share; the pop slides it out by a
        // full width.
        toView->setFrame(bounds);
        fromView->setFrame(bounds.offsetBy(push ? -kParallax * width : width, 0));
      },
      [weak](bool) {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        // running_ is reset by finishMove, so a second completion for the same move does nothing.
        if (self && self->running_) self->finishMove(self->running_, true);
      });
  move->coordinator->runAlongside();
}

// The children hear of the move through a coordinator, for animations alongside it and for
// work once it is over.
void NavigationController::offerCoordinator(Move& move, double duration) {
  TransitionContext::Setup setup;
  setup.container = viewPtr();
  setup.from = move.from;
  setup.to = move.to;
  setup.fromView = move.from->viewPtr();
  setup.toView = move.to->viewPtr();
  setup.fromInitial = setup.fromView->frame();
  // The final frame of the incoming screen is always the container bounds.
  setup.toFinal = view().bounds();
  setup.animated = duration > 0;
  // Only beginInteractivePop sets interactive_ before calling this.
  setup.interactive = interactive_ != nullptr;
  move.context = std::make_shared<TransitionContext>(std::move(setup));
  move.coordinator = std::make_shared<TransitionCoordinator>(move.context, duration);
  // Children see this coordinator until finishMove clears it.
  setTransitionCoordinator(move.coordinator);
}

void NavigationController::finishMove(std::shared_ptr<Move> move, bool completed) {
  // Keeps this controller alive through completions and pending blocks that may release the last
  // outside reference.
  auto keep = shared_from_this();
  if (auto window = std::dynamic_pointer_cast<Window>(move->window.lock()))
    window->endIgnoringInteraction();
  Rect bounds = view().bounds();
  // A completed move hides from and shows to; a cancelled one does the reverse.
  auto& hidden = completed ? move->from : move->to;
  auto& shown = completed ? move->to : move->from;
  hidden->view().removeFromSuperview();
  View::performWithoutAnimation([&] {
    // Both frames are reset, so a view that is later reinserted starts at the bounds.
    hidden->view().setFrame(bounds);
    shown->view().setFrame(bounds);
  });
  if (move->appearance) {
    if (completed) {
      move->from->endAppearanceTransition();
      move->to->endAppearanceTransition();
    } else {
      // The finger gave up: the top screen stays, the one below goes away again.
      move->from->beginAppearanceTransition(true, true);
      move->from->endAppearanceTransition();
      move->to->beginAppearanceTransition(false, true);
      move->to->endAppearanceTransition();
    }
  }
  if (completed) {
    if (move->push) move->to->didMove(this);
    for (auto& d : move->dropped) d->removeFromParent();
  }
  // All state is cleared before completions and pending blocks run, so they can start new moves.
  transitioning_ = false;
  interactive_.reset();
  running_.reset();
  setTransitionCoordinator(nullptr);
  if (move->coordinator) {
    // The context is told of the cancel before it is completed.
    if (!completed) move->context->cancelInteractiveTransition();
    move->context->completeTransition(completed);
    move->coordinator->runCompletions();
  }
  // Moved out first, because a replayed call can queue into pending_ again when it starts an
  // animated move; clear() makes the moved-from vector surely empty.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& block : pending) block();
}

// --- Interactive pop ---------------------------------------------------------------------------

bool NavigationController::beginInteractivePop() {
  // Needs a window, since it is the window's touches that are blocked.
  if (transitioning_ || children().size() < 2 || !isViewLoaded() || !window()) return false;
  auto from = children().back();
  auto to = children()[children().size() - 2];
  transitioning_ = true;
  auto move = std::make_shared<Move>();
  move->from = from;
  move->to = to;
  move->push = false;
  move->animated = true;
  move->appearance = appearanceState() == AppearanceState::appeared;
  // The top is removed only if endInteractivePop decides to finish.
  move->dropped = {from};
  Window* window = this->window();
  move->window = window->shared_from_this();
  View& container = view();
  Rect bounds = container.bounds();
  auto toView = to->viewPtr();
  if (move->appearance) {
    from->beginAppearanceTransition(false, true);
    to->beginAppearanceTransition(true, true);
  }
  View::performWithoutAnimation([&] {
    toView->setFrame(bounds.offsetBy(-kParallax * bounds.width(), 0));
    container.insertSubviewBelow(toView, &from->view());
  });
  window->beginIgnoringInteraction();
  // Set before offerCoordinator, so the context is marked interactive.
  interactive_ = move;
  offerCoordinator(*move, kTransitionDuration);
  return true;
}

void NavigationController::updateInteractivePop(double translationX) {
  if (!interactive_) return;
  Rect bounds = view().bounds();
  double width = bounds.width();
  // Example: for a width of 390 and a translation of 195, progress is 0.5, which puts the top at
  // x=195 and the revealed screen at x=-58.5. Dragging left clamps progress to 0.
  double progress = width > 0 ? std::clamp(translationX / width, 0.0, 1.0) : 0;
  auto move = interactive_;
  View::performWithoutAnimation([&] {
    move->from->view().setFrame(bounds.offsetBy(progress * width, 0));
    move->to->view().setFrame(bounds.offsetBy(-kParallax * width * (1 - progress), 0));
  });
}

void NavigationController::endInteractivePop(double translationX, double velocityX) {
  if (!interactive_) return;
  auto move = interactive_;
  Rect bounds = view().bounds();
  double width = bounds.width();
  double progress = width > 0 ? std::clamp(translationX / width, 0.0, 1.0) : 0;
  // A rightward flick faster than 500 always finishes; otherwise the pop needs progress past half
  // and no leftward flick faster than 500. For example, progress 0.6 with a velocity of -600
  // cancels.
  bool finish = velocityX > 500 || (progress > 0.5 && velocityX > -500);
  if (finish) move->from->willMove(nullptr);
  // Example: finishing from 0.6 takes 0.35 × 0.4 = 0.14s and cancelling from 0.2 takes 0.07s, with
  // a floor of 0.05s.
  double remaining = kTransitionDuration * (finish ? 1 - progress : progress);
  running_ = move;
  std::weak_ptr<ViewController> weak = weak_from_this();
  View::animate(
      std::max(remaining, 0.05), 0, AnimationOptions{},
      [&] {
        move->from->view().setFrame(finish ? bounds.offsetBy(width, 0) : bounds);
        move->to->view().setFrame(finish ? bounds : bounds.offsetBy(-kParallax * width, 0));
      },
      [weak, finish](bool) {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        // finish is captured, so the completion applies the decision made here.
        if (self && self->running_) self->finishMove(self->running_, finish);
      });
}

}  // namespace platform::ui
