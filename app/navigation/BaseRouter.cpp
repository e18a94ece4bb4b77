#include "navigation/BaseRouter.h"

#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "navigation/SceneDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// The window of the application's scene delegate on the first connected scene, or null.
std::shared_ptr<ui::Window> sceneWindow() {
  const auto& scenes = ui::Application::shared().connectedScenes();
  if (scenes.empty()) return nullptr;
  auto* windowScene = dynamic_cast<ui::WindowScene*>(scenes.front().get());
  if (!windowScene) return nullptr;
  auto* delegate = dynamic_cast<SceneDelegate*>(windowScene->delegate.get());
  return delegate ? delegate->window : nullptr;
}
}  // namespace

void BaseRouter::setRoot(std::shared_ptr<ui::ViewController> screen, bool animated) {
  auto nc = std::make_shared<PresentableNavigationController>(screen);
  auto container = std::make_shared<ContainerViewController>(screen, nc);
  auto window = sceneWindow();
  if (!window) return;
  if (!animated) {
    window->setRootViewController(container);
    return;
  }
  ui::AnimationOptions options;
  options.transitionCrossDissolve = true;
  ui::View::transition(*window, kRootDissolveDuration, options, [container] {
    if (auto current = sceneWindow()) current->setRootViewController(container);
  });
}

}  // namespace sentrova
