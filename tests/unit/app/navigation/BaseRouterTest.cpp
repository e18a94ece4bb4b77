// The router's routes: the recorded style, the platform presentation styles, push with the back
// swipe, close and back, and what happens without a source.

#include <gtest/gtest.h>

#include "models/BaseViewModel.h"
#include "navigation/BaseRouter.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "support/PresentationTestScreen.h"
#include "views/BaseViewController.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

// A plain screen with an empty BaseViewModel, enough to exercise its router.
class Screen : public BaseViewController<BaseViewModel> {
 public:
  Screen() : BaseViewController(std::make_shared<BaseViewModel>()) {}
};

std::shared_ptr<Screen> screen() { return makeScreen<Screen>(); }

// Each test starts from a reset simulation and a window whose navigation controller holds root.
// nav is that controller, taken from the window. TearDown drops the window before resetting the
// simulation.
class BaseRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    root = screen();
    window = windowWithNavigation(root);
    nav = std::dynamic_pointer_cast<PresentableNavigationController>(window->rootViewController());
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<Screen> root;
  std::shared_ptr<PresentableNavigationController> nav;
};

// Presenting always records the requested style on the shown screen, replacing its earlier push
// style, even for none, which shows nothing. Each shown style maps to a platform modal style, and
// alert uses full screen just as modal does. While a screen is presented, a second present is
// refused with a single log line, and close from the shown screen dismisses it.
TEST_F(BaseRouterTest, PresentRecordsTheStyleAndShowsThePlatformStyles) {
  using Style = BasePresentationStyle;
  using ui::ModalPresentationStyle;
  struct Case {
    const char* name;
    Style style;
    bool shown;
    ModalPresentationStyle modal;
  };
  const std::vector<Case> cases = {
      {"modal", Style::modal(true), true, ModalPresentationStyle::fullScreen},
      {"alert", Style::alert(false), true, ModalPresentationStyle::fullScreen},
      {"over context", Style::modalOverCurrentContext(true), true,
       ModalPresentationStyle::overCurrentContext},
      {"sheet", Style::modalSheet(true), true, ModalPresentationStyle::formSheet},
      {"none", Style::none(), false, ModalPresentationStyle::fullScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = screen();
    shown->setPresentationStyle(Style::push(true));
    root->router->present(shown, c.style);
    EXPECT_EQ(shown->presentationStyle(), c.style);
    EXPECT_EQ(nav->presentedViewController() == shown.get(), c.shown);
    EXPECT_EQ(shown->modalPresentationStyle, c.modal);
    // Advancing the simulated clock lets the presentation finish before the next step.
    Simulation::advance(1);
    if (c.shown) {
      platform::foundation::LogCapture log;
      root->router->present(screen(), Style::modal(false));
      EXPECT_EQ(nav->presentedViewController(), shown.get());
      EXPECT_EQ(log.lines().size(), 1u) << "a second present is refused with one line";
      shown->router->close(false, false);
      Simulation::advance(1);
      EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
  }
}

// push() and present() with a push style both add to the stack, giving three screens.
TEST_F(BaseRouterTest, PushAnswersForTheBackSwipeAndCloseAndBackPop) {
  auto second = screen();
  second->setPresentationStyle(BasePresentationStyle::push(true));
  root->router->push(second, false);
  auto third = screen();
  root->router->present(third, BasePresentationStyle::push(false));
  ASSERT_EQ(nav->viewControllers().size(), 3u);

  auto pop = nav->interactivePopGestureRecognizer();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->isEnabled());
  // root pushed both screens, so its router is the back swipe's delegate.
  EXPECT_EQ(pop->delegate.lock().get(), root->router.get()) << "the last router that pushed";
  ui::TapGestureRecognizer tap;
  EXPECT_TRUE(tap.mustWaitFor(*pop)) << "every other gesture waits for the back swipe to fail";

  // back() pops only the top screen. After one more push, close with its second argument true pops
  // everything down to root.
  third->router->back();
  Simulation::advance(1);
  EXPECT_EQ(nav->viewControllers().size(), 2u) << "back pops one";
  nav->pushViewController(screen(), false);
  second->router->close(false, true);
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "to root pops all";
}

// For both modalLikePush and overtura, close from the root of a presented navigation controller
// dismisses the whole controller. The screen pushed onto it stays, so its stack still holds 2.
TEST_F(BaseRouterTest, AScreenShownLikeAPushIsDismissedEvenInsideANavigationController) {
  for (auto style : {BasePresentationStyle::modalLikePush(), BasePresentationStyle::overtura()}) {
    auto shown = screen();
    auto shownNav = std::make_shared<PresentableNavigationController>(shown);
    shownNav->setPresentationStyle(style);
    nav->present(shownNav, false);
    shownNav->pushViewController(screen(), false);
    shown->router->close(false, false);
    Simulation::advance(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(shownNav->viewControllers().size(), 2u) << "dismissed, not popped";
  }
}

// A router with an empty source still records the style on the screen but presents nothing, and
// push, close and back must not fail. A screen outside any navigation controller cannot push,
// either directly or with a push style, so nav keeps only root.
TEST_F(BaseRouterTest, RoutesWithoutASourceOrNavigationDoNothing) {
  auto orphan = std::make_shared<BaseRouter>(std::weak_ptr<ui::ViewController>{});
  auto shown = screen();
  orphan->present(shown, BasePresentationStyle::modal(false));
  EXPECT_EQ(shown->presentationStyle(), BasePresentationStyle::modal(false));
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  orphan->push(screen(), false);
  orphan->close(false, true);
  orphan->back();

  auto loose = screen();  // not in a navigation controller
  loose->router->push(screen(), false);
  loose->router->present(screen(), BasePresentationStyle::push(false));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
