// Launch, the scene's window, root switching through containers, and the top-most screen.

#include <gtest/gtest.h>

#include "SceneDelegate.h"
#include "extensions/ViewControllerExtensions.h"
#include "navigation/BaseRouter.h"
#include "navigation/ContainerViewController.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/outside/AttributionReporter.h"
#include "platform/outside/RecordingAnalyticsReporter.h"
#include "platform/ui/Application.h"
#include "services/AppDelegate.h"
#include "services/Defaults.h"
#include "support/DataDirTest.h"
#include "support/RecordingController.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace outside = platform::outside;
using platform::foundation::Simulation;

namespace {

// A recording controller that reports a fixed status bar style, so the tests can see the window
// adopt the root's style.
class Styled : public RecordingController {
 public:
  Styled(std::string name, std::shared_ptr<Journal> journal, ui::StatusBarStyle style)
      : RecordingController(std::move(name), std::move(journal)), style_(style) {}
  ui::StatusBarStyle preferredStatusBarStyle() const override { return style_; }

 private:
  ui::StatusBarStyle style_;
};

// A launched application whose scene delegate made the window, without the start-up services.
class RootSwitchTest : public SimulatedTest {
 protected:
  // Resets the shared application and registers the scene delegate under the app delegate's
  // configuration name. Launch then builds the window through that delegate, with only a plain
  // application delegate.
  void SetUp() override {
    SimulatedTest::SetUp();
    journal = std::make_shared<Journal>();
    auto& app = ui::Application::shared();
    app.reset();
    app.registerSceneConfiguration(AppDelegate::kSceneConfigurationName,
                                   [] { return std::make_shared<SceneDelegate>(); });
    window = app.launch(std::make_shared<ui::ApplicationDelegate>());
  }
  // Drops the window before resetting the shared application, so nothing from this test carries
  // into the next.
  void TearDown() override {
    window.reset();
    ui::Application::shared().reset();
    SimulatedTest::TearDown();
  }
  // Expects launch to have connected a scene whose delegate is a `SceneDelegate`; the reference
  // cast throws `std::bad_cast` otherwise.
  SceneDelegate& sceneDelegate() {
    return dynamic_cast<SceneDelegate&>(
        *ui::Application::shared().connectedScenes().front()->delegate);
  }
  std::shared_ptr<Journal> journal;
  std::shared_ptr<ui::Window> window;
};

TEST_F(RootSwitchTest, SceneShowsTheFirstScreenUnwrappedInALightKeyWindow) {
  ASSERT_TRUE(window);
  EXPECT_EQ(window, sceneDelegate().window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->overrideUserInterfaceStyle, ui::UserInterfaceStyle::light);
  auto root = window->rootViewController();
  // The launch screen is not wrapped in a navigation controller, unlike roots set through the
  // router.
  EXPECT_EQ(root->navigationController(), nullptr);
  EXPECT_EQ(root->appearanceState(), ui::AppearanceState::appeared);
  EXPECT_EQ(ui::Application::shared().keyWindow(), window.get());
}

TEST_F(RootSwitchTest, RootSwitchWrapsTheScreenAndKeepsOnlyTheLastContainer) {
  auto first = std::make_shared<Styled>("First", journal, ui::StatusBarStyle::lightContent);
  // `setRoot` wraps the screen in a container whose navigation controller hides its bar.
  BaseRouter::setRoot(first, false);
  auto container = std::dynamic_pointer_cast<ContainerViewController>(window->rootViewController());
  ASSERT_TRUE(container);
  EXPECT_EQ(container->rootViewController, first);
  EXPECT_EQ(first->navigationController(), container->nc.get());
  EXPECT_TRUE(container->nc->isNavigationBarHidden());
  EXPECT_EQ(window->statusBarStyle(), ui::StatusBarStyle::lightContent);
  EXPECT_EQ(topViewController(), first.get());

  auto second = std::make_shared<Styled>("Second", journal, ui::StatusBarStyle::darkContent);
  journal->clear();
  BaseRouter::setRoot(second, true);
  // Installed at once: only the picture fades, so nothing can build a second root meanwhile.
  auto now = std::dynamic_pointer_cast<ContainerViewController>(window->rootViewController());
  ASSERT_TRUE(now);
  EXPECT_EQ(now->rootViewController, second);
  // The appearance calls interleave: both "will" calls come before either "did" call, and all of
  // them happen inside `setRoot`.
  EXPECT_EQ(*journal, (Journal{"First.willDisappear", "Second.willAppear", "First.didDisappear",
                               "Second.didAppear"}));
  // A cross-dissolve: the old root's picture lies over the new one and fades out.
  const ui::Layer& oldRoot = first->navigationController()->parent()->view().layer();
  ASSERT_TRUE(oldRoot.superlayer());
  const ui::Layer& fading = *oldRoot.superlayer();
  EXPECT_EQ(window->layer().sublayers().back().get(), &fading) << "on top";
  EXPECT_DOUBLE_EQ(window->layer().presentation().opacity, 1) << "the new root shows at once";
  EXPECT_GT(fading.presentation().opacity, 0.9);
  // Half the dissolve leaves the opacity strictly between 0.1 and 0.9. The remaining half plus
  // 0.01 s removes the overlay.
  Simulation::advance(BaseRouter::kRootDissolveDuration / 2);
  EXPECT_GT(fading.presentation().opacity, 0.1);
  EXPECT_LT(fading.presentation().opacity, 0.9);
  Simulation::advance(BaseRouter::kRootDissolveDuration / 2 + 0.01);
  EXPECT_EQ(oldRoot.superlayer(), nullptr) << "gone once faded";
  // Only the new root's view remains in the window.
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->statusBarStyle(), ui::StatusBarStyle::darkContent);
}

