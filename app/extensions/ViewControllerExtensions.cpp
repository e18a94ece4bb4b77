/*
 * Embeds child screens into a container view, and finds the first window, and its top safe-area
 * inset, by walking the connected scenes.
 */
#include "extensions/ViewControllerExtensions.h"

#include "platform/foundation/Check.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace sentrova {

namespace ui = platform::ui;

void embedChild(ui::ViewController& parent, const std::shared_ptr<ui::ViewController>& child,
                ui::View& container) {
  // A null child stops the program before anything is attached to the parent.
  SENTROVA_CHECK(child, "embedChild: no child screen");
  parent.addChild(child);
  auto view = child->viewPtr();
  view->setFrame(container.bounds());
  view->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                            ui::AutoresizingMask::flexibleHeight);
  container.addSubview(view);
  // Called last, once the child is added and its view is placed, completing the containment steps
  // begun by addChild.
  child->didMove(&parent);
}

ui::Window* firstWindow() {
  // Scenes that are not window scenes, and window scenes with no windows, are skipped.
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
