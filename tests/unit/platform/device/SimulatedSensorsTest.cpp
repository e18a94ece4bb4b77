// The device layer on the simulated device: sampling rates, frame limits, brightness, battery
// notifications and background tasks, on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/Accelerometer.h"
#include "platform/device/BackgroundTask.h"
#include "platform/device/Battery.h"
#include "platform/device/Brightness.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/SimulatedDeviceHooks.h"
#include "platform/media/AudioSession.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "support/SimulatedDeviceTest.h"

using namespace platform;
using foundation::DispatchQueue;
using foundation::Simulation;

class SimulatedSensorsTest : public SimulatedDeviceTest {};

TEST_F(SimulatedSensorsTest, AccelerometerSamplesAtItsIntervalOnTheGivenQueue) {
  auto queue = DispatchQueue::makeSerial("samples");
  device::Accelerometer accelerometer;
  // A sample every 0.1 s of virtual time.
  accelerometer.setAccelerometerUpdateInterval(0.1);
  std::vector<double> zs;
  int offQueue = 0;
  accelerometer.startAccelerometerUpdates(*queue, [&](const auto& data) {
    // Counts deliveries that do not arrive on the queue given to start; the test expects none.
    if (!queue->isCurrent()) ++offQueue;
    // 99 marks a delivery that carried no data.
    zs.push_back(data ? data->acceleration.z : 99.0);
  });
  device().accelerometer().feed(0, 0, -1);
  // Samples fall at 0.1, 0.2 and 0.3 s, giving three readings of -1.
  Simulation::advance(0.35);
  device().accelerometer().feedNothing();
  // By 0.45 s one more sample falls at 0.4, after feedNothing, so it has no data and records 99.
  Simulation::advance(0.1);
  accelerometer.stopAccelerometerUpdates();
  // After stop, a full second passes without a single delivery, so zs keeps exactly four entries.
  Simulation::advance(1.0);
  EXPECT_EQ(zs, (std::vector<double>{-1, -1, -1, 99.0}));
  EXPECT_EQ(offQueue, 0);
}

TEST_F(SimulatedSensorsTest, UnavailableAccelerometerStartsNothing) {
  // Made unavailable before the facade is built.
  device().accelerometer().setAvailable(false);
  device::Accelerometer accelerometer;
  EXPECT_FALSE(accelerometer.isAccelerometerAvailable());
  int samples = 0;
  // Starting an unavailable accelerometer delivers nothing and leaves it inactive.
  accelerometer.startAccelerometerUpdates(DispatchQueue::main(), [&](const auto&) { ++samples; });
  Simulation::advance(1.0);
  EXPECT_EQ(samples, 0);
  EXPECT_FALSE(accelerometer.isAccelerometerActive());
}

TEST_F(SimulatedSensorsTest, CaptureDeliversAtMostThirtyFramesASecondAndNoneAfterStop) {
  auto queue = DispatchQueue::makeSerial("frames");
  auto session = media::CaptureSession::make();
  const auto added = session->addInput(media::Camera::defaultDevice());
  ASSERT_TRUE(added) << added.error();
  int frames = 0;
  session->setFrameHandler(*queue, [&](const media::VideoFrame& f) {
    EXPECT_TRUE(queue->isCurrent());
    EXPECT_EQ(f.width, 4);
    ++frames;
  });
  session->startRunning();
  // Fed at 60 a second for one second: half are dropped.
  for (int i = 0; i < 60; ++i) {
    // The frame's first argument, 4, is the width that the handler checks.
    device().camera().feed(media::SimulatedCamera::uniformFrame(4, 2, 10, 10, 10));
    Simulation::advance(1.0 / 60);
  }
  // Sixty frames at 1/60 s apart over one second, and only 30 reach the handler: the rate is held
  // to thirty a second.
  EXPECT_EQ(frames, 30);
  // A frame fed but not yet handled when the session stops never reaches the handler.
  Simulation::advance(1.0);
  device().camera().feed(media::SimulatedCamera::uniformFrame(4, 2, 10, 10, 10));
  // Stopped with no time advanced, so the frame just fed is still pending.
  session->stopRunning();
  Simulation::advance(1.0);
  EXPECT_EQ(frames, 30);
  // After stop the simulated camera counts nothing running.
  EXPECT_EQ(device().camera().running(), 0);
}

