// Modal presentation and dismissal: the container each presentation lives in, the default
// presentation controllers and animators, and the order of the calls around a transition.

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace fd = platform::foundation;

namespace {

constexpr double kDefaultDuration = 0.3;

// The view a presentation lives in: over the whole window, on top of what was there.
class TransitionContainerView : public View {
 public:
  // Wraps the normal layout pass with the presentation controller's will/did hooks. The controller
  // is held weakly, so the container never keeps it alive; once it is gone, the container lays out
  // like a plain view.
  void layoutSubviews() override {
    auto controller = controller_.lock();
    if (controller) controller->containerViewWillLayoutSubviews();
    View::layoutSubviews();
    if (controller) controller->containerViewDidLayoutSubviews();
  }
  // Set by ModalTransition::present right after the container is created, before the container
  // joins the window.
  std::weak_ptr<PresentationController> controller_;
};

// A sheet over most of the screen with the presenter dimmed behind it.
class FormSheetPresentationController : public PresentationController {
 public:
  using PresentationController::PresentationController;

  Rect frameOfPresentedViewInContainerView() const override {
    View* container = containerView();
    if (!container) return {};
    Rect b = container->bounds();
    const auto& device = DeviceProfile::current();
    if (device.idiom == InterfaceIdiom::pad) {
      // On a pad the sheet is capped at 540 by 620 and centred. In a 1024 by 768 container that
      // gives 540 by 620 at (512 - 270, 384 - 310) = (242, 74). A container smaller than the cap
      // is filled along that axis.
      Size size{std::min(540.0, b.width()), std::min(620.0, b.height())};
      return {b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height};
    }
    // On other idioms the sheet spans the full width and starts 10 points below the top safe-area
    // inset. With an inset of 47 in a container 844 high, it starts at y = 57 and is 787 high.
    double top = device.safeAreaInsets.top + 10;
    return {0, top, b.width(), b.height() - top};
  }

  void presentationTransitionWillBegin() override {
    View* container = containerView();
    if (!container) return;
    // The dimming view covers the container and resizes with it. It starts transparent and goes in
    // at index 0, so it sits behind the presented view added later. It fades in with the
    // transition.
    dim_ = std::make_shared<View>(container->bounds());
    dim_->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
    dim_->setBackgroundColor(Color::black().withAlpha(0.4));
    dim_->setAlpha(0);
    container->insertSubview(dim_, 0);
    // Corner rounding only shows because clipping is turned on with it.
    if (View* presented = presentedView()) {
      presented->layer().setCornerRadius(10);
      presented->setClipsToBounds(true);
    }
    // The lambda captures `this`; `dim_` lives as long as this controller.
    alongside([this] { dim_->setAlpha(1); });
  }

  void dismissalTransitionWillBegin() override {
    // Dismissal only fades the dimming view out if the presentation began and created it.
    if (dim_) alongside([this] { dim_->setAlpha(0); });
  }

