/*
 * Wraps a build callback in a white-backed root screen and launches it through launchWithRoot;
 * TestSceneTest resets the shared application before the simulated test's own teardown.
 */
#include "support/TestScene.h"

#include "platform/ui/Application.h"
#include "support/RootScene.h"

namespace ui = platform::ui;

namespace {

class Screen : public ui::ViewController {
 public:
  explicit Screen(std::function<void(ui::ViewController&)> build) : build_(std::move(build)) {}
  void viewDidLoad() override {
    view().setBackgroundColor(ui::Color::white());
    // Runs after the background is set, so the callback may change it; an empty callback leaves a
    // plain white screen.
    if (build_) build_(*this);
  }

 private:
  std::function<void(ui::ViewController&)> build_;
};

}  // namespace

std::shared_ptr<ui::Window> launchTestScene(std::function<void(ui::ViewController&)> build) {
  return launchTestSceneWithRoot(std::make_shared<Screen>(std::move(build)));
}

std::shared_ptr<ui::Window> launchTestSceneWithRoot(std::shared_ptr<ui::ViewController> root) {
  return launchWithRoot(std::move(root));
}

void TestSceneTest::TearDown() {
  ui::Application::shared().reset();
  SimulatedTest::TearDown();
}