TEST_F(SimulatedSensorsTest, CameraThatCannotBeOpenedGivesNoInput) {
  // The camera is present but cannot be opened, so addInput fails with a non-empty error.
  device().camera().setOpenable(false);
  auto session = media::CaptureSession::make();
  const auto added = session->addInput(media::Camera::defaultDevice());
  ASSERT_FALSE(added);
  EXPECT_FALSE(added.error().empty());
  // Without an input, starting leaves the session stopped.
  session->startRunning();
  EXPECT_FALSE(session->isRunning());

  // A camera that is not present gives no default device at all.
  device().camera().setPresent(false);
  EXPECT_EQ(media::Camera::defaultDevice(), nullptr);
}

TEST_F(SimulatedSensorsTest, ScriptedPermissionAnswerArrivesOffMainAndSticks) {
  device().camera().setAuthorizationStatus(media::AuthorizationStatus::notDetermined);
  device().camera().setAccessAnswer(false);
  std::optional<bool> answer;
  bool onMain = true;
  // The scripted answer is false, and it arrives through this callback on a queue other than main.
  media::Camera::requestAccess([&](bool granted) {
    answer = granted;
    onMain = DispatchQueue::main().isCurrent();
  });
  // The answer comes asynchronously, so queued work must run before the checks.
  Simulation::runUntilIdle();
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(onMain);
  // The answer sticks: the status is now denied.
  EXPECT_EQ(media::Camera::authorizationStatus(), media::AuthorizationStatus::denied);
}

TEST_F(SimulatedSensorsTest, BrightnessIsClampedAndRecorded) {
  auto& brightness = device::Brightness::shared();
  // 50 is clamped to 1 and -1 to 0. Every call is recorded with its clamped value, in order, while
  // value() holds the last one.
  for (double v : {0.0, 50.0, -1.0, 0.25}) brightness.set(v);
  EXPECT_EQ(brightness.value(), 0.25);
  std::vector<double> values;
  for (const auto& change : device().brightnessChanges()) values.push_back(change.value);
  EXPECT_EQ(values, (std::vector<double>{0.0, 1.0, 0.0, 0.25}));
}

TEST_F(SimulatedSensorsTest, BatteryChangePostedOnMainOnlyWhileMonitoring) {
  auto& battery = device::Battery::shared();
  // Battery is shared by all tests, so its monitoring setting is saved here and put back at the
  // end.
  const bool wasMonitoring = battery.isMonitoringEnabled();
  battery.setMonitoringEnabled(false);
  int posts = 0;
  bool onMain = false;
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      device::Battery::kStateDidChangeNotification, [&](const foundation::Notification&) {
        ++posts;
        onMain = DispatchQueue::main().isCurrent();
      });
  // While monitoring is off, a change posts nothing and state() stays unknown.
  device().battery().set(device::BatteryState::unplugged);
  Simulation::runUntilIdle();
  EXPECT_EQ(posts, 0);
  EXPECT_EQ(battery.state(), device::BatteryState::unknown) << "unknown while not monitoring";

  // Enabling monitoring gives the device's current state at once.
  battery.setMonitoringEnabled(true);
  EXPECT_EQ(battery.state(), device::BatteryState::unplugged);
  device().battery().set(device::BatteryState::unplugged);  // no change
  device().battery().set(device::BatteryState::charging);
  Simulation::runUntilIdle();
  // Of the repeated unplugged and the switch to charging, only one post results, and it arrives on
  // main.
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(onMain);
  // The observer is removed before the captured locals leave scope.
  foundation::NotificationCenter::defaultCenter().removeObserver(token);
  battery.setMonitoringEnabled(wasMonitoring);
}