TEST_F(RootSwitchTest, NoWindowNoChange) {
  auto before = window->rootViewController();
  // Dropping the scene delegate's window makes `setRoot` do nothing. The test's own pointer still
  // shows the old root.
  sceneDelegate().window.reset();
  BaseRouter::setRoot(std::make_shared<ui::ViewController>(), false);
  EXPECT_EQ(window->rootViewController(), before);
}

TEST_F(RootSwitchTest, TopScreenFollowsPresentationsAndContainers) {
  auto tabs = std::make_shared<Styled>("Tabs", journal, ui::StatusBarStyle::darkContent);
  BaseRouter::setRoot(tabs, false);
  EXPECT_EQ(topViewController(), tabs.get());
  auto popUp = std::make_shared<ui::ViewController>();
  // A custom-style presentation still counts as the top screen.
  popUp->modalPresentationStyle = ui::ModalPresentationStyle::custom;
  tabs->present(popUp, false);
  EXPECT_EQ(topViewController(), popUp.get());
  // Dismissed so that the pushed screen below becomes the top screen.
  popUp->dismiss(false);
  auto pushed = std::make_shared<ui::ViewController>();
  tabs->navigationController()->pushViewController(pushed, false);
  EXPECT_EQ(topViewController(), pushed.get());
}

TEST_F(RootSwitchTest, BecomingActiveAndResigningAreSubSessions) {
  auto& attribution = outside::AttributionReporter::shared();
  // Launch has already begun at least one subsession, and resigning active ends exactly one more.
  int starts = attribution.subsessionStarts();
  int ends = attribution.subsessionEnds();
  EXPECT_GE(starts, 1);
  ui::Application::shared().resignActive();
  EXPECT_EQ(attribution.subsessionEnds(), ends + 1);
}

TEST_F(RootSwitchTest, EmbedChildPutsTheChildOnTopAtTheContainerSize) {
  auto parent = window->rootViewController();
  auto container = ui::View::make({10, 10, 200, 100});
  parent->view().addSubview(container);
  auto first = RecordingController::make("First", journal);
  auto second = RecordingController::make("Second", journal);
  embedChild(*parent, first, *container);
  embedChild(*parent, second, *container);
  EXPECT_EQ(container->subviews().size(), 2u) << "nothing is removed";
  EXPECT_EQ(container->subviews().back().get(), &second->view());
  // The child fills the container's bounds at 0,0, not at the container's own 10,10 origin.
  EXPECT_EQ(second->view().frame(), (ui::Rect{0, 0, 200, 100}));
  EXPECT_EQ(second->parent(), parent.get());
  // Each embed runs the child's full appearance sequence, first child before second.
  EXPECT_EQ(*journal, (Journal{"First.willAppear", "First.didAppear", "Second.willAppear",
                               "Second.didAppear"}));
}

class AppDelegateTest : public SimulatedTest {};

TEST_F(AppDelegateTest, FirstOpenIsReportedOncePerInstallation) {
  auto reporter = std::make_shared<outside::RecordingAnalyticsReporter>();
  outside::AnalyticsReporter::install(reporter);
  AppDelegate delegate;
  // The first call reports and clears the flag. The second call finds it cleared and reports
  // nothing.
  delegate.handleFirstOpen();
  Simulation::runUntilIdle();
  EXPECT_EQ(Defaults().firstOpen(), false);
  delegate.handleFirstOpen();  // the second launch
  Simulation::runUntilIdle();
  ASSERT_EQ(reporter->reports().size(), 1u);
  EXPECT_EQ(reporter->reports()[0].event, "first_open");
  // Uninstalls the reporter so that later tests report to nothing.
  outside::AnalyticsReporter::install(nullptr);
}

// Both roles get the same named configuration, with their own role echoed back.
TEST_F(AppDelegateTest, EverySceneGetsTheDefaultConfiguration) {
  AppDelegate delegate;
  for (auto role :
       {ui::SceneSessionRole::windowApplication, ui::SceneSessionRole::windowExternalDisplay}) {
    ui::SceneSession session(role);
    auto configuration =
        delegate.configurationForConnecting(ui::Application::shared(), session, {});
    EXPECT_EQ(configuration.name, "Default Configuration");
    EXPECT_EQ(configuration.role, role);
  }
}

}  // namespace
