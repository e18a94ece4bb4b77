#pragma once
// The application's own scene on the headless stage, as the program starts it: the scene
// delegate's window with the splash screen first, without the start-up services (translations,
// configuration, reporters). `AppLaunchTest` raises both loading flags, so the splash leaves
// 1.5 s after it appears, for the onboarding on a first launch; `toTabBar()` launches as a later
// launch would and runs the virtual clock through that and the dissolve.

#include <memory>

#include "platform/host/Stage.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Window.h"
#include "screens/tabbar/TabBarViewController.h"
#include "support/SimulatedDeviceTest.h"

class AppLaunchTest : public SimulatedDeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Launches on `profile` (made the current one first).
  void launch(const platform::ui::DeviceProfile& profile = platform::ui::DeviceProfile::phone());
  // A later launch: stores the onboarding as shown, so that the splash opens the tab bar.
  static void skipOnboarding();
  // Launches after the onboarding and waits for the tab bar; null when the splash did not hand
  // over.
  std::shared_ptr<sentrova::TabBarViewController> toTabBar(
      const platform::ui::DeviceProfile& profile = platform::ui::DeviceProfile::phone());
  // Stores every first-run tip of the alarm screen as shown, so that none covers it.
  static void skipTips();
  // The window's root now, unwrapped from its container.
  std::shared_ptr<platform::ui::ViewController> rootScreen() const;

  // Runs the virtual clock, then lays out and draws.
  void settle(double seconds);
  // A finger down and up at a point in window points.
  void tap(platform::ui::Point point);
  // The middle of a view in window points.
  static platform::ui::Point middle(platform::ui::View& view);

  std::shared_ptr<platform::ui::Window> window;
  std::unique_ptr<platform::host::Stage> stage;
};
