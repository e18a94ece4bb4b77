/*
 * Embeds a navigation controller as the container's only child and walks the key window's
 * hierarchy to find the screen on top.
 */
#include "navigation/ContainerViewController.h"

#include "extensions/ViewControllerExtensions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace sentrova {

namespace ui = platform::ui;

ContainerViewController::ContainerViewController(
    std::shared_ptr<ui::ViewController> rootViewController,
    std::shared_ptr<ui::NavigationController> nc)
    : nc(std::move(nc)), rootViewController(std::move(rootViewController)) {}

void ContainerViewController::viewDidLoad() {
  // Embedding happens when the view loads, so `nc` must be set by then; the bar is hidden without
  // animation.
  embedChild(*this, nc, view());
  nc->setNavigationBarHidden(true, false);
}

ui::ViewController* ContainerViewController::childForStatusBarStyle() const {
  // The status bar follows the stack's visible screen; without `nc` there is no child to ask.
  return nc ? nc->visibleViewController() : nullptr;
}

ui::ViewController* topViewController() {
  ui::ViewController* vc = nullptr;
  for (const auto& scene : ui::Application::shared().connectedScenes()) {
    auto* windowScene = dynamic_cast<ui::WindowScene*>(scene.get());
    if (!windowScene) continue;
    // When several windows report being key, the last one visited wins.
    for (ui::Window* window : windowScene->windows())
      if (window->isKeyWindow()) vc = window->rootViewController().get();
  }
  while (vc) {
    while (vc->presentedViewController()) vc = vc->presentedViewController();
    if (auto* nav = dynamic_cast<ui::NavigationController*>(vc)) {
      vc = nav->topViewController();
      continue;
    }
    // A container ends the descent: a screen presented on its `nc` is returned as it is, without
    // following that screen's own presentations or stacks.
    if (auto* container = dynamic_cast<ContainerViewController*>(vc)) {
      if (!container->nc) return nullptr;
      if (auto* presented = container->nc->presentedViewController()) return presented;
      return container->nc->topViewController();
    }
    return vc;
  }
  return nullptr;
}

}  // namespace sentrova
