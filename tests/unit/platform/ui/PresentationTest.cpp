// Modal presentation and dismissal on the virtual clock: custom presentation controllers and
// animators, the weakly held transitioning delegate, refused presents, touches during a
// transition.

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "support/RecordingController.h"

using namespace platform::ui;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;

namespace {

// A presentation controller that places a 100 x 100 box in the middle and notes its hooks.
class BoxPresentationController : public PresentationController {
 public:
  BoxPresentationController(ViewController& presented, ViewController* presenting,
                            std::shared_ptr<Journal> journal)
      : PresentationController(presented, presenting), journal_(std::move(journal)) {}
  // Centres a 100 x 100 box in the container's bounds; with the 390 x 844 container of these tests
  // the middle is (195, 422), so the box starts at (145, 372), which is what the first test
  // expects.
  Rect frameOfPresentedViewInContainerView() const override {
    Rect c = containerView()->bounds();
    return {c.midX() - 50, c.midY() - 50, 100, 100};
  }
  // Counted so a test can check that laying out the window asks this controller; nothing else
  // reads it.
  void containerViewWillLayoutSubviews() override { ++layouts; }
  // Logs the hook, then adds a see-through dimming view over the whole container. It also asks the
  // presented controller's coordinator to fade the dim in with the transition and to log
  // "coordinator.completion" when it ends. The coordinator is dereferenced directly, so one must
  // exist while this hook runs.
  void presentationTransitionWillBegin() override {
    journal_->push_back("pc.presentationWillBegin");
    // Kept in a public field so tests can read its presentation opacity and give it a tap
    // recognizer.
    dim = std::make_shared<View>(containerView()->bounds());
    dim->setAlpha(0);
    // Index 0 puts the dim below the presented view, so touches on the box reach the box and
    // touches elsewhere in the container land on the dim.
    containerView()->insertSubview(dim, 0);
    presentedViewController()->transitionCoordinator()->animateAlongsideTransition(
        [this](TransitionContext&) { dim->setAlpha(1); },
        [this](TransitionContext&) { journal_->push_back("coordinator.completion"); });
  }
  // The flag passed in is written into the entry, so the journal shows whether the presentation
  // completed.
  void presentationTransitionDidEnd(bool completed) override {
    journal_->push_back(std::string("pc.presentationDidEnd(") + (completed ? "true" : "false") +
                        ")");
  }
  void dismissalTransitionWillBegin() override { journal_->push_back("pc.dismissalWillBegin"); }
  // As with the presentation hook, the completion flag becomes part of the logged entry.
  void dismissalTransitionDidEnd(bool completed) override {
    journal_->push_back(std::string("pc.dismissalDidEnd(") + (completed ? "true" : "false") + ")");
  }
  int layouts = 0;
  // Created only in presentationTransitionWillBegin, so it is null until a presentation has begun.
  std::shared_ptr<View> dim;

 private:
  std::shared_ptr<Journal> journal_;
};

// Fades the presented view in over `duration` and out again.
class FadeAnimator : public ViewControllerAnimatedTransitioning {
 public:
  FadeAnimator(double duration, std::shared_ptr<Journal> journal)
      : duration_(duration), journal_(std::move(journal)) {}
  // The delegate always passes 0.5, so the transitions in these tests end half a second after they
  // start.
  double transitionDuration(const TransitionContext*) const override { return duration_; }
  // Picks the direction from the context: it is presenting when a to-view exists and its
  // controller is being presented; otherwise it fades out the from-view. When presenting, alpha is
  // set to 0 first so the fade runs 0 to 1. The completion reports the transition complete
  // whatever the animation's finished flag says.
  void animateTransition(TransitionContext& context) override {
    journal_->push_back("animator.animate");
    // The null test short-circuits, so the to-controller is only asked when there is a to-view.
    bool presenting = context.view(TransitionKey::to) != nullptr &&
                      context.viewController(TransitionKey::to)->isBeingPresented();
    auto view = presenting ? context.view(TransitionKey::to) : context.view(TransitionKey::from);
    if (presenting) view->setAlpha(0);
    // The completion keeps a copy of this pointer rather than a reference to the parameter,
    // because it runs after animateTransition has returned; the context object itself must last
    // until then.
    auto* ctx = &context;
    View::animate(
        duration_, [&] { view->setAlpha(presenting ? 1 : 0); },
        [ctx](bool) { ctx->completeTransition(true); });
  }
  // Logs with the completed flag; in the first test this entry comes after the presented view's
  // didAppear.
  void animationEnded(bool completed) override {
    journal_->push_back(std::string("animator.ended(") + (completed ? "true" : "false") + ")");
  }

