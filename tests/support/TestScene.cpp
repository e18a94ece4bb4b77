#include "support/TestScene.h"

#include "platform/ui/Application.h"
#include "platform/ui/WindowScene.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kConfiguration = "Test Scene";

class Screen : public ui::ViewController {
 public:
  explicit Screen(std::function<void(ui::ViewController&)> build) : build_(std::move(build)) {}
  void viewDidLoad() override {
    view().setBackgroundColor(ui::Color::white());
    if (build_) build_(*this);
  }

 private:
  std::function<void(ui::ViewController&)> build_;
};

class SceneDelegate : public ui::SceneDelegateProtocol {
 public:
  explicit SceneDelegate(std::shared_ptr<ui::ViewController> root) : root_(std::move(root)) {}
  void sceneWillConnect(ui::Scene& scene, ui::SceneSession&,
                        const ui::ConnectionOptions&) override {
    auto* windowScene = dynamic_cast<ui::WindowScene*>(&scene);
    if (!windowScene) return;
    window_ = std::make_shared<ui::Window>(
        std::static_pointer_cast<ui::WindowScene>(windowScene->shared_from_this()));
    // Shown first, so the screen's views find the application's window as they are built.
    window_->makeKeyAndVisible();
    window_->setRootViewController(root_);
  }

 private:
  std::shared_ptr<ui::ViewController> root_;
  std::shared_ptr<ui::Window> window_;
};

class AppDelegate : public ui::ApplicationDelegate {
 public:
  ui::SceneConfiguration configurationForConnecting(ui::Application&, ui::SceneSession& session,
                                                    const ui::ConnectionOptions&) override {
    return {kConfiguration, session.role()};
  }
};

}  // namespace

std::shared_ptr<ui::Window> launchTestScene(std::function<void(ui::ViewController&)> build) {
  return launchTestSceneWithRoot(std::make_shared<Screen>(std::move(build)));
}

std::shared_ptr<ui::Window> launchTestSceneWithRoot(std::shared_ptr<ui::ViewController> root) {
  auto& app = ui::Application::shared();
  app.reset();
  app.registerSceneConfiguration(kConfiguration,
                                 [root] { return std::make_shared<SceneDelegate>(root); });
  return app.launch(std::make_shared<AppDelegate>());
}

void TestSceneTest::TearDown() {
  ui::Application::shared().reset();
  SimulatedTest::TearDown();
}
