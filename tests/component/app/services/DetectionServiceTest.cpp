/*
 * Component tests of DetectionService, the alarm engine, on the simulated device. Each test stores
 * the mode, sensitivity or sound through Defaults, arms or triggers the service, drives the
 * accelerometer, battery or camera, and advances simulated time. It then checks activation,
 * history dates, played sounds, log lines and the stopped closures. Three modes are covered:
 * motion fires when a sample moves far enough from the first one, charging fires on an unplug
 * while armed, and pocket fires on a bright camera frame after an alert and a 3-second arming. A
 * trigger records a date, posts history_was_updated and loops the chosen sound until a stop or a
 * 999-second countdown.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineTest.h"
#include "platform/device/Brightness.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "services/BaseCounter.h"
#include "services/DetectionService.h"

namespace sentrova::testing {

using platform::foundation::DispatchQueue;
using platform::foundation::NotificationCenter;

class DetectionServiceTest : public EngineTest {
 protected:
  // Arms motion detection with the device at rest, lying flat.
  void armMotion() {
    setMode(Mode::motionDetect);
    // Lying flat at rest, the sensor reads -1 g on z; this first sample becomes the baseline.
    device().accelerometer().feed(0, 0, -1);
    arm();
    Simulation::advance(0.1);  // first sample: the resting position
    // The baseline must exist, otherwise later moves have nothing to be compared with.
    ASSERT_TRUE(service->accelerationZLast());
  }
  // Moves the device by `delta` g on one axis and samples it.
  void move(int axis, double delta) {
    // Each call starts from the resting reading, so it sets an offset from rest rather than a step
    // from the previous sample.
    double v[3] = {0, 0, -1};
    v[axis] += delta;
    device().accelerometer().feed(v[0], v[1], v[2]);
    Simulation::advance(0.1);
  }
};

// A stored value out of range counts as the nearest end of 0...1, and one that is not a number
// as absent: at 5 the device at rest stays quiet.
TEST_F(DetectionServiceTest, MotionThresholdFollowsSensitivity) {
  // At the two ends of the range, full sensitivity needs 0.3 g and none needs 0.6 g.
  EXPECT_EQ(DetectionService::motionThreshold(1.0f), 0.3);
  EXPECT_EQ(DetectionService::motionThreshold(0.0f), 0.6);

  struct Case {
    // nullopt removes the stored key so the default applies; the table shows that the default
    // fires between 0.39 and 0.40 g.
    std::optional<float> sensitivity;
    double delta;
    bool fires;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each pair sits just either side of a threshold: 5 behaves like 1 (0.3 g), -5 like 0 (0.6 g),
  // and NaN gives the same 0.39/0.40 split as no stored value.
  const Case cases[] = {{std::nullopt, 0.39, false},
                        {std::nullopt, 0.40, true},
                        {1.0f, 0.29, false},
                        {1.0f, 0.31, true},
                        {0.0f, 0.59, false},
                        {0.0f, 0.61, true},
                        {5.0f, 0.0, false},
                        {5.0f, 0.29, false},
                        {5.0f, 0.31, true},
                        {-5.0f, 0.59, false},
                        {-5.0f, 0.61, true},
                        {nan, 0.39, false},
                        {nan, 0.40, true}};
  for (const auto& c : cases) {
    // Every case runs on all three axes and re-arms each time, so each axis gets a fresh baseline.
    for (int axis = 0; axis < 3; ++axis) {
      if (c.sensitivity) {
        setSensitivity(*c.sensitivity);
      } else {
        platform::foundation::UserDefaults::standard().removeObject("sensitivity");
      }
      armMotion();
      // The offset is negative here, while other tests move positively and also fire, so a change
      // in either direction counts.
      move(axis, -c.delta);
      EXPECT_EQ(service->isActivated.load(), c.fires)
          << "sensitivity " << c.sensitivity.value_or(-1) << " delta " << c.delta << " axis "
          << axis;
      // Stops without notifying and resets activation, so the next case starts disarmed.
      service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                    "case");
    }
  }
}

TEST_F(DetectionServiceTest, BaselineIsTheFirstSampleAndNeverMoves) {
  armMotion();
  // Creeping by 0.2 g a step: each step is under the threshold, the sum is not.
  move(2, 0.2);
  // 0.2 g from the baseline stays under the default threshold.
  EXPECT_FALSE(service->isActivated);
  device().accelerometer().feedNothing();
  Simulation::advance(0.1);  // a sample without data is ignored
  // z becomes -0.59. That is only 0.21 g from the previous sample but 0.41 g from the first one,
  // so firing proves the baseline is the first sample.
  move(2, 0.41);
  EXPECT_TRUE(service->isActivated);
}

TEST_F(DetectionServiceTest, ArmingWaitsThreeSecondsBesideTheCountdown) {
  setMode(Mode::motionDetect);
  int popUps = 0;
  bool popUpOnMain = false;
  service->setNeedShowTimerPopUp([&] {
    ++popUps;
    popUpOnMain = DispatchQueue::main().isCurrent();
  });
  // Started from the main queue so the check can confirm that the pop-up closure runs there.
  DispatchQueue::main().async([&] { service->start(); });
  Simulation::runUntilIdle();
  EXPECT_EQ(popUps, 1);
  EXPECT_TRUE(popUpOnMain);
  // At 2.99 s the accelerometer is still off and at 3.01 s it is on, which brackets a 3-second
  // arming delay.
  Simulation::advance(2.99);
  EXPECT_FALSE(service->motionManager().isAccelerometerActive());
  Simulation::advance(0.02);
  EXPECT_TRUE(service->motionManager().isAccelerometerActive());
}

TEST_F(DetectionServiceTest, StopDuringArmingPreventsIt) {
  setMode(Mode::motionDetect);
  service->start();
  Simulation::advance(1.5);
  // Stopped halfway through the arming delay: the pending arming must be cancelled, so a large
  // reading later does nothing.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "main stateActivationStatusChanged");
  Simulation::advance(5);
  EXPECT_FALSE(service->motionManager().isAccelerometerActive());
  EXPECT_FALSE(service->hasPendingArming());
  device().accelerometer().feed(1, 1, 1);
  Simulation::advance(1);
  EXPECT_FALSE(service->isActivated);
}

TEST_F(DetectionServiceTest, TriggerRecordsOneDateAndOneNotificationOnMain) {
  int notifications = 0;
  bool onMain = false;
  // The observer checks that the history is already saved when each notification arrives, one date
  // per notification.
  auto token = NotificationCenter::defaultCenter().addObserver(
      "history_was_updated", [&](const platform::foundation::Notification&) {
        ++notifications;
        onMain = DispatchQueue::main().isCurrent();
        EXPECT_EQ(historyCount(), static_cast<std::size_t>(notifications));
      });
  armMotion();
  move(0, 1.0);
  Simulation::runUntilIdle();
  EXPECT_EQ(historyCount(), 1u);
  EXPECT_EQ(notifications, 1);
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(service->motionManager().isAccelerometerActive()) << "detectors halted";
  // The find screen's trigger while active: another date, another notification.
  service->trigger();
  Simulation::runUntilIdle();
  EXPECT_EQ(historyCount(), 2u);
  EXPECT_EQ(notifications, 2);
  // The observer captures locals by reference, so it has to be removed before they go out of
  // scope.
  NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DetectionServiceTest, AlarmSoundRepeatsUntilStopAndStopsAtOnce) {
  setSound(Sound::whistle);
  service->trigger();
  Simulation::runUntilIdle();
  auto played = device().audio().played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].file, "Whistle.mp3");
  // 20 extra loops means 21 plays per round, at full volume.
  EXPECT_EQ(played[0].numberOfLoops, 20);
  EXPECT_EQ(played[0].volume, 1.0f);
  // One round is 21 plays; going just past it shows the service starts the sound again once the
  // round ends.
  const double looped = played[0].duration * 21;
  Simulation::advance(looped + 0.01);
  played = device().audio().played();
  ASSERT_EQ(played.size(), 2u) << "played again when the 21 plays ended";
  EXPECT_TRUE(played[0].endedAt);
  EXPECT_EQ(played[1].file, "Whistle.mp3");

  // The stop must silence the sound at once and prevent any replay; only the first round's natural
  // end logged the finish line.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "main stateActivationStatusChanged");
  EXPECT_TRUE(device().audio().playing().empty());
  Simulation::advance(looped * 2);
  EXPECT_EQ(device().audio().played().size(), 2u) << "no replay after a stop";
  EXPECT_EQ(countLines("Audio finished playing"), 1);
}

TEST_F(DetectionServiceTest, NoStoredSoundPlaysDogBarking) {
  // Fresh defaults hold no sound, so the fallback is used, and the play is recorded at once
  // without advancing time.
  service->trigger();
  ASSERT_EQ(device().audio().played().size(), 1u);
  EXPECT_EQ(device().audio().played()[0].file, "Dog_Barking.mp3");
}

TEST_F(DetectionServiceTest, AlarmStopsItself999SecondsAfterTheTrigger) {
  int stoppedCalls = 0;
  // The stopped closure is keyed by this fixture and counts each notifying stop.
  service->setStopped(this, [&] { ++stoppedCalls; });
  service->trigger();
  // 998.9 s is just before the 999 s end. The logs are cleared next so that only the end's lines
  // are searched.
  Simulation::advance(998.9);
  EXPECT_TRUE(service->isActivated);
  EXPECT_EQ(stoppedCalls, 0);
  logs->clear();
  Simulation::advance(0.2);
  EXPECT_FALSE(service->isActivated);
  EXPECT_EQ(stoppedCalls, 2) << "completed and stopped both reach stop";
  const auto lines = logs->lines();
  const auto complete = std::find(lines.begin(), lines.end(),
                                  "Stopping DetectionService from source: couner?.complete");
  const auto stopped = std::find(lines.begin(), lines.end(),
                                 "Stopping DetectionService from source: couner?.stopped");
  ASSERT_NE(complete, lines.end());
  ASSERT_NE(stopped, lines.end());
  // The complete path must log before the stopped path.
  EXPECT_LT(complete, stopped);
  EXPECT_TRUE(device().audio().playing().empty());
  // No countdown remains once it has ended.
  EXPECT_FALSE(service->couner());
}

TEST_F(DetectionServiceTest, SecondTriggerRestartsTheCountdownInsteadOfAddingOne) {
  service->trigger();
  Simulation::advance(500);
  // A second trigger at 500 s moves the end to 1499 s; the checks at 1100 s and 1500 s sit either
  // side of it.
  service->trigger();
  Simulation::advance(600);  // past the first countdown's end (999 s)
  EXPECT_TRUE(service->isActivated) << "the first countdown was cancelled";
  Simulation::advance(400);  // past 500 + 999
  EXPECT_FALSE(service->isActivated);
}

TEST_F(DetectionServiceTest, FirstCountdownCannotStopAReArmedAlarm) {
  service->trigger();
  Simulation::advance(100);
  service->trigger();  // active: a second countdown
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "main stateActivationStatusChanged");
  armMotion();
  move(0, 1.0);  // the re-armed alarm fires at about 104 s
  // About 1093 s now, which is past the first trigger's 999 s end but before the re-armed alarm's
  // own end near 1102 s.
  Simulation::advance(990);
  EXPECT_TRUE(service->isActivated) << "an old countdown ended the new alarm";
}

TEST_F(DetectionServiceTest, DelayedTorchOffTurnsTheTorchOffTwice) {
  // The simulated device has no torch: every torch-off says so.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "tab bar changed");
  // The first torch-off happens immediately, and the second comes between 1.9 and 2.1 s later.
  EXPECT_EQ(countLines("Torch is not available"), 1);
  Simulation::advance(1.9);
  EXPECT_EQ(countLines("Torch is not available"), 1);
  Simulation::advance(0.2);
  EXPECT_EQ(countLines("Torch is not available"), 2);
  // Without delayedTorchOff only the immediate torch-off happens, so three seconds later the count
  // has risen by one, not two.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false},
                "go to find");
  Simulation::advance(3);
  EXPECT_EQ(countLines("Torch is not available"), 3);
}

TEST_F(DetectionServiceTest, EveryRegisteredHeaderHearsANotifyingStopOnMainLater) {
  std::vector<std::string> calls;
  int mainHeader = 0;
  int findHeader = 0;
  // Closures are keyed by an address, one per key, and are expected to run in registration order.
  service->setStopped(&mainHeader, [&] {
    calls.push_back(DispatchQueue::main().isCurrent() ? "main" : "main off-queue");
  });
  service->setStopped(&findHeader, [&] { calls.push_back("find (old)"); });
  service->setStopped(&findHeader, [&] { calls.push_back("find"); });  // replaces its own
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "tab bar changed");
  EXPECT_TRUE(calls.empty()) << "asynchronous";
  Simulation::runUntilIdle();
  EXPECT_EQ(calls, (std::vector<std::string>{"main", "find"}));

  calls.clear();
  service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                "start");
  Simulation::runUntilIdle();
  EXPECT_TRUE(calls.empty()) << "a stop without notification tells nobody";

  // An empty closure unregisters the find header, so only main is told.
  service->setStopped(&findHeader, {});
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false},
                "go to find");
  Simulation::runUntilIdle();
  EXPECT_EQ(calls, (std::vector<std::string>{"main"}));
  // Unregistered so that no closure keyed by a local address survives the test.
  service->setStopped(&mainHeader, {});
}

TEST_F(DetectionServiceTest, StopLogsItsSourceAndIsSafeWhenIdle) {
  // Stopping a service that was never started must still log its source and leave it inactive.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "MainTableViewCellDelegate playTapped");
  Simulation::advance(3);
  EXPECT_EQ(
      countLines("Stopping DetectionService from source: MainTableViewCellDelegate playTapped"), 1);
  EXPECT_FALSE(service->isActivated);
}

TEST_F(DetectionServiceTest, MotionWithoutAccelerometerStopsAndPutsTheSwitchBack) {
  // With no accelerometer, arming logs the reason, stops with the source "motion unavailable" and
  // calls the stopped closure once.
  device().accelerometer().setAvailable(false);
  setMode(Mode::motionDetect);
  int stoppedCalls = 0;
  service->setStopped(this, [&] { ++stoppedCalls; });
  arm();
  Simulation::runUntilIdle();
  EXPECT_EQ(countLines("Motion detection cannot run: no accelerometer"), 1);
  EXPECT_EQ(countLines("Stopping DetectionService from source: motion unavailable"), 1);
  EXPECT_EQ(stoppedCalls, 1);
}

// MARK: charging

TEST_F(DetectionServiceTest, UnplugWhileArmedTriggersOnMain) {
  setMode(Mode::chargingRemote);
  // The device is charging before arming, so only a later unplug counts.
  device().battery().set(platform::device::BatteryState::charging);
  Simulation::runUntilIdle();
  arm();
  EXPECT_FALSE(service->isActivated);
  // The battery monitor logs the unplug, and the alarm adds one history date.
  device().battery().set(platform::device::BatteryState::unplugged);
  Simulation::runUntilIdle();
  EXPECT_TRUE(service->isActivated);
  EXPECT_EQ(countLines("Device is unplugged"), 1);
  EXPECT_EQ(historyCount(), 1u);
}

TEST_F(DetectionServiceTest, ArmingWhileUnpluggedDoesNotFire) {
  setMode(Mode::chargingRemote);
  // Already unplugged when armed: the arming alone does not fire, and a later charge only logs.
  device().battery().set(platform::device::BatteryState::unplugged);
  Simulation::runUntilIdle();
  arm();
  Simulation::advance(10);
  EXPECT_FALSE(service->isActivated);
  device().battery().set(platform::device::BatteryState::charging);
  Simulation::runUntilIdle();
  EXPECT_EQ(countLines("Device is charging"), 1);
  EXPECT_FALSE(service->isActivated);
}

TEST_F(DetectionServiceTest, ModeChangedWhileArmedStopsChargingAndPocketTriggers) {
  setMode(Mode::chargingRemote);
  arm();
  // Changing the stored mode while armed is expected to end the charging watch, so the unplug
  // below does not fire.
  setMode(Mode::motionDetect);
  device().battery().set(platform::device::BatteryState::unplugged);
  Simulation::runUntilIdle();
  EXPECT_FALSE(service->isActivated);

  // The pocket mode is armed (OK tapped, 3.1 s waited) and the mode then changes again, so a white
  // frame must not fire either.
  setMode(Mode::takeOutOfPocket);
  service->start();
  Simulation::runUntilIdle();
  presenter->tapOK();
  Simulation::advance(3.1);
  setMode(Mode::chargingRemote);
  device().camera().feed(platform::media::SimulatedCamera::uniformFrame(8, 8, 255, 255, 255));
  Simulation::runUntilIdle();
  EXPECT_FALSE(service->isActivated);
}

TEST_F(DetectionServiceTest, ChargingWithoutBatteryOrChargerStops) {
  // No battery: arming stops at once and leaves the battery monitor's flag off.
  device().battery().setAvailable(false);
  setMode(Mode::chargingRemote);
  int stoppedCalls = 0;
  service->setStopped(this, [&] { ++stoppedCalls; });
  arm();
  Simulation::runUntilIdle();
  EXPECT_EQ(countLines("Charging detection cannot run: no battery or charger"), 1);
  EXPECT_EQ(countLines("Stopping DetectionService from source: charging unavailable"), 1);
  EXPECT_EQ(stoppedCalls, 1);
  EXPECT_FALSE(BatteryMonitor::shared().activateMotitoring);
}

// A device that goes away during the countdown (unplugged, a driver unloaded): the arming finds
// it missing and stops, so the switch goes back.
TEST_F(DetectionServiceTest, ADeviceGoneDuringTheCountdownStopsTheArming) {
  struct Case {
    Mode mode;
    const char* line;
    const char* source;
  };
  const Case cases[] = {
      {Mode::motionDetect, "Motion detection cannot run: no accelerometer",
       "Stopping DetectionService from source: motion unavailable"},
      {Mode::chargingRemote, "Charging detection cannot run: no battery or charger",
       "Stopping DetectionService from source: charging unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    setMode(c.mode);
    int stoppedCalls = 0;
    int popUps = 0;
    service->setStopped(this, [&] { ++stoppedCalls; });
    service->setNeedShowTimerPopUp([&] { ++popUps; });
    // Only started, not armed: the devices are removed 1 s into the countdown, after the pop-up.
    service->start();
    Simulation::advance(1);
    EXPECT_EQ(popUps, 1);
    // Both devices go away, so whichever mode runs finds its own device missing.
    device().accelerometer().setAvailable(false);
    device().battery().setAvailable(false);
    // From 1 s, waiting kArmingDelay more reaches past the arming point.
    Simulation::advance(DetectionService::kArmingDelay);
    Simulation::runUntilIdle();
    EXPECT_EQ(countLines(c.line), 1);
    EXPECT_EQ(countLines(c.source), 1);
    EXPECT_EQ(stoppedCalls, 1);
    EXPECT_TRUE(presenter->alerts.empty()) << "the alert comes only before the countdown";
    EXPECT_FALSE(service->motionManager().isAccelerometerActive());
    EXPECT_FALSE(BatteryMonitor::shared().activateMotitoring);
    // Devices are restored and closures cleared so the next case starts clean.
    device().accelerometer().setAvailable(true);
    device().battery().setAvailable(true);
    service->setStopped(this, {});
    service->setNeedShowTimerPopUp({});
  }
}

// MARK: pocket

TEST_F(DetectionServiceTest, PocketAlertThenArmingThenLightTriggers) {
  setMode(Mode::takeOutOfPocket);
  int popUps = 0;
  service->setNeedShowTimerPopUp([&] { ++popUps; });
  service->start();
  Simulation::runUntilIdle();
  // Starting shows exactly one alert, and nothing else happens until OK is tapped.
  ASSERT_EQ(presenter->alerts.size(), 1u);
  const auto& alert = presenter->alerts[0];
  EXPECT_EQ(alert.title, "Attention!");
  EXPECT_EQ(alert.message,
            "After pressing the OK button, you will have 3 seconds to put the device in your "
            "pocket. Do not turn off the screen, otherwise the function will not work. The "
            "screen brightness level will be reduced automatically");
  ASSERT_EQ(alert.actions.size(), 1u);
  EXPECT_EQ(alert.actions[0].title, "OK");
  EXPECT_EQ(popUps, 0) << "nothing happens until OK";
  Simulation::advance(10);
  EXPECT_EQ(device().camera().running(), 0);

  // OK shows the timer pop-up; after 3.1 s the camera runs and brightness is 0.
  presenter->tapOK();
  EXPECT_EQ(popUps, 1);
  Simulation::advance(3.1);
  EXPECT_EQ(device().camera().running(), 1);
  ASSERT_FALSE(device().brightnessChanges().empty());
  EXPECT_EQ(device().brightnessChanges().back().value, 0.0);

  // A uniform dark frame (20) does not fire; a bright one (250) does, which stops the camera and
  // sets brightness back to 1.
  device().camera().feed(platform::media::SimulatedCamera::uniformFrame(8, 8, 20, 20, 20));
  Simulation::advance(0.05);
  EXPECT_FALSE(service->isActivated);
  device().camera().feed(platform::media::SimulatedCamera::uniformFrame(8, 8, 250, 250, 250));
  Simulation::runUntilIdle();
  EXPECT_TRUE(service->isActivated);
  EXPECT_EQ(device().camera().running(), 0);
  EXPECT_EQ(device().brightnessChanges().back().value, 1.0) << "full brightness after the stop";
  EXPECT_EQ(historyCount(), 1u);
}

TEST_F(DetectionServiceTest, PocketAccessAskedWhenUndeterminedThenAlertWithAnswer) {
  setMode(Mode::takeOutOfPocket);
  // Undetermined access is asked for once; with a yes, the usual alert follows.
  device().camera().setAuthorizationStatus(platform::media::AuthorizationStatus::notDetermined);
  device().camera().setAccessAnswer(true);
  service->start();
  Simulation::runUntilIdle();
  EXPECT_EQ(device().camera().accessRequests(), 1);
  ASSERT_EQ(presenter->alerts.size(), 1u);
  EXPECT_NE(presenter->alerts[0].message.find("After pressing the OK button"), std::string::npos);
}

TEST_F(DetectionServiceTest, PocketWithoutAccessOpensSettingsAndPutsTheSwitchBack) {
  setMode(Mode::takeOutOfPocket);
  // Denied access brings a different alert, a log line and a stop; its OK opens settings and
  // nothing arms.
  device().camera().setAuthorizationStatus(platform::media::AuthorizationStatus::denied);
  int stoppedCalls = 0;
  service->setStopped(this, [&] { ++stoppedCalls; });
  int popUps = 0;
  service->setNeedShowTimerPopUp([&] { ++popUps; });
  service->start();
  Simulation::runUntilIdle();
  ASSERT_EQ(presenter->alerts.size(), 1u);
  EXPECT_EQ(presenter->alerts[0].message,
            "You have blocked access to the camera. Without camera access, this mode will not "
            "function. Please go to the settings and grant access.");
  EXPECT_EQ(countLines("Pocket detection cannot run: no camera access"), 1);
  EXPECT_EQ(stoppedCalls, 1);
  presenter->tapOK();
  EXPECT_EQ(presenter->settingsOpened, 1);
  Simulation::advance(5);
  EXPECT_EQ(popUps, 0);
  EXPECT_EQ(device().camera().opened(), 0);
}

TEST_F(DetectionServiceTest, PocketWithoutTopScreenShowsNothingAndStops) {
  setMode(Mode::takeOutOfPocket);
  // present returns false, so the service logs, stops with "pocket alert not shown" and opens no
  // camera.
  presenter->hasTopScreen = false;
  int stoppedCalls = 0;
  service->setStopped(this, [&] { ++stoppedCalls; });
  service->start();
  Simulation::advance(5);
  EXPECT_EQ(countLines("Pocket detection cannot run: no screen to show the alert on"), 1);
  EXPECT_EQ(countLines("Stopping DetectionService from source: pocket alert not shown"), 1);
  EXPECT_EQ(stoppedCalls, 1);
  EXPECT_EQ(device().camera().opened(), 0);
}

TEST_F(DetectionServiceTest, PocketAlertAnsweredAfterAStopArmsNothing) {
  setMode(Mode::takeOutOfPocket);
  service->start();
  Simulation::runUntilIdle();
  // Stopped while the alert is still up, so tapping OK afterwards must arm nothing.
  service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "main stateActivationStatusChanged");
  presenter->tapOK();
  Simulation::advance(5);
  EXPECT_EQ(device().camera().opened(), 0);
}

TEST_F(DetectionServiceTest, PocketWithoutCameraStops) {
  setMode(Mode::takeOutOfPocket);
  int stoppedCalls = 0;
  service->setStopped(this, [&] { ++stoppedCalls; });
  service->start();
  Simulation::runUntilIdle();
  // The camera is removed before OK; at arming the service logs, stops and puts brightness back to
  // 1.
  device().camera().setPresent(false);
  presenter->tapOK();
  Simulation::advance(3.1);
  Simulation::runUntilIdle();
  EXPECT_EQ(countLines("Pocket detection cannot run: no camera"), 1);
  EXPECT_EQ(countLines("Stopping DetectionService from source: pocket camera unavailable"), 1);
  EXPECT_EQ(stoppedCalls, 1);
  EXPECT_EQ(device().brightnessChanges().back().value, 1.0);
}

}  // namespace sentrova::testing
