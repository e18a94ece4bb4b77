#pragma once
// A scene for tests of screens and controls: launches the application with one window (the
// current device profile's size) whose root screen is built by `build`, as the application's own
// scene delegate would. Reset the application afterwards (`platform::ui::Application::shared()
// .reset()`, done by TestSceneTest).

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/DataDirTest.h"

std::shared_ptr<platform::ui::Window> launchTestScene(
    std::function<void(platform::ui::ViewController& screen)> build);
// The same with `root` as the window's root.
std::shared_ptr<platform::ui::Window> launchTestSceneWithRoot(
    std::shared_ptr<platform::ui::ViewController> root);

// A simulated test that resets the application when it ends.
class TestSceneTest : public SimulatedTest {
 protected:
  void TearDown() override;
};
