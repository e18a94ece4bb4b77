// Push, pop and pop-to with a closure for when the move is over.

#include <gtest/gtest.h>

#include "extensions/NavigationControllerExtensions.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/Window.h"
#include "support/PresentationTestScreen.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

// The three navigation moves whose completion closure each case follows.
enum class Move { push, pop, popToRoot };

// One row of parameters; `name` becomes the suffix of the generated test's name.
struct Case {
  const char* name;
  Move move;
  bool animated;
  bool inWindow;  // without a window nothing slides, whatever the flag says
};

class NavigationCompletion : public ::testing::Test {
 protected:
  void SetUp() override { Simulation::reset(); }
  void TearDown() override {
    // The window is dropped before the reset so that nothing this test built is left for the next
    // one.
    window.reset();
    Simulation::reset();
  }
  // Advances simulated time in 1/60 s frames and lays out the window after each so animations move
  // on; settle(1) runs about 60 frames. Without a window only the clock advances.
  void settle(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Simulation::advance(1.0 / 60);
      if (window) window->layoutIfNeeded();
    }
  }
  std::shared_ptr<ui::Window> window;
};

class NavigationCompletionTest : public NavigationCompletion,
                                 public ::testing::WithParamInterface<Case> {};

TEST_P(NavigationCompletionTest, TheClosureRunsOnceWhenTheMoveIsOver) {
  const Case& c = GetParam();
  auto root = makeScreen<TestContentScreen>("root");
  auto first = makeScreen<TestContentScreen>("first");
  auto second = makeScreen<TestContentScreen>("second");
  std::shared_ptr<ui::NavigationController> navigation;
  if (c.inWindow) {
    window = windowWithNavigation(root);
    navigation = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
  } else {
    navigation = std::make_shared<PresentableNavigationController>(root);
    // Without a window nothing lays the view out, so this is done by hand to give the controller a
    // sized view.
    navigation->view().layoutIfNeeded();
  }
  ASSERT_TRUE(navigation);
  // Pops need two screens above the root: they are pushed without animation and settled, leaving
  // root, first, second.
  if (c.move != Move::push) {
    navigation->pushViewController(first, false);
    navigation->pushViewController(second, false);
    settle(0.1);
  }

  int calls = 0;
  ui::ViewController* topWhenCalled = nullptr;
  // Starts true so that a closure that never runs also fails the final EXPECT_FALSE.
  bool movingWhenCalled = true;
  // Records what the closure sees: the top controller and whether a transition is still running
  // when it is called.
  auto completion = [&] {
    ++calls;
    topWhenCalled = navigation->topViewController();
    movingWhenCalled = navigation->isTransitioning();
  };
  ui::ViewController* expectedTop = nullptr;
  switch (c.move) {
    case Move::push:
      pushViewController(*navigation, first, c.animated, completion);
      expectedTop = first.get();
      break;
    case Move::pop:
      EXPECT_EQ(popViewController(*navigation, c.animated, completion), second);
      expectedTop = first.get();
      break;
    case Move::popToRoot: {
      auto popped = popToViewController(*navigation, root.get(), c.animated, completion);
      // The popped controllers come back in stack order, first then second.
      EXPECT_EQ(popped, (std::vector<std::shared_ptr<ui::ViewController>>{first, second}));
      expectedTop = root.get();
      break;
    }
  }
  // Even a move without animation must not call back before returning.
  EXPECT_EQ(calls, 0) << "never within the call itself";
  Simulation::runUntilIdle();
  // Only an animated move inside a window slides; pushWithoutWindow passes animated true yet, with
  // no window, calls back on the next turn of the main queue like a move made at once.
  const bool slides = c.animated && c.inWindow;
  EXPECT_EQ(calls, slides ? 0 : 1)
      << (slides ? "a slide is still running" : "the next turn of the main queue");
  // A second of frames is enough for any slide to end and call back.
  settle(1);
  // Still exactly one call after the slide, so the closure is not run both on the next turn and at
  // the slide's end.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(topWhenCalled, expectedTop);
  EXPECT_FALSE(movingWhenCalled);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, NavigationCompletionTest,
    ::testing::Values(Case{"pushAnimated", Move::push, true, true},
                      Case{"pushAtOnce", Move::push, false, true},
                      Case{"pushWithoutWindow", Move::push, true, false},
                      Case{"popAnimated", Move::pop, true, true},
                      Case{"popAtOnce", Move::pop, false, true},
                      Case{"popToRootAnimated", Move::popToRoot, true, true},
                      Case{"popToRootAtOnce", Move::popToRoot, false, true},
                      Case{"popToRootWithoutWindow", Move::popToRoot, true, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A stack holding only its root has nothing to pop, yet each closure still runs once, on the next
// turn and not within the call.
TEST_F(NavigationCompletion, AMoveThatDoesNothingStillCallsBackOnTheNextTurn) {
  window = windowWithNavigation(makeScreen<TestContentScreen>("alone"));
  auto navigation =
      std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
  int calls = 0;
  EXPECT_EQ(popViewController(*navigation, true, [&] { ++calls; }), nullptr);
  // nullptr as the target pops nothing and returns an empty list.
  EXPECT_TRUE(popToViewController(*navigation, nullptr, true, [&] { ++calls; }).empty());
  EXPECT_EQ(calls, 0);
  Simulation::runUntilIdle();
  EXPECT_EQ(calls, 2);
  // An empty closure: the pop still runs but nothing can be counted, so the count stays at 2.
  popViewController(*navigation, true, {});  // no closure: nothing to run
  settle(0.5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