TEST_F(SimulatedSensorsTest, BackgroundTaskEndsOrExpiresOnMain) {
  // activeCount is global, so counts are checked relative to the start.
  const auto before = device::BackgroundTask::activeCount();
  int expired = 0;
  // a is declared first so the expiry handler can capture it by reference and end its own task.
  device::BackgroundTaskIdentifier a = device::kInvalidBackgroundTask;
  a = device::BackgroundTask::begin([&] {
    // Adds 1 when run on main and 100 otherwise, so a total of 1 proves a single call on main.
    expired += DispatchQueue::main().isCurrent() ? 1 : 100;
    device::BackgroundTask::end(a);
  });
  // A task may be begun with no expiry handler.
  const auto b = device::BackgroundTask::begin(nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a, device::kInvalidBackgroundTask);
  EXPECT_EQ(device::BackgroundTask::activeCount(), before + 2);
  device::BackgroundTask::end(b);
  // Ending the invalid identifier changes nothing: the count only drops by one, for b.
  device::BackgroundTask::end(device::kInvalidBackgroundTask);
  EXPECT_EQ(device::BackgroundTask::activeCount(), before + 1);
  // expireAll only schedules the handlers; the next check shows none has run yet.
  device::BackgroundTask::expireAll();
  EXPECT_EQ(expired, 0) << "expiry handlers run later, on the main queue";
  Simulation::runUntilIdle();
  EXPECT_EQ(expired, 1);
  EXPECT_LE(device::BackgroundTask::activeCount(), before) << "a's handler ended it";
}

TEST_F(SimulatedSensorsTest, HeadlessScriptLinesReachTheDevice) {
  auto& hooks = host::SimulatedDeviceHooks::shared();
  // The hooks are callables that the headless script uses, and each must be set.
  ASSERT_TRUE(hooks.battery && hooks.acceleration && hooks.cameraBrightness && hooks.permission);
  hooks.battery(device::BatteryState::full);
  EXPECT_EQ(device().battery().read(), device::BatteryState::full);
  // The acceleration hook's values are what the simulated accelerometer reads next.
  hooks.acceleration(0.5, 0, -1);
  EXPECT_EQ(device().accelerometer().read()->x, 0.5);
  hooks.permission(host::PermissionKind::camera, host::PermissionAnswer::denied);
  EXPECT_EQ(media::Camera::authorizationStatus(), media::AuthorizationStatus::denied);
  // Permission is granted again so that the capture session below can add the camera.
  hooks.permission(host::PermissionKind::camera, host::PermissionAnswer::granted);

  auto queue = DispatchQueue::makeSerial("frames");
  auto session = media::CaptureSession::make();
  const auto added = session->addInput(media::Camera::defaultDevice());
  ASSERT_TRUE(added) << added.error();
  std::optional<int> grey;
  // Records the first byte of the frame's pixel data.
  session->setFrameHandler(*queue, [&](const media::VideoFrame& f) { grey = (*f.rgba)[0]; });
  session->startRunning();
  // A brightness of 180.4 reaches the handler as a first byte of 180.
  hooks.cameraBrightness(180.4);
  Simulation::runUntilIdle();
  EXPECT_EQ(grey, 180);
}

TEST_F(SimulatedSensorsTest, HeadlessScriptMicrophoneLinesReachTheMicrophoneAndSession) {
  auto& hooks = host::SimulatedDeviceHooks::shared();
  ASSERT_TRUE(hooks.microphone);
  // Reset first so pendingFrames counts only this clip.
  media::SimulatedMicrophone::reset();
  // SENTROVA_TEST_DIR gives the folder that holds the test fixtures.
  hooks.microphone(std::filesystem::path(SENTROVA_TEST_DIR) / "fixtures/sound/clap_16k.wav");
  EXPECT_GT(media::SimulatedMicrophone::pendingFrames(), 0u);

  // Collects log lines while it lives; an unreadable clip is logged rather than thrown.
  foundation::LogCapture log;
  hooks.microphone("/nonexistent/clip.wav");
  EXPECT_TRUE(log.contains("mic: cannot read /nonexistent/clip.wav"));

  using Permission = media::AudioSession::RecordPermission;
  auto& session = media::AudioSession::shared();
  // The microphone permission hook sets AudioSession's record permission.
  hooks.permission(host::PermissionKind::microphone, host::PermissionAnswer::denied);
  EXPECT_EQ(session.recordPermission(), Permission::denied);
  hooks.permission(host::PermissionKind::microphone, host::PermissionAnswer::granted);
  EXPECT_EQ(session.recordPermission(), Permission::granted);
  // Reset again so later tests find no queued audio.
  media::SimulatedMicrophone::reset();
}