 private:
  double duration_;
  std::shared_ptr<Journal> journal_;
};

// Hands out a new 0.5-second fade animator for each presentation and dismissal, and a box
// presentation controller for each presentation.
class BoxDelegate : public ViewControllerTransitioningDelegate {
 public:
  explicit BoxDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
      ViewController&, ViewController&, ViewController&) override {
    return std::make_shared<FadeAnimator>(0.5, journal_);
  }
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
      ViewController&) override {
    return std::make_shared<FadeAnimator>(0.5, journal_);
  }
  std::shared_ptr<PresentationController> presentationController(ViewController& presented,
                                                                 ViewController* presenting,
                                                                 ViewController&) override {
    // Also stored in `controller` so tests can reach the dim view and the layout count. The
    // presentation machinery holds the same object through the returned pointer.
    controller = std::make_shared<BoxPresentationController>(presented, presenting, journal_);
    return controller;
  }
  std::shared_ptr<BoxPresentationController> controller;

 private:
  std::shared_ptr<Journal> journal_;
};

// Each test starts with a reset virtual clock, a key window whose root is a recording controller,
// and an empty journal.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    journal = std::make_shared<Journal>();
    window = std::make_shared<Window>();
    root = RecordingController::make("Root", journal);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Clears the entries that setting up the root produced, so expectations list only what the
    // test itself causes.
    journal->clear();
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  // Builds a controller with the custom style and the given delegate. transitioningDelegate is a
  // weak reference (the second test checks it expires), so the caller must keep the delegate
  // alive.
  std::shared_ptr<RecordingController> custom(const std::string& name,
                                              const std::shared_ptr<BoxDelegate>& delegate) {
    auto vc = RecordingController::make(name, journal);
    vc->modalPresentationStyle = ModalPresentationStyle::custom;
    vc->transitioningDelegate = delegate;
    return vc;
  }
  std::shared_ptr<Journal> journal;
  std::shared_ptr<Window> window;
  std::shared_ptr<RecordingController> root;
};

