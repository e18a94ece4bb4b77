// Appearance calls of view controllers: which screens hear will/did appear and disappear, in
// which order, when screens are embedded, pushed, popped, presented and replaced as the root.

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Runtime.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/RecordingController.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

// Each test gets a freshly reset simulation, one journal and a new window, and TearDown releases
// the window before it resets the simulation again.
class AppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    // Every controller made through make writes to this one shared journal, so the calls of all
    // screens land in a single list in the order they happened.
    journal = std::make_shared<Journal>();
    window = std::make_shared<Window>();
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  std::shared_ptr<RecordingController> make(const std::string& name) {
    return RecordingController::make(name, journal);
  }
  // Shows `root` in the visible window and forgets what that reported.
  void show(const std::shared_ptr<ViewController>& root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Clearing here drops the appearance of the root itself, so the expectations that follow list
    // only what the tested action caused.
    journal->clear();
  }
  // Returns a copy and then empties the journal, so each later comparison sees only the calls made
  // since the previous take.
  Journal take() {
    Journal j = *journal;
    journal->clear();
    return j;
  }

  std::shared_ptr<Journal> journal;
  std::shared_ptr<Window> window;
};

TEST_F(AppearanceTest, WindowRootAndItsEmbeddedChildAppearWhenTheWindowShows) {
  auto root = make("Root");
  auto child = make("Child");
  // Embedding before the root is in a visible window records nothing, because appearance calls
  // wait for the window.
  embed(*root, child, root->view());  // before the root is on screen: nothing yet
  EXPECT_TRUE(journal->empty());
  window->setRootViewController(root);
  EXPECT_TRUE(journal->empty()) << "the window is not visible yet";
  window->makeKeyAndVisible();
  // Parent and child are interleaved by phase: both will calls come first, parent before child,
  // and then both did calls in the same order.
  EXPECT_EQ(take(),
            (Journal{"Root.willAppear", "Child.willAppear", "Root.didAppear", "Child.didAppear"}));
  // The root's view was asked for by embed and again by the window, yet viewDidLoad ran only once.
  EXPECT_EQ(root->viewDidLoadCalls, 1);
}

// Each row: what is done to a child of an appeared parent, and what the child hears.
struct EmbedCase {
  const char* name;
  // The action gets the shown parent, a new child that is not yet embedded, and `other`, a second
  // view that is already inside the parent's view and so inside the window.
  std::function<void(RecordingController& parent, std::shared_ptr<RecordingController> child,
                     View& other)>
      act;
  Journal expected;
};

