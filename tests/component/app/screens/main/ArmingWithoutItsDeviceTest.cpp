// The alarm screen on a machine that lacks the chosen mode's device (no accelerometer, no battery
// or charger, no camera): swiping the switch on shows an alert that names what is missing, no
// countdown comes up, nothing is armed and the switch goes back to its start, ready for the next
// swipe.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/AlertController.h"
#include "screens/main/MainViewController.h"
#include "screens/timer/TimerViewController.h"
#include "services/BatteryMonitor.h"
#include "services/Defaults.h"
#include "services/DetectionService.h"
#include "services/TipFlags.h"
#include "support/AppLaunch.h"
#include "support/Golden.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using Mode = SettingsViewModel::ActivatedByMode;

class ArmingWithoutItsDeviceTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    skipTips();
    device().accelerometer().setAvailable(false);
    device().battery().setAvailable(false);
    device().camera().setPresent(false);
  }
  void TearDown() override {
    DetectionService::shared().stop(
        {.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false}, "test end");
    settle(1);
    AppLaunchTest::TearDown();
  }

  // Drags the thumb from its start past the track's far end, as a finger would.
  void swipeOn(MainSwitchView& sw) {
    const ui::Point thumb = middle(sw.swipeView.get());
    const double far = sw.convert(sw.bounds(), nullptr).maxX() + 20;
    stage->finger(ui::TouchPhase::began, thumb);
    settle(0.02);
    for (double x = thumb.x + 30; x < far; x += 30) {
      stage->finger(ui::TouchPhase::moved, {x, thumb.y});
      settle(0.02);
    }
    stage->finger(ui::TouchPhase::moved, {far, thumb.y});
    settle(0.02);
    stage->finger(ui::TouchPhase::ended, {far, thumb.y});
  }
  // What is shown over the tab bar, if it is of type T.
  template <class T>
  std::shared_ptr<T> shown() const {
    for (auto c = window->rootViewController(); c; c = c->presentedViewControllerPtr())
      if (auto found = std::dynamic_pointer_cast<T>(c)) return found;
    return nullptr;
  }
};

TEST_F(ArmingWithoutItsDeviceTest, TheAlertNamesWhatIsMissingAndTheSwitchGoesBack) {
  struct Case {
    Mode mode;
    const char* message;
    const char* golden;
  };
  const Case cases[] = {
      {Mode::motionDetect,
       "This device has no motion sensor. Without a motion sensor, this mode will not function. "
       "Please choose another mode in the settings.",
       "main_no_motion_sensor_alert"},
      {Mode::chargingRemote,
       "This device has no battery or charger. Without a battery or charger, this mode will not "
       "function. Please choose another mode in the settings.",
       nullptr},
      {Mode::takeOutOfPocket,
       "This device has no camera. Without a camera, this mode will not function. Please choose "
       "another mode in the settings.",
       nullptr},
  };
  auto tabBar = toTabBar();
  ASSERT_TRUE(tabBar);
  auto screen = tabBar->router->mainVC.ptr();
  settle(0.5);
  auto& sw = screen->headerView().switchView();
  int popUps = 0;
  DetectionService::shared().setNeedShowTimerPopUp([&] { ++popUps; });

  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Defaults().setCodable(c.mode, Defaults::Key::activatedByMode);
    swipeOn(sw);
    settle(0.5);
    auto alert = shown<ui::AlertController>();
    ASSERT_TRUE(alert) << "the alert is up at once";
    EXPECT_EQ(alert->title(), "Attention!");
    EXPECT_EQ(alert->message(), c.message);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    EXPECT_EQ(popUps, 0) << "no countdown";
    EXPECT_FALSE(shown<TimerViewController>());
    EXPECT_FALSE(sw.isActivated) << "the switch is back at its start";
    EXPECT_EQ(sw.currentPosition, 0);
    EXPECT_FALSE(screen->headerView().selectedImageView->isHidden()) << "its picture is back";
    if (c.golden) {
      EXPECT_TRUE(matchesGolden(stage->bitmap(), c.golden));
    }

    alert->performAction(0);
    settle(4);  // past the time the arming would have taken
    EXPECT_FALSE(shown<ui::AlertController>());
    EXPECT_FALSE(DetectionService::shared().hasPendingArming());
    EXPECT_FALSE(DetectionService::shared().motionManager().isAccelerometerActive());
    EXPECT_FALSE(BatteryMonitor::shared().activateMotitoring);
    EXPECT_EQ(device().camera().accessRequests(), 0) << "no camera access asked for";
    EXPECT_TRUE(device().brightnessChanges().empty()) << "the screen is not darkened";
    EXPECT_FALSE(sw.stateIsChanging) << "the switch takes the next swipe";
    EXPECT_TRUE(sw.panGesture->isEnabled());
  }
}

}  // namespace
}  // namespace sentrova