TEST_F(PresentationTest, CustomPresentationRunsControllerHooksAnimatorAndCoordinator) {
  auto delegate = std::make_shared<BoxDelegate>(journal);
  auto box = custom("Box", delegate);
  bool presented = false;
  root->present(box, true, [&] { presented = true; });

  EXPECT_EQ(*journal, (Journal{"Box.willAppear", "pc.presentationWillBegin", "animator.animate"}));
  EXPECT_EQ(box->view().frame(), (Rect{145, 372, 100, 100}));
  EXPECT_EQ(box->presentingViewController(), root.get());
  EXPECT_TRUE(box->isBeingPresented());
  // While the transition runs, the window ignores interaction and hit-testing finds nothing.
  EXPECT_TRUE(window->isIgnoringInteraction());
  EXPECT_EQ(window->hitTest({10, 10}, nullptr), nullptr) << "no touches during the transition";
  // Halfway through the 0.5 s fade, so the dim driven by the coordinator should be near opacity
  // 0.5.
  Simulation::advance(0.25);
  EXPECT_FALSE(presented);
  EXPECT_NEAR(delegate->controller->dim->layer().presentation().opacity, 0.5, 0.2)
      << "the coordinator's block animates with the transition";
  // The total is now 0.55 s, past the 0.5 s duration, so the transition and its completions have
  // run.
  Simulation::advance(0.3);
  EXPECT_TRUE(presented);
  EXPECT_FALSE(window->isIgnoringInteraction());
  EXPECT_NE(window->hitTest({10, 10}, nullptr), nullptr);
  // Order on completion: the controller's didEnd, the presented view's didAppear, the animator's
  // end, and the coordinator's completion last.
  EXPECT_EQ(*journal, (Journal{"Box.willAppear", "pc.presentationWillBegin", "animator.animate",
                               "pc.presentationDidEnd(true)", "Box.didAppear",
                               "animator.ended(true)", "coordinator.completion"}));
  EXPECT_EQ(root->view().superview(), window.get()) << "a custom presenter stays on screen";

  window->layoutIfNeeded();
  EXPECT_GT(delegate->controller->layouts, 0) << "the container's layout asks the controller";

  journal->clear();
  box->dismiss(true);
  EXPECT_EQ(*journal, (Journal{"Box.willDisappear", "pc.dismissalWillBegin", "animator.animate"}));
  // 0.6 s covers the 0.5 s fade-out.
  Simulation::advance(0.6);
  EXPECT_EQ(*journal,
            (Journal{"Box.willDisappear", "pc.dismissalWillBegin", "animator.animate",
                     "pc.dismissalDidEnd(true)", "Box.didDisappear", "animator.ended(true)"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(box->view().superview(), nullptr);
  // Only the root's view is left in the window; the container went away with the dismissal.
  EXPECT_EQ(window->subviews().size(), 1u);
}

// With its delegate gone, the dismissal falls back to a slide downwards. The checks at 0.29 s
// (still presented) and 0.31 s (gone) bound its length.
TEST_F(PresentationTest, DelegateNobodyKeepsIsGoneAndDismissalSlidesDownInAThirdOfASecond) {
  auto box = RecordingController::make("Box", journal);
  box->modalPresentationStyle = ModalPresentationStyle::custom;
  {
    auto delegate = std::make_shared<BoxDelegate>(journal);
    box->transitioningDelegate = delegate;
    root->present(box, true);
  }  // only the presentation machinery held it, and the controller it made is still in use
  // Lets the presentation finish; by then nothing strong holds the delegate any more.
  Simulation::advance(1);
  EXPECT_TRUE(box->transitioningDelegate.expired());
  Rect shown = box->view().frame();
  journal->clear();
  box->dismiss(true);
  // The presentation controller made earlier still runs its hooks, but no "animator.animate"
  // appears because the delegate is gone.
  EXPECT_EQ(*journal, (Journal{"Box.willDisappear", "pc.dismissalWillBegin"}))
      << "no animator of the delegate was asked";
  Simulation::advance(0.15);
  // Halfway through, the view is drawn lower than where it sat when shown.
  EXPECT_GT(box->view().layer().presentation().position.y, shown.midY());
  Simulation::advance(0.14);
  EXPECT_NE(root->presentedViewController(), nullptr);
  Simulation::advance(0.02);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

// A present asked of an embedded child is carried out by its root ancestor, and a dismiss from the
// child reaches what the root presents.
TEST_F(PresentationTest, PresentFromAnEmbeddedChildIsCarriedOutByTheRootAncestor) {
  auto child = RecordingController::make("Child", journal);
  embed(*root, child, root->view());
  auto modal = RecordingController::make("Modal", journal);
  child->present(modal, false);
  EXPECT_EQ(root->presentedViewController(), modal.get());
  EXPECT_EQ(child->presentedViewController(), nullptr);
  EXPECT_EQ(modal->presentingViewController(), root.get());
  // Dismissing from the child goes to what the root presents.
  child->dismiss(false);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, SecondPresentIsRefusedWithOneLogLine) {
  auto first = RecordingController::make("First", journal);
  auto second = RecordingController::make("Second", journal);
  root->present(first, false);
  // Captured only after the first present, so the single expected line is the refusal.
  LogCapture log;
  root->present(second, true);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Attempt to present RecordingController on RecordingController "
                             "which is already presenting RecordingController"}));
  EXPECT_EQ(root->presentedViewController(), first.get());
  // The refused controller is left untouched, with no presenter.
  EXPECT_EQ(second->presentingViewController(), nullptr);
  // The presented screen itself can present on top.
  first->present(second, false);
  EXPECT_EQ(first->presentedViewController(), second.get());
}

// A dismiss asked during the animated presentation is held back until the presentation ends. Each
// default transition finishes within 0.31 s, so the second advance completes the dismissal.
TEST_F(PresentationTest, DismissAskedDuringThePresentationWaitsForItsEnd) {
  auto modal = RecordingController::make("Modal", journal);
  root->present(modal, true);
  bool dismissed = false;
  modal->dismiss(true, [&] { dismissed = true; });
  Simulation::advance(0.31);
  EXPECT_EQ(root->presentedViewController(), modal.get()) << "the presentation finished first";
  Simulation::advance(0.31);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The default style takes the presenter off screen, so the root gets its own disappear and
  // appear calls around the modal's.
  EXPECT_EQ(*journal, (Journal{"Modal.willAppear", "Root.willDisappear", "Modal.didAppear",
                               "Root.didDisappear", "Modal.willDisappear", "Root.willAppear",
                               "Modal.didDisappear", "Root.didAppear"}));
}

TEST_F(PresentationTest, FormSheetLeavesThePresenterAndSitsBelowTheSafeArea) {
  auto sheet = RecordingController::make("Sheet", journal);
  sheet->modalPresentationStyle = ModalPresentationStyle::formSheet;
  root->present(sheet, false);
  EXPECT_EQ(*journal, (Journal{"Sheet.willAppear", "Sheet.didAppear"}));
  // The sheet starts at y 57 and runs to the window's bottom at 844, so its height is 787.
  EXPECT_EQ(sheet->view().frame(), (Rect{0, 57, 390, 844 - 57}));
  EXPECT_EQ(root->view().superview(), window.get());
}

// The window takes its style from the navigation controller's child. A custom-style pop-up does
// not change it, but a full-screen presentation does.
TEST_F(PresentationTest, StatusBarFollowsTheFullScreenTopAndTheChosenChild) {
  struct Styled : RecordingController {
    Styled(StatusBarStyle s, std::shared_ptr<Journal> j)
        : RecordingController("Styled", std::move(j)), style(s) {}
    StatusBarStyle preferredStatusBarStyle() const override { return style; }
    StatusBarStyle style;
  };
  auto light = std::make_shared<Styled>(StatusBarStyle::lightContent, journal);
  auto nav = std::make_shared<NavigationController>(light);
  window->setRootViewController(nav);
  EXPECT_EQ(window->statusBarStyle(), StatusBarStyle::lightContent);
  auto popUp = std::make_shared<Styled>(StatusBarStyle::darkContent, journal);
  popUp->modalPresentationStyle = ModalPresentationStyle::custom;
  nav->present(popUp, false);
  EXPECT_EQ(window->statusBarStyle(), StatusBarStyle::lightContent) << "a pop-up does not decide";
  // Dismisses the pop-up that the navigation controller is presenting.
  nav->dismiss(false);
  auto full = std::make_shared<Styled>(StatusBarStyle::darkContent, journal);
  nav->present(full, false);
  EXPECT_EQ(window->statusBarStyle(), StatusBarStyle::darkContent);
}

}  // namespace

