// The interactive pop by a finger from the left edge, driven through touch delivery.

#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "support/RecordingController.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

// Each test gets a laid-out key window whose root is a navigation controller holding the single
// recording controller "A", so touches land on real frames.
class NavigationGestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset at both ends so each test starts from the same simulated clock and state.
    Simulation::reset();
    journal = std::make_shared<Journal>();
    window = std::make_shared<Window>();
    nav = std::make_shared<NavigationController>(RecordingController::make("A", journal));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  // Touch down, then ten even steps 20 ms apart; for example, 5 to 300 moves x by 29.5 each step.
  // The 0.2 s rest and the repeated final move leave no speed at the lift, so only the distance
  // decides the pop. The last second lets the pop or the spring-back finish.
  void drag(Point from, Point to) {
    TouchDispatcher touches(*window);
    touches.touchDown(from);
    for (int i = 1; i <= 10; ++i) {
      Simulation::advance(0.02);
      touches.touchMove({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
    }
    Simulation::advance(0.2);  // the finger rests before lifting: no fling
    touches.touchMove(to);
    touches.touchUp(to);
    Simulation::advance(1);
  }
  std::shared_ptr<Journal> journal;
  std::shared_ptr<Window> window;
  std::shared_ptr<NavigationController> nav;
};

// With only the root there is nothing to pop, and the recognizer stays in possible. After B is
// pushed, a drag starting at x 100 is ignored, a 75-point edge drag returns the top view to x 0,
// and a 295-point edge drag pops.
TEST_F(NavigationGestureTest, DragFromTheLeftEdgePopsOnlyWhenThereIsAScreenBelow) {
  drag({5, 400}, {300, 400});
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(nav->interactivePopGestureRecognizer()->state(), GestureState::possible);

  nav->pushViewController(RecordingController::make("B", journal), false);
  drag({100, 400}, {390, 400});  // not from the edge
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  drag({5, 400}, {80, 400});  // too short: the screen springs back
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->topViewController()->view().frame().x(), 0);
  drag({5, 400}, {300, 400});
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Unanimated, so the flag and the bar view both report hidden at once.
TEST_F(NavigationGestureTest, BarCanBeHidden) {
  EXPECT_FALSE(nav->navigationBar().isHidden());
  nav->setNavigationBarHidden(true, false);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(nav->navigationBar().isHidden());
}

}  // namespace
