// The services' alerts shown on the top screen, and nothing without one.

#include <gtest/gtest.h>

#include "SceneDelegate.h"
#include "navigation/BaseRouter.h"
#include "navigation/ScreenAlertPresenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "services/AppDelegate.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

TEST(ScreenAlertPresenter, ShowsOnTheTopScreenAndRunsHandlersAfterDismissal) {
  Simulation::reset();
  auto& app = ui::Application::shared();
  app.reset();
  ScreenAlertPresenter presenter;
  // Without a launched scene there is no top screen, so `present` returns false.
  EXPECT_FALSE(presenter.present({"Attention!", "No screen", {}})) << "nothing to show it on";

  app.registerSceneConfiguration(AppDelegate::kSceneConfigurationName,
                                 [] { return std::make_shared<SceneDelegate>(); });
  auto window = app.launch(std::make_shared<ui::ApplicationDelegate>());
  EXPECT_EQ(AlertPresenter::current() != nullptr, true) << "the scene installs one";
  auto screen = std::make_shared<ui::ViewController>();
  BaseRouter::setRoot(screen, false);
  int ok = 0;
  ASSERT_TRUE(presenter.present(
      {"Attention!", "Tap OK", {{"OK", AlertAction::Style::defaultStyle, [&] { ++ok; }}}}));
  auto* alert =
      dynamic_cast<ui::AlertController*>(window->rootViewController()->presentedViewController());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Attention!");
  // Lets the presentation animation finish before the action is tapped.
  Simulation::advance(1);
  alert->performAction(0);
  // The handler does not run on the tap itself. It runs only once the dismissal has played out, a
  // second later.
  EXPECT_EQ(ok, 0);
  Simulation::advance(1);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);

  platform::foundation::LogCapture log;
  // Here, opening the settings only writes one log line.
  presenter.openApplicationSettings();
  EXPECT_EQ(log.lines().size(), 1u);
  // Clears the presenter the scene installed, then resets the app and the clock so later tests
  // start from nothing.
  AlertPresenter::use(nullptr);
  window.reset();
  app.reset();
  Simulation::reset();
}

}  // namespace