namespace {

// Dropping the window while a presentation animates still frees both controllers.
TEST_F(PresentationTest, WindowDroppedMidPresentationFreesItsScreens) {
  std::weak_ptr<ViewController> weakModal;
  std::weak_ptr<ViewController> weakRoot = root;
  {
    auto modal = RecordingController::make("Modal", journal);
    weakModal = modal;
    root->present(modal, true);
    // 0.1 s leaves the presentation mid-animation when the scope ends.
    Simulation::advance(0.1);
  }
  // The fixture's own strong reference to root is dropped as well, so only the weak pointers
  // remain.
  root.reset();
  window.reset();
  EXPECT_TRUE(weakModal.expired());
  EXPECT_TRUE(weakRoot.expired());
}

}  // namespace

namespace {

// A present asked of a controller that is still animating in waits for that presentation to end.
TEST_F(PresentationTest, PresentFromAScreenStillComingInWaitsForIt) {
  auto modal = RecordingController::make("Modal", journal);
  auto alert = RecordingController::make("Alert", journal);
  alert->modalPresentationStyle = ModalPresentationStyle::custom;
  root->present(modal, true);
  modal->present(alert, false);
  // The modal is still coming in, so nothing has been presented on it yet.
  EXPECT_EQ(modal->presentedViewController(), nullptr);
  Simulation::advance(0.31);
  EXPECT_EQ(modal->presentedViewController(), alert.get());
  EXPECT_EQ(alert->appearanceState(), AppearanceState::appeared);
}

}  // namespace

namespace {

// What a pop-up presenter does: a tap on the dimmed background dismisses; the presented box
// itself keeps its taps.
TEST_F(PresentationTest, TapOnTheDimmedBackgroundDismissesAndTheScreenBelowGetsNone) {
  auto delegate = std::make_shared<BoxDelegate>(journal);
  auto box = custom("Box", delegate);
  root->present(box, true);
  // Past the 0.5 s presentation, so the window accepts touches again.
  Simulation::advance(0.6);
  int rootTaps = 0, boxTaps = 0;
  root->view().addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++rootTaps; }));
  box->view().addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++boxTaps; }));
  // Captured weakly, so the recognizer on the dim view does not keep the root alive.
  std::weak_ptr<ViewController> presenting = root;
  delegate->controller->dim->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([presenting](GestureRecognizer& g) {
        // The handler is called as the recognizer's state changes; only the ended state dismisses.
        if (g.state() != GestureState::ended) return;
        if (auto p = presenting.lock()) p->dismiss(true);
      }));
  TouchDispatcher touches(*window);
  // (195, 422) is the box's centre (box spans 145 to 245 by 372 to 472).
  touches.touchDown({195, 422});  // on the box
  touches.touchUp({195, 422});
  EXPECT_EQ(boxTaps, 1);
  EXPECT_EQ(root->presentedViewController(), box.get());
  // Outside the box but inside the container, so the dim view above the root's view gets the tap.
  touches.touchDown({20, 20});  // on the dimmed background
  touches.touchUp({20, 20});
  Simulation::advance(0.6);
  EXPECT_EQ(rootTaps, 0);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
