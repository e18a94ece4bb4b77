#pragma once
// Launches the application with one window showing `root`, as the application's own scene
// delegate would; the window is shown before it gets its root, so the screen's views find the
// application's window as they are built. Used by the tests' scene and by the benchmarks of
// screens (header only: the benchmarks do not link the test support).

#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace rootscene {

inline constexpr const char* kConfiguration = "Root Scene";

class SceneDelegate : public platform::ui::SceneDelegateProtocol {
 public:
  explicit SceneDelegate(std::shared_ptr<platform::ui::ViewController> root)
      : root_(std::move(root)) {}
  void sceneWillConnect(platform::ui::Scene& scene, platform::ui::SceneSession&,
                        const platform::ui::ConnectionOptions&) override {
    auto* windowScene = dynamic_cast<platform::ui::WindowScene*>(&scene);
    if (!windowScene) return;
    window_ = std::make_shared<platform::ui::Window>(
        std::static_pointer_cast<platform::ui::WindowScene>(windowScene->shared_from_this()));
    window_->makeKeyAndVisible();
    window_->setRootViewController(root_);
  }

 private:
  std::shared_ptr<platform::ui::ViewController> root_;
  std::shared_ptr<platform::ui::Window> window_;
};

class AppDelegate : public platform::ui::ApplicationDelegate {
 public:
  platform::ui::SceneConfiguration configurationForConnecting(
      platform::ui::Application&, platform::ui::SceneSession& session,
      const platform::ui::ConnectionOptions&) override {
    return {kConfiguration, session.role()};
  }
};

}  // namespace rootscene

// Resets the application and launches it afresh with `root` as its one window's root.
inline std::shared_ptr<platform::ui::Window> launchWithRoot(
    std::shared_ptr<platform::ui::ViewController> root) {
  auto& app = platform::ui::Application::shared();
  app.reset();
  app.registerSceneConfiguration(rootscene::kConfiguration, [root] {
    return std::make_shared<rootscene::SceneDelegate>(root);
  });
  return app.launch(std::make_shared<rootscene::AppDelegate>());
}