 private:
  // Runs `change` inside the transition's animation when the presented controller has a
  // coordinator that accepts the block. With no coordinator, or when `animateAlongsideTransition`
  // returns false, it runs the change at once.
  void alongside(std::function<void()> change) {
    auto presented = presentedViewController();
    auto* coordinator = presented ? presented->transitionCoordinator() : nullptr;
    if (!coordinator ||
        !coordinator->animateAlongsideTransition([change](TransitionContext&) { change(); }))
      change();
  }
  std::shared_ptr<View> dim_;
};

// Slides the presented view up from below the container, and back down when dismissed.
class DefaultSlideAnimator : public ViewControllerAnimatedTransitioning {
 public:
  double transitionDuration(const TransitionContext*) const override { return kDefaultDuration; }
  // Whether this call presents or dismisses is read from the incoming controller's
  // `isBeingPresented`, so one animator serves both directions. The offset equals the container
  // height, so the view moves fully below the container's bottom edge.
  void animateTransition(TransitionContext& context) override {
    auto to = context.viewController(TransitionKey::to);
    double height = context.containerView()->bounds().height();
    bool presenting = to && to->isBeingPresented();
    auto ctx = &context;
    if (presenting) {
      auto view = context.view(TransitionKey::to);
      Rect final = context.finalFrame(to.get());
      // The start frame is the final frame pushed down by one container height. The animation then
      // brings it back to `final`.
      view->setFrame(final.offsetBy(0, height));
      View::animate(
          kDefaultDuration, [&] { view->setFrame(final); },
          [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
    } else {
      auto view = context.view(TransitionKey::from);
      Rect start = view->frame();
      View::animate(
          kDefaultDuration, [&] { view->setFrame(start.offsetBy(0, height)); },
          [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
    }
  }
};

}  // namespace

// State of one presentation or dismissal. From `start` to `finish`, both controllers hold it in
// `transition_`; that is what keeps it alive and what the entry points test to defer new requests.
struct ModalTransition : std::enable_shared_from_this<ModalTransition> {
  bool presenting = true;
  bool animated = true;
  bool coversPresenter = false;  // full screen: the presenter disappears
  std::shared_ptr<ViewController> presenter, presented;
  std::weak_ptr<Window> window;  // weak: a window dropped mid-transition is freed
  std::shared_ptr<View> container;
  std::shared_ptr<PresentationController> controller;
  std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
  std::shared_ptr<TransitionContext> context;
  std::shared_ptr<TransitionCoordinator> coordinator;
  std::function<void()> completion;

  static void present(ViewController& presenter, ViewController& source,
                      std::shared_ptr<ViewController> presented, bool animated,
                      std::function<void()> completion);
  static void dismiss(ViewController& presenter, bool animated, std::function<void()> completion);
  static void tearDown(ViewController& presenter);

  void start(TransitionContext::Setup setup);
  void run(double duration);
  void finish(bool completed);
  void finishPresentation(bool completed);
  void finishDismissal(bool completed);
};

void ModalTransition::present(ViewController& presenter, ViewController& source,
                              std::shared_ptr<ViewController> presented, bool animated,
                              std::function<void()> completion) {
  auto t = std::make_shared<ModalTransition>();
  t->presenting = true;
  t->animated = animated;
  t->presenter = presenter.shared_from_this();
  t->presented = presented;
  t->completion = std::move(completion);
  // `ViewController::present` refuses presenters without a window before calling this, so
  // `window()` is non-null here.
  auto window = std::static_pointer_cast<Window>(presenter.window()->shared_from_this());
  t->window = window;
  auto style = presented->modalPresentationStyle;
  t->coversPresenter = style == ModalPresentationStyle::fullScreen;

  auto delegate = presented->transitioningDelegate.lock();
  // A delegate's presentation controller is asked for only with the custom style. If it returns
  // none, the defaults below apply.
  if (style == ModalPresentationStyle::custom && delegate)
    t->controller = delegate->presentationController(*presented, &presenter, source);
  if (!t->controller) {
    if (style == ModalPresentationStyle::formSheet)
      t->controller = std::make_shared<FormSheetPresentationController>(*presented, &presenter);
    else
      t->controller = std::make_shared<PresentationController>(*presented, &presenter);
  }
  // The delegate may supply an animator for any style. Otherwise the slide animator is used.
  if (delegate)
    t->animator = delegate->animationControllerForPresented(*presented, presenter, source);
  if (!t->animator) t->animator = std::make_shared<DefaultSlideAnimator>();

  // The links are made before the animation starts, so a second `present` on the same presenter is
  // rejected during the transition.
  presenter.presented_ = presented;
  presented->presenting_ = t->presenter;
  presented->presentationController_ = t->controller;

  auto container = std::make_shared<TransitionContainerView>();
  container->controller_ = t->controller;
  Rect frame = window->bounds();
  // Over-current-context containers cover only the presenter's view, with its bounds converted to
  // window coordinates. All other styles cover the whole window.
  if (style == ModalPresentationStyle::overCurrentContext && presenter.isViewLoaded())
    frame = presenter.view().convert(presenter.view().bounds(), nullptr);
  container->setFrame(frame);
  container->setAutoresizingMask(AutoresizingMask::flexibleWidth |
                                 AutoresizingMask::flexibleHeight);
  window->addSubview(container);
  t->container = container;
  t->controller->setContainerView(container);

  auto toView = presented->viewPtr();
  Rect finalFrame = t->controller->frameOfPresentedViewInContainerView();
  // Only a full-screen presentation involves the presenter's view as the outgoing view. Its frame
  // is passed unchanged as both start and end.
  std::shared_ptr<View> fromView = t->coversPresenter ? presenter.viewPtr() : nullptr;
  Rect presenterFrame = presenter.isViewLoaded() ? presenter.view().frame() : Rect{};

  TransitionContext::Setup setup;
  setup.container = container;
  setup.from = t->presenter;
  setup.to = presented;
  setup.fromView = fromView;
  setup.toView = toView;
  setup.fromInitial = presenterFrame;
  setup.fromFinal = presenterFrame;
  setup.toFinal = finalFrame;
  t->start(std::move(setup));
}

void ModalTransition::dismiss(ViewController& presenter, bool animated,
                              std::function<void()> completion) {
  // Callers reach this only when `presenter.presented_` is set.
  auto presented = presenter.presented_;
  // Whatever the presented screen presents goes first, at once.
  if (presented->presented_) dismiss(*presented, false, {});

  auto t = std::make_shared<ModalTransition>();
  t->presenting = false;
  t->animated = animated;
  t->presenter = presenter.shared_from_this();
  t->presented = presented;
  t->completion = std::move(completion);
  t->controller = presented->presentationController_;
  t->coversPresenter = presented->modalPresentationStyle == ModalPresentationStyle::fullScreen;
  t->container = t->controller && t->controller->containerView()
                     ? t->controller->containerView()->shared_from_this()
                     : nullptr;
  // The container is on screen only if its root view is a Window. A detached container, or a
  // missing controller, ends in a plain unlink and the completion runs at once.
  Window* window = t->container ? dynamic_cast<Window*>(t->container->rootView()) : nullptr;
  if (!window || !t->controller) {
    // The presentation is no longer on screen (its window went): just unlink.
    tearDown(presenter);
    if (t->completion) t->completion();
    return;
  }
  t->window = std::static_pointer_cast<Window>(window->shared_from_this());

  if (auto delegate = presented->transitioningDelegate.lock())
    t->animator = delegate->animationControllerForDismissed(*presented);
  if (!t->animator) t->animator = std::make_shared<DefaultSlideAnimator>();

  std::shared_ptr<View> toView;
  if (t->coversPresenter) {
    // The presenter's view goes back where it was, behind the presentation.
    toView = presenter.viewPtr();
    auto superview = presented->coveredSuperview_.lock();
    // The covered presenter view is put back at its recorded index, clamped to the current subview
    // count. For example, a saved index of 3 with only 2 siblings left inserts at 2. A view that
    // already has a superview is left alone.
    if (superview && !toView->superview())
      superview->insertSubview(toView,
                               std::min(presented->coveredIndex_, superview->subviews().size()));
  }
  auto fromView = presented->viewPtr();
  Rect fromFrame = fromView->frame();

  TransitionContext::Setup setup;
  setup.container = t->container;
  setup.from = presented;
  setup.to = t->presenter;
  setup.fromView = fromView;
  setup.toView = toView;
  setup.fromInitial = fromFrame;
  setup.fromFinal = fromFrame;
  // The presenter's initial and final frames are equal, so animators are not asked to move it.
  setup.toInitial = toView ? toView->frame() : Rect{};
  setup.toFinal = setup.toInitial;
  t->start(std::move(setup));
}

// Both directions: the context and coordinator, the links to the two controllers, the
// appearance calls, the controller's hook, then the animation.
void ModalTransition::start(TransitionContext::Setup setup) {
  // Storing the transition in both controllers keeps it alive until `finish` or `tearDown` resets
  // them. The completion closure also holds `self`.
  auto self = presenter->transition_ = presented->transition_ = shared_from_this();
  setup.animated = animated;
  setup.onComplete = [self](bool completed) { self->finish(completed); };
  context = std::make_shared<TransitionContext>(std::move(setup));
  // An unanimated transition gets a coordinator with duration 0.
  double duration = animated ? animator->transitionDuration(context.get()) : 0;
  coordinator = std::make_shared<TransitionCoordinator>(context, duration);
  presented->coordinator_ = coordinator;
  presenter->coordinator_ = coordinator;

  // The presented controller appears when presenting and disappears when dismissing. The presenter
  // gets the opposite call only when it is fully covered.
  presented->beginAppearanceTransition(presenting, animated);
  if (coversPresenter) presenter->beginAppearanceTransition(!presenting, animated);
  if (presenting)
    controller->presentationTransitionWillBegin();
  else
    controller->dismissalTransitionWillBegin();
  // Interaction stays off until `finish` or `tearDown` ends it. Each begin is paired with exactly
  // one of those.
  if (auto w = window.lock()) w->beginIgnoringInteraction();
  run(duration);
}

void ModalTransition::run(double duration) {
  // The local copy keeps the context alive through `completeTransition`, which runs `finish` and
  // drops the controllers' references to this transition.
  auto keep = context;
  if (!animated) {
    // Without animation, the view is placed, the alongside blocks run, and the transition
    // completes synchronously before `run` returns.
    View::performWithoutAnimation([&] {
      if (presenting) {
        auto view = context->view(TransitionKey::to);
        view->setFrame(context->finalFrame(presented.get()));
        container->addSubview(view);
      }
      coordinator->runAlongside();
    });
    keep->completeTransition(true);
    return;
  }
  if (presenting) {
    // The animator places the view; it starts in the container at its final frame.
    auto view = context->view(TransitionKey::to);
    // The view is placed at its final frame without animation, so animators start from a known
    // frame. The slide animator then moves it below the container.
    View::performWithoutAnimation([&] {
      view->setFrame(context->finalFrame(presented.get()));
      if (view->superview() != container.get()) container->addSubview(view);
    });
  }
  animator->animateTransition(*context);
  (void)duration;
  // The alongside blocks are started after the animator has begun its own animation, so both run
  // together.
  coordinator->runAlongside();
}

// Order of the steps: interaction back on, direction-specific cleanup, animator notified, both
// links and coordinators cleared, coordinator completions, the caller's completion, then deferred
// requests. Clearing `transition_` first lets deferred `present`/`dismiss` calls start a new
// transition instead of queueing again.
void ModalTransition::finish(bool completed) {
  if (auto w = window.lock()) w->endIgnoringInteraction();
  if (presenting)
    finishPresentation(completed);
  else
    finishDismissal(completed);
  animator->animationEnded(completed);
  presenter->transition_.reset();
  presented->transition_.reset();
  presenter->coordinator_.reset();
  presented->coordinator_.reset();
  coordinator->runCompletions();
  if (completion) completion();
  // Each list is moved out and emptied before its blocks run. Blocks that queue more work during
  // the run land in a fresh list instead of the one being walked.
  for (auto* vc : {presenter.get(), presented.get()}) {
    auto pending = std::move(vc->afterTransition_);
    vc->afterTransition_.clear();
    for (auto& block : pending) block();
  }
}

void ModalTransition::finishPresentation(bool completed) {
  if (completed) {
    // A completed full-screen presentation takes the presenter's view out of its superview and
    // remembers the superview and index, so a dismissal can put it back.
    if (coversPresenter && presenter->isViewLoaded()) {
      View& view = presenter->view();
      if (View* superview = view.superview()) {
        const auto& siblings = superview->subviews();
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& v) { return v.get() == &view; });
        presented->coveredSuperview_ = superview->shared_from_this();
        presented->coveredIndex_ = static_cast<std::size_t>(it - siblings.begin());
        view.removeFromSuperview();
      }
    }
    controller->presentationTransitionDidEnd(true);
    presented->endAppearanceTransition();
    if (coversPresenter) presenter->endAppearanceTransition();
    return;
  }
  // A cancelled presentation removes the container and undoes the appearance calls. It also clears
  // all links, so the presenter can present again.
  controller->presentationTransitionDidEnd(false);
  container->removeFromSuperview();
  presented->beginAppearanceTransition(false, animated);
  presented->endAppearanceTransition();
  if (coversPresenter) {
    presenter->beginAppearanceTransition(true, animated);
    presenter->endAppearanceTransition();
  }
  presenter->presented_.reset();
  presented->presenting_.reset();
  presented->presentationController_.reset();
}

void ModalTransition::finishDismissal(bool completed) {
  if (completed) {
    // A completed dismissal removes the container and breaks the links between the two
    // controllers.
    container->removeFromSuperview();
    controller->dismissalTransitionDidEnd(true);
    presented->endAppearanceTransition();
    if (coversPresenter) presenter->endAppearanceTransition();
    presenter->presented_.reset();
    presented->presenting_.reset();
    presented->presentationController_.reset();
    return;
  }
  // A cancelled dismissal takes back out the presenter view that `dismiss` reinserted. It reverses
  // the appearance calls and keeps the links, since the presentation stays.
  if (coversPresenter && presenter->isViewLoaded()) presenter->view().removeFromSuperview();
  controller->dismissalTransitionDidEnd(false);
  presented->beginAppearanceTransition(true, animated);
  presented->endAppearanceTransition();
  if (coversPresenter) {
    presenter->beginAppearanceTransition(false, animated);
    presenter->endAppearanceTransition();
  }
}

// Unlinks a presentation (and what it presents) at once, without transitions: its window root
// was replaced.
void ModalTransition::tearDown(ViewController& presenter) {
  auto presented = presenter.presented_;
  if (!presented) return;
  // A transition in progress is abandoned and its interaction block ended. Its `finish`,
  // completions and deferred blocks never run.
  if (auto running = presenter.transition_) {
    // Cut short: nothing of it runs any more, and it holds nothing.
    running->context->abandon();
    if (auto w = running->window.lock()) w->endIgnoringInteraction();
    presenter.transition_.reset();
    presented->transition_.reset();
    presenter.coordinator_.reset();
    presented->coordinator_.reset();
  }
  // Deeper presentations are torn down first, innermost last to first.
  if (presented->presented_) tearDown(*presented);
  // Disappearance calls are made only for a screen that had fully appeared. Its container is
  // removed between the begin and end calls.
  bool shown = presented->appearance_ == AppearanceState::appeared;
  if (shown) presented->beginAppearanceTransition(false, false);
  if (presented->presentationController_)
    if (View* container = presented->presentationController_->containerView())
      container->removeFromSuperview();
  if (shown) presented->endAppearanceTransition();
  presenter.presented_.reset();
  presented->presenting_.reset();
  presented->presentationController_.reset();
}

// --- ViewController entry points ---------------------------------------------------------------

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
  foundation::assertMainThread();
  if (!controller) return;
  // Presentation always happens from the root ancestor, so a child's request presents from its
  // container.
  ViewController* presenter = rootAncestor();
  // A presenter has at most one presented controller. A second request is logged and dropped.
  if (presenter->presented_) {
    fd::log("Attempt to present " + controller->className() + " on " + presenter->className() +
            " which is already presenting " + presenter->presented_->className());
    return;
  }
  // Rejected: a controller already presented somewhere, one that is a child, or the presenter
  // itself.
  if (controller->presenting_.lock() || controller->parent_ || controller.get() == presenter) {
    fd::log("Attempt to present " + controller->className() + " which is already shown");
    return;
  }
  // The request is retried from `finish` once the running transition ends, passing every check
  // again. The weak reference drops it if the source is gone by then.
  if (presenter->transition_) {
    // The presenter is itself being presented: go on once that is over.
    auto self = weak_from_this();
    presenter->afterTransition_.push_back([self, controller, animated, completion] {
      if (auto source = self.lock()) source->present(controller, animated, completion);
    });
    return;
  }
  if (!presenter->window()) {
    fd::log("Attempt to present " + controller->className() + " on " + presenter->className() +
            " whose view is not in the window hierarchy");
    return;
  }
  ModalTransition::present(*presenter, *this, std::move(controller), animated,
                           std::move(completion));
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  foundation::assertMainThread();
  // What this controller (or, for a child, its root ancestor) presents goes; with nothing
  // presented, the presented screen this controller belongs to.
  ViewController* presenter = nullptr;
  // The root ancestor dismisses what it presents. If it presents nothing, it dismisses its own
  // presentation through its presenter.
  ViewController* root = rootAncestor();
  if (root->presented_) {
    presenter = root;
  } else if (auto p = root->presenting_.lock()) {
    presenter = p.get();
  }
  if (!presenter) return;
  auto presented = presenter->presented_;
  // Blocks queued on the presenter run from its `finish`. The check at the retry skips the
  // dismissal if another screen has replaced this one by then.
  if (presenter->transition_ || presented->transition_) {
    // Wait for the running transition to end.
    auto weakPresenter = presenter->weak_from_this();
    presenter->afterTransition_.push_back([weakPresenter, presented, animated, completion] {
      auto p = weakPresenter.lock();
      if (p && p->presented_ == presented) p->dismiss(animated, completion);
    });
    return;
  }
  ModalTransition::dismiss(*presenter, animated, std::move(completion));
}

// True for this controller, or any child inside one, while it is the presented side of a running
// presentation. The presenter, which holds the same transition, is excluded by the comparison.
bool ViewController::isBeingPresented() const {
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (vc->transition_ && vc->transition_->presenting && vc->transition_->presented.get() == vc)
      return true;
  return false;
}

// Same walk as `isBeingPresented`, but for a running dismissal.
bool ViewController::isBeingDismissed() const {
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (vc->transition_ && !vc->transition_->presenting && vc->transition_->presented.get() == vc)
      return true;
  return false;
}

void tearDownPresentations(ViewController& root) { ModalTransition::tearDown(root); }

}  // namespace platform::ui
