#include "navigation/SceneDelegate.h"

#include "extensions/ColorExtensions.h"
#include "platform/outside/AttributionReporter.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// Stands in for the splash screen until the application has one: the accent colour, plain.
class PlaceholderViewController : public ui::ViewController {
 public:
  void viewDidLoad() override { view().setBackgroundColor(colorFromHex("277DFF")); }
  ui::StatusBarStyle preferredStatusBarStyle() const override {
    return ui::StatusBarStyle::lightContent;
  }
};
}  // namespace

std::shared_ptr<ui::ViewController> SceneDelegate::makeFirstScreen() {
  return std::make_shared<PlaceholderViewController>();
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
}

void SceneDelegate::sceneDidBecomeActive(ui::Scene&) {
  platform::outside::AttributionReporter::shared().trackSubsessionStart();
}

void SceneDelegate::sceneWillResignActive(ui::Scene&) {
  platform::outside::AttributionReporter::shared().trackSubsessionEnd();
}

}  // namespace sentrova
