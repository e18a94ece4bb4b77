/*
 * Fixture methods that start the application's own scene on a headless stage over the simulated
 * device. SetUp marks the start-up services as ready, launch registers the scene delegate and
 * builds the stage around the launched window, and settle and tap drive the virtual clock and
 * touches on that stage; TearDown undoes the launch.
 */
#include "support/AppLaunch.h"

#include "SceneDelegate.h"
#include "navigation/ContainerViewController.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/Application.h"
#include "screens/splash/SplashViewController.h"
#include "services/AppDelegate.h"
#include "services/Defaults.h"
#include "services/ExperimentService.h"
#include "services/LocalizationManager.h"
#include "services/TipFlags.h"

namespace ui = platform::ui;
using platform::foundation::Simulation;

void AppLaunchTest::SetUp() {
  SimulatedDeviceTest::SetUp();
  // Without a translation service the texts count as loaded as soon as the main queue runs; the
  // manager is made afresh by the launch, since one made in an earlier test may have lost that
  // queued step to the simulation's reset. The configuration's flag is raised here as its load
  // would.
  sentrova::LocalizationManager::installShared(nullptr);
  sentrova::ExperimentService::shared().isLoaded = true;
}

void AppLaunchTest::TearDown() {
  // The stage goes before the window it was built on, and the shared application is reset before
  // the profile returns to the phone and the base fixture tears down.
  stage.reset();
  window.reset();
  ui::Application::shared().reset();
  ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
  SimulatedDeviceTest::TearDown();
}

void AppLaunchTest::launch(const ui::DeviceProfile& profile) {
  // Made current before the launch so that the scene is built for this profile.
  ui::DeviceProfile::setCurrent(profile);
  auto& app = ui::Application::shared();
  app.reset();
  app.registerSceneConfiguration(sentrova::AppDelegate::kSceneConfigurationName,
                                 [] { return std::make_shared<sentrova::SceneDelegate>(); });
  window = app.launch(std::make_shared<ui::ApplicationDelegate>());
  stage = std::make_unique<platform::host::Stage>(profile, 1, window);
  stage->update();
}

std::shared_ptr<sentrova::TabBarViewController> AppLaunchTest::toTabBar(
    const ui::DeviceProfile& profile) {
  // Stored before launching, since the splash reads it when it decides where to go.
  skipOnboarding();
  launch(profile);
  using Splash = sentrova::SplashViewController;
  // Runs the clock through the splash's first check, its leave delay and the root dissolve in one
  // step; if the root is not the tab bar by then, the cast gives null.
  settle(Splash::kFirstCheckDelay + Splash::kLeaveDelay +
         sentrova::BaseRouter::kRootDissolveDuration);
  return std::dynamic_pointer_cast<sentrova::TabBarViewController>(rootScreen());
}

void AppLaunchTest::skipOnboarding() {
  sentrova::Defaults().set(true, sentrova::Defaults::Key::onboardingWasShowen);
}

void AppLaunchTest::skipTips() {
  using Key = sentrova::Defaults::Key;
  for (Key key :
       {Key::howToTipShowed, Key::settingsTopTipShowed, Key::soundsTipShowed, Key::swipeTipShowed})
    sentrova::storeTipShowed(key);
}

std::shared_ptr<ui::ViewController> AppLaunchTest::rootScreen() const {
  auto root = window ? window->rootViewController() : nullptr;
  // A root that is not a container is returned as it is, null included.
  if (auto container = std::dynamic_pointer_cast<sentrova::ContainerViewController>(root))
    return container->rootViewController;
  return root;
}

void AppLaunchTest::settle(double seconds) {
  Simulation::advance(seconds);
  stage->update();
}

void AppLaunchTest::tap(ui::Point point) {
  // Held 0.05 s before lifting, then 0.3 s more so the tap's result is laid out and drawn.
  stage->finger(ui::TouchPhase::began, point);
  settle(0.05);
  stage->finger(ui::TouchPhase::ended, point);
  settle(0.3);
}

ui::Point AppLaunchTest::middle(ui::View& view) {
  // Converting to nullptr gives window points, the ones tap takes.
  const ui::Rect r = view.convert(view.bounds(), nullptr);
  return {r.midX(), r.midY()};
}
