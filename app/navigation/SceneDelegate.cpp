#include "navigation/SceneDelegate.h"

#include "extensions/ColorExtensions.h"
#include "navigation/ScreenAlertPresenter.h"
#include "platform/outside/AttributionReporter.h"
#include "platform/ui/GradientLayer.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// Stands in for the splash screen until the application has one: a blue gradient.
class PlaceholderViewController : public ui::ViewController {
 public:
  void viewDidLoad() override {
    auto gradient = ui::GradientLayer::make();
    gradient->setColors({colorFromHex("5B9BFF"), colorFromHex("1A4FCC")});
    gradient->setFrame(view().bounds());
    view().layer().addSublayer(gradient);
    gradient_ = gradient;
  }
  void viewWillAppear(bool) override {
    if (gradient_) gradient_->setFrame(view().bounds());
  }
  ui::StatusBarStyle preferredStatusBarStyle() const override {
    return ui::StatusBarStyle::lightContent;
  }

 private:
  std::shared_ptr<ui::GradientLayer> gradient_;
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
