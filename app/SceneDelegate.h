#pragma once
// The delegate of the application's one window scene: makes the window with the first screen as
// its root (unwrapped), forces the light interface style and shows it; reports becoming active
// and resigning active to the attribution reporter as sub-session start and end.

#include <functional>
#include <memory>

#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace sentrova {

class SceneDelegate : public platform::ui::WindowSceneDelegate {
 public:
  void sceneWillConnect(platform::ui::Scene& scene, platform::ui::SceneSession& session,
                        const platform::ui::ConnectionOptions& options) override;
  void sceneDidBecomeActive(platform::ui::Scene& scene) override;
  void sceneWillResignActive(platform::ui::Scene& scene) override;

  // The window's first root: the splash screen, without a container.
  static std::shared_ptr<platform::ui::ViewController> makeFirstScreen();
};

}  // namespace sentrova
