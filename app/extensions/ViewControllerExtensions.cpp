#include "extensions/ViewControllerExtensions.h"

#include "navigation/ContainerViewController.h"
#include "platform/foundation/Check.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace sentrova {

namespace ui = platform::ui;

void embedChild(ui::ViewController& parent, const std::shared_ptr<ui::ViewController>& child,
                ui::View& container) {
  SENTROVA_CHECK(child, "embedChild: no child screen");
  parent.addChild(child);
  auto view = child->viewPtr();
  view->setFrame(container.bounds());
  view->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                            ui::AutoresizingMask::flexibleHeight);
  container.addSubview(view);
  child->didMove(&parent);
}

ui::ViewController* topViewController() {
  ui::ViewController* vc = nullptr;
  for (const auto& scene : ui::Application::shared().connectedScenes()) {
    auto* windowScene = dynamic_cast<ui::WindowScene*>(scene.get());
    if (!windowScene) continue;
    for (ui::Window* window : windowScene->windows())
      if (window->isKeyWindow()) vc = window->rootViewController().get();
  }
  while (vc) {
    while (vc->presentedViewController()) vc = vc->presentedViewController();
    if (auto* nav = dynamic_cast<ui::NavigationController*>(vc)) {
      vc = nav->topViewController();
      continue;
    }
    if (auto* container = dynamic_cast<ContainerViewController*>(vc)) {
      if (!container->nc) return nullptr;
      if (auto* presented = container->nc->presentedViewController()) return presented;
      return container->nc->topViewController();
    }
    return vc;
  }
  return nullptr;
}

ui::Window* firstWindow() {
  for (const auto& scene : ui::Application::shared().connectedScenes())
    if (auto* windowScene = dynamic_cast<ui::WindowScene*>(scene.get()))
      if (auto windows = windowScene->windows(); !windows.empty()) return windows.front();
  return nullptr;
}

double firstWindowSafeAreaTop(std::string_view who) {
  ui::Window* window = firstWindow();
  SENTROVA_CHECK(window, std::string(who) + ": laid out before the application has a window");
  return window->safeAreaInsets().top;
}

}  // namespace sentrova
