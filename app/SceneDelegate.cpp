/*
 * Builds the scene's window with the splash screen as its root, forces the light style and shows
 * it, then installs the screen alert presenter. Becoming active and resigning active are passed to
 * the shared attribution reporter as sub-session start and end.
 */
#include "SceneDelegate.h"

#include "navigation/ScreenAlertPresenter.h"
#include "platform/outside/AttributionReporter.h"
#include "screens/splash/SplashViewController.h"

namespace sentrova {

namespace ui = platform::ui;

std::shared_ptr<ui::ViewController> SceneDelegate::makeFirstScreen() {
  return makeScreen<SplashViewController>(std::make_shared<SplashViewModel>(Defaults()));
}

void SceneDelegate::sceneWillConnect(ui::Scene& scene, ui::SceneSession&,
                                     const ui::ConnectionOptions&) {
  // Only window scenes get a window. Any other scene returns here, so no window is made and no
  // alert presenter is installed.
  auto* windowScene = dynamic_cast<ui::WindowScene*>(&scene);
  if (!windowScene) return;
  window = std::make_shared<ui::Window>(
      std::static_pointer_cast<ui::WindowScene>(windowScene->shared_from_this()));
  window->setRootViewController(makeFirstScreen());
  window->overrideUserInterfaceStyle = ui::UserInterfaceStyle::light;
  window->makeKeyAndVisible();
  // From now on the services' alerts have a screen to show on.
  AlertPresenter::use(std::make_shared<ScreenAlertPresenter>());
}

void SceneDelegate::sceneDidBecomeActive(ui::Scene&) {
  platform::outside::AttributionReporter::shared().trackSubsessionStart();
}

void SceneDelegate::sceneWillResignActive(ui::Scene&) {
  platform::outside::AttributionReporter::shared().trackSubsessionEnd();
}

}  // namespace sentrova
