#include "navigation/SceneDelegate.h"

#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "navigation/ScreenAlertPresenter.h"
#include "platform/outside/AttributionReporter.h"
#include "screens/main/MainViewController.h"

namespace sentrova {

namespace ui = platform::ui;

std::shared_ptr<ui::ViewController> SceneDelegate::makeFirstScreen() {
  // Until the splash screen and the tab bar exist, the alarm screen is the first screen, in the
  // container that every window root gets.
  auto main = makeScreen<MainViewController>(std::make_shared<MainViewModel>(Defaults()));
  auto nc = std::make_shared<PresentableNavigationController>(main);
  return std::make_shared<ContainerViewController>(main, nc);
}

void SceneDelegate::sceneWillConnect(ui::Scene& scene, ui::SceneSession&,
                                     const ui::ConnectionOptions&) {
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
