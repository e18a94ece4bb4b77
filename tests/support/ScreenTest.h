#pragma once
// A screen shown headless as the root of a test container (a container with its own navigation
// controller, as the root switch makes it), on the simulated device with its own data folder:
// touches in window points, the picture as the renderer draws it.
//
//   auto screen = show(makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>()));
//   tap(screen->privacyPolicyButton());

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "support/SimulatedDeviceTest.h"

// The application's window (the current profile's size, in a test scene) whose root is a test
// container around `screen`; also the root of a headless-host run. Reset the application after.
std::shared_ptr<platform::ui::Window> windowShowing(
    std::shared_ptr<platform::ui::ViewController> screen);

class ScreenTest : public SimulatedDeviceTest {
 protected:
  static void SetUpTestSuite() { platform::gfx::registerResourceFonts(); }
  void SetUp() override;
  void TearDown() override;

  // Shows the screen as the window's root (wrapped in a container) and lets it appear.
  template <class Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
    showRoot(screen);
    return screen;
  }
  void showRoot(std::shared_ptr<platform::ui::ViewController> screen);
  // Lets the virtual clock run, laying out frame by frame.
  void settle(double seconds = 1);

  platform::ui::Point centre(const platform::ui::View& view) const;
  void tap(const platform::ui::View& view);
  void tapAt(platform::ui::Point point);
  // A finger moved in steps of one frame.
  void drag(platform::ui::Point from, platform::ui::Point to, double seconds = 0.3);
  const platform::gfx::Bitmap& draw();

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<sentrova::ContainerViewController> container;
  std::unique_ptr<platform::ui::TouchDispatcher> touches;

 private:
  std::unique_ptr<platform::ui::Renderer> renderer_;
};