TEST_F(AppearanceTest, ChildViewMovesFollowThePlatformRules) {
  const std::vector<EmbedCase> cases = {
      {"embed into an appeared parent",
       [](RecordingController& parent, auto child, View&) { embed(parent, child, parent.view()); },
       {"Child.willAppear", "Child.didAppear"}},
      {"re-adding the view brings it to the front",
       [](RecordingController& parent, auto child, View&) {
         embed(parent, child, parent.view());
         // Adding the view again to the superview it is already in only reorders it, so the child
         // hears no second pair of calls.
         child->view().superview()->addSubview(child->viewPtr());
       },
       {"Child.willAppear", "Child.didAppear"}},
      {"moving the view to another view in the window",
       [](RecordingController& parent, auto child, View& other) {
         embed(parent, child, parent.view());
         // The view stays in the window while it moves, so the child hears no disappearance.
         other.addSubview(child->viewPtr());
       },
       {"Child.willAppear", "Child.didAppear"}},
      {"taking the view out of the window",
       [](RecordingController& parent, auto child, View&) {
         embed(parent, child, parent.view());
         // Removal is willMove(nullptr), then taking the view out, then removeFromParent; taking
         // the view out of the window is what gives the disappear pair after the appear pair.
         child->willMove(nullptr);
         child->view().removeFromSuperview();
         child->removeFromParent();
       },
       {"Child.willAppear", "Child.didAppear", "Child.willDisappear", "Child.didDisappear"}},
      {"embedding in a view that is not in the window",
       [](RecordingController& parent, auto child, View&) {
         // `loose` belongs to no window, so the child never appears and the expected journal is
         // empty.
         auto loose = std::make_shared<View>();
         embed(parent, child, *loose);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = make("Parent");
    // Each row builds and shows its own parent and starts from a cleared journal, so rows cannot
    // leak calls into one another.
    show(parent);
    auto other = std::make_shared<View>();
    parent->view().addSubview(other);
    c.act(*parent, make("Child"), *other);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(AppearanceTest, ChildOfAParentThatHasNotAppearedWaitsForTheParent) {
  auto nav = std::make_shared<NavigationController>(make("A"));
  auto pushed = make("B");
  auto inner = make("Inner");
  // Inner is embedded while B is off screen; it appears together with B, after B in each phase,
  // and A's calls lead each phase.
  embed(*pushed, inner, pushed->view());
  show(nav);
  nav->pushViewController(pushed, false);
  EXPECT_EQ(take(), (Journal{"A.willDisappear", "B.willAppear", "Inner.willAppear",
                             "A.didDisappear", "B.didAppear", "Inner.didAppear"}));
}

TEST_F(AppearanceTest, PushAndPopTellTheCoveredAndTheRevealedScreen) {
  auto a = make("A");
  auto b = make("B");
  auto nav = std::make_shared<NavigationController>(a);
  show(nav);

  // With animation the will calls come at once, and the did calls wait for the transition to
  // finish.
  nav->pushViewController(b, true);
  EXPECT_EQ(take(), (Journal{"A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(b->parent(), nav.get());
  EXPECT_EQ(b->navigationController(), nav.get());
  Simulation::advance(NavigationController::kTransitionDuration / 2);
  EXPECT_TRUE(journal->empty());
  // This makes 1.5 transition durations in all, so the transition has finished by now.
  Simulation::advance(NavigationController::kTransitionDuration);
  EXPECT_EQ(take(), (Journal{"A.didDisappear", "B.didAppear"}));
  // Once the push completes, the covered screen's view is taken out of the view tree.
  EXPECT_EQ(a->view().superview(), nullptr) << "the covered screen leaves the window";

  auto popped = nav->popViewController(true);
  EXPECT_EQ(popped, b);
  EXPECT_EQ(take(), (Journal{"B.willDisappear", "A.willAppear"}));
  // Going 0.01 s past the duration makes sure the pop transition has ended.
  Simulation::advance(NavigationController::kTransitionDuration + 0.01);
  EXPECT_EQ(take(), (Journal{"B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(AppearanceTest, PopToRootTellsOnlyTheTopAndTheRoot) {
  auto a = make("A");
  auto nav = std::make_shared<NavigationController>(a);
  show(nav);
  nav->pushViewController(make("B"), false);
  nav->pushViewController(make("C"), false);
  journal->clear();
  // B was covered by C and never became visible again, so only the top (C) and the revealed root
  // (A) hear calls, while both B and C are returned.
  auto dropped = nav->popToRootViewController(false);
  EXPECT_EQ(dropped.size(), 2u);
  EXPECT_EQ(take(), (Journal{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
  EXPECT_EQ(nav->topViewController(), a.get());
}

TEST_F(AppearanceTest, InteractivePopFinishesOrGivesUp) {
  auto a = make("A");
  auto b = make("B");
  auto nav = std::make_shared<NavigationController>(a);
  show(nav);
  // Nothing lies below a lone root, so an interactive pop cannot begin.
  EXPECT_FALSE(nav->beginInteractivePop()) << "never with one screen on the stack";
  nav->pushViewController(b, false);
  journal->clear();

  ASSERT_TRUE(nav->beginInteractivePop());
  // The offset passed to updateInteractivePop becomes the x position of the top screen's view.
  nav->updateInteractivePop(100);
  EXPECT_DOUBLE_EQ(b->view().frame().x(), 100);
  // Ending at 100 with zero velocity cancels the pop: after the calls made at the start, B appears
  // again and A disappears again, so both sides get balanced calls.
  nav->endInteractivePop(100, 0);  // not far enough: back
  Simulation::advance(1);
  EXPECT_EQ(take(), (Journal{"B.willDisappear", "A.willAppear", "B.willAppear", "B.didAppear",
                             "A.willDisappear", "A.didDisappear"}));
  EXPECT_EQ(nav->topViewController(), b.get());
  EXPECT_EQ(b->view().frame().x(), 0);

  ASSERT_TRUE(nav->beginInteractivePop());
  nav->updateInteractivePop(300);
  // Ending at 300 with zero velocity completes the pop, and only the did calls of the pop that
  // began follow.
  nav->endInteractivePop(300, 0);
  Simulation::advance(1);
  EXPECT_EQ(take(), (Journal{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(nav->topViewController(), a.get());
}

TEST_F(AppearanceTest, FullScreenModalTellsThePresenterAndCustomDoesNot) {
  struct Case {
    ModalPresentationStyle style;
    Journal onPresent, onDismiss;
  };
  const std::vector<Case> cases = {
      {ModalPresentationStyle::fullScreen,
       {"M.willAppear", "P.willDisappear", "M.didAppear", "P.didDisappear"},
       {"M.willDisappear", "P.willAppear", "M.didDisappear", "P.didAppear"}},
      {ModalPresentationStyle::custom,
       {"M.willAppear", "M.didAppear"},
       {"M.willDisappear", "M.didDisappear"}},
      {ModalPresentationStyle::overCurrentContext,
       {"M.willAppear", "M.didAppear"},
       {"M.willDisappear", "M.didDisappear"}},
  };
  for (const auto& c : cases) {
    // The style is traced as its integer value, because the enum has no printer.
    SCOPED_TRACE(static_cast<int>(c.style));
    auto presenter = make("P");
    show(presenter);
    auto modal = make("M");
    modal->modalPresentationStyle = c.style;
    presenter->present(modal, true);
    Simulation::advance(1);
    EXPECT_EQ(take(), c.onPresent);
    // Only fullScreen takes the presenter's view out of the window; custom and overCurrentContext
    // leave it in place and tell the presenter nothing.
    bool covered = c.style == ModalPresentationStyle::fullScreen;
    EXPECT_EQ(presenter->view().superview() == nullptr, covered);
    presenter->dismiss(true);
    Simulation::advance(1);
    EXPECT_EQ(take(), c.onDismiss);
    // After dismissal the presenter's view is again a direct subview of the window in every style.
    EXPECT_EQ(presenter->view().superview(), window.get());
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
}

TEST_F(AppearanceTest, RootReplacementSwapsTheScreensAndDropsWhatTheOldOnePresented) {
  auto old = make("Old");
  show(old);
  auto modal = make("Modal");
  modal->modalPresentationStyle = ModalPresentationStyle::custom;
  old->present(modal, false);
  journal->clear();
  auto next = make("New");
  // Replacing the root first dismisses what the old root presented, with no animation, and then
  // swaps Old and New with their calls interleaved by phase.
  window->setRootViewController(next);
  EXPECT_EQ(take(), (Journal{"Modal.willDisappear", "Modal.didDisappear", "Old.willDisappear",
                             "New.willAppear", "Old.didDisappear", "New.didAppear"}));
  // Only the new root's view is left in the window.
  ASSERT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews()[0].get(), &next->view());
  EXPECT_EQ(old->presentedViewController(), nullptr);
}

}  // namespace

namespace {

TEST_F(AppearanceTest, PushOffersItsCoordinatorToTheScreens) {
  auto a = make("A");
  auto nav = std::make_shared<NavigationController>(a);
  show(nav);
  auto b = make("B");
  nav->pushViewController(b, true);
  // During an animated push, the pushed controller exposes the navigation controller's
  // coordinator.
  auto* coordinator = b->transitionCoordinator();
  ASSERT_NE(coordinator, nullptr);
  EXPECT_DOUBLE_EQ(coordinator->transitionDuration(), NavigationController::kTransitionDuration);
  bool done = false;
  // An empty animation block is accepted; the completion runs when the transition ends and sees
  // that it was not cancelled.
  EXPECT_TRUE(coordinator->animateAlongsideTransition(
      {}, [&](TransitionContext& context) { done = !context.transitionWasCancelled(); }));
  Simulation::advance(NavigationController::kTransitionDuration + 0.01);
  EXPECT_TRUE(done);
  // The coordinator is gone once the transition has finished.
  EXPECT_EQ(b->transitionCoordinator(), nullptr);
}

}  // namespace
