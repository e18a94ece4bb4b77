/*
 * Tests small device-facing services against simulated devices and a simulated clock: a vibrator
 * that loops system vibrations and plays haptic pattern files from a bundle folder, reachability
 * that reads network interface folders on a serial queue, a torch manager that writes LED
 * brightness files, a camera permission check and a delayed tracking request. Each fixture or test
 * points a platform-wide source (haptic engine, sysfs roots, camera, tracking) at a test double or
 * a temporary folder, then puts a default back in TearDown or at the end of the test so later
 * tests start clean. Simulation::advance and runUntilIdle move the simulated clock, so timers and
 * queued work run at predictable moments.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/HapticEngine.h"
#include "platform/device/NetworkPathMonitor.h"
#include "platform/device/SimulatedHaptics.h"
#include "platform/device/SimulatedTracking.h"
#include "platform/device/SystemSound.h"
#include "platform/device/Torch.h"
#include "platform/device/TrackingAuthorization.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/SimulatedCamera.h"
#include "services/AppTrackingTransparencyService.h"
#include "services/FlashlightManager.h"
#include "services/Reachability.h"
#include "services/Vibrator.h"
#include "support/DataDirTest.h"
#include "support/TempDir.h"

namespace sentrova {
namespace {

using platform::device::HapticEngine;
using platform::device::NetworkPathMonitor;
using platform::device::NetworkPathStatus;
using platform::device::SystemSound;
using platform::foundation::Bundle;
using platform::foundation::DispatchQueue;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;

// Creates the parent folders first so nested paths such as sys/wlan0/operstate can be written into
// an empty temporary folder; the temporary ofstream is closed at the end of the statement, so the
// text is on disk before the next line reads it.
void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Installs the fixture's own simulated haptics as the engine source and writes three pattern files
// into a temporary folder that the bundle serves; tests that want haptic hardware call
// setSupported on this same object before they build a Vibrator.
class VibratorTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    HapticEngine::use(haptics);
    // Clears the recorded system sounds so vibrations() counts from zero in every test.
    SystemSound::resetRecord();
    // The first event lasts 0.5 s while the last one ends at 2.5 s; the looping test expects
    // restarts every 0.5 s.
    write(files.path() / "pulse.ahap", R"({"Version":1,"Pattern":[
        {"ParameterCurve":{"ParameterID":"HapticIntensityControl","Time":0,
         "ParameterCurveControlPoints":[{"Time":0,"ParameterValue":0.5}]}},
        {"Event":{"Time":0,"EventType":"HapticContinuous","EventDuration":0.5}},
        {"Event":{"Time":0.5,"EventType":"HapticTransient","EventDuration":2}}]})");
    // A transient event with no duration; the test that plays it looped expects no player to be
    // made.
    write(files.path() / "taps.ahap",
          R"({"Pattern":[{"Event":{"Time":0,"EventType":"HapticTransient"}}]})");
    // An AudioCustom event; the same test expects no looping player for it either.
    write(files.path() / "audio.ahap",
          R"({"Pattern":[{"Event":{"Time":0,"EventType":"AudioCustom","EventDuration":1}}]})");
  }
  // Puts back a fresh SimulatedHaptics rather than leaving the fixture's object, which a test may
  // have marked supported, as the engine source.
  void TearDown() override {
    HapticEngine::use(std::make_shared<platform::device::SimulatedHaptics>());
    SimulatedTest::TearDown();
  }
  // Counts how often the kVibrate system sound was played since SetUp.
  std::size_t vibrations() const { return SystemSound::playCount(SystemSound::kVibrate); }

  std::shared_ptr<platform::device::SimulatedHaptics> haptics =
      std::make_shared<platform::device::SimulatedHaptics>();
  TempDir files;
  // Rooted at the temporary folder, so a pattern named "audio" resolves to files/audio.ahap.
  Bundle bundle{files.path()};
};

// Trace: the looped vibrate plays at t=0, then at 1, 2 and 3, so 4 plays by t=3.5; restarting at
// 3.5 plays at once (5) and moves the next play to 4.5, so t=4.4 still shows 5 and t=4.6 shows 6.
TEST_F(VibratorTest, SystemVibrationLoopsUntilStopped) {
  Vibrator vibrator(&bundle);
  vibrator.vibrate(Vibrator::Frequency::low, true);
  EXPECT_EQ(vibrations(), 1u);  // at once
  Simulation::advance(3.5);
  EXPECT_EQ(vibrations(), 4u);                       // then every second
  vibrator.vibrate(Vibrator::Frequency::low, true);  // restarts the loop
  EXPECT_EQ(vibrations(), 5u);
  Simulation::advance(0.9);
  EXPECT_EQ(vibrations(), 5u);
  Simulation::advance(0.2);
  EXPECT_EQ(vibrations(), 6u);
  vibrator.stopVibrate();
  // A second stop must be harmless.
  vibrator.stopVibrate();
  Simulation::advance(5);
  EXPECT_EQ(vibrations(), 6u);
  EXPECT_FALSE(vibrator.isVibrateLooping());

  // Played without looping, a vibration happens once and no loop is recorded.
  vibrator.vibrate(Vibrator::Frequency::high, false);
  EXPECT_FALSE(vibrator.isVibrateLooping());
  Simulation::advance(1);
  EXPECT_EQ(vibrations(), 7u);
}

// Without setSupported no engine exists, so every haptic call must be a no-op while the plain
// system vibration still plays.
TEST_F(VibratorTest, WithoutHapticHardwareHapticsDoNothing) {
  Vibrator vibrator(&bundle);
  EXPECT_FALSE(vibrator.supportsHaptics());
  EXPECT_FALSE(vibrator.hapticEngine());
  vibrator.playHaptic("pulse", true);
  vibrator.playHaptic("pulse", false);
  EXPECT_FALSE(vibrator.hapticPlayer());
  EXPECT_FALSE(vibrator.isHapticLooping());
  vibrator.stopHaptic();
  vibrator.vibrate(Vibrator::Frequency::low, false);
  EXPECT_EQ(vibrations(), 1u);
}

TEST_F(VibratorTest, ALoopedPatternRestartsAtItsFirstEventDuration) {
  haptics->setSupported(true);
  Vibrator vibrator(&bundle);
  ASSERT_TRUE(vibrator.hapticEngine());
  EXPECT_EQ(vibrator.hapticEngine()->startCount(), 0);  // started only before playing
  vibrator.playHaptic("pulse", true);
  const auto player = vibrator.hapticPlayer();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->startCount(), 1);
  EXPECT_EQ(player->pattern().at("Pattern").size(), 3u);  // what the model knows, no more
  // The restart interval is the first event's 0.5 s, not the 2.5 s the whole pattern spans.
  Simulation::advance(1.6);
  EXPECT_EQ(player->startCount(), 4);  // at 0, 0.5, 1.0, 1.5
  // Stopping stops the player once and drops it; advancing 2 s afterwards must add no start.
  vibrator.stopHaptic();
  EXPECT_EQ(player->stopCount(), 1);
  EXPECT_FALSE(vibrator.hapticPlayer());
  Simulation::advance(2);
  EXPECT_EQ(player->startCount(), 4);
}

TEST_F(VibratorTest, PatternsThatCannotLoopAndPlayingOnce) {
  haptics->setSupported(true);
  Vibrator vibrator(&bundle);
  // "missing" has no file at all; none of the three may leave a player or a loop behind.
  for (const char* name : {"taps", "audio", "missing"}) {
    vibrator.playHaptic(name, true);
    EXPECT_FALSE(vibrator.hapticPlayer()) << name;
    EXPECT_FALSE(vibrator.isHapticLooping()) << name;
  }
  EXPECT_TRUE(vibrator.hapticEngine()->players().empty());
  // Played once, the file goes to the engine as it stands, also one the model cannot read.
  vibrator.playHaptic("audio", false);
  // The missing file never reaches the engine, so playedFiles lists only audio.ahap and the engine
  // started once.
  vibrator.playHaptic("missing", false);
  EXPECT_EQ(vibrator.hapticEngine()->playedFiles(),
            std::vector<std::filesystem::path>{files.path() / "audio.ahap"});
  EXPECT_EQ(vibrator.hapticEngine()->startCount(), 1);
}

// Tests write fake interface and LED folders into a temporary folder; TearDown points both roots
// back at the real /sys paths.
class DeviceFolderTest : public SimulatedTest {
 protected:
  void TearDown() override {
    NetworkPathMonitor::setNetClassRoot("/sys/class/net");
    platform::device::Torch::setLedClassRoot("/sys/class/leds");
    SimulatedTest::TearDown();
  }
  TempDir sys;
};

// wlan0 has a wireless subfolder and is down; wwan0 declares DEVTYPE=wwan and is up with carrier;
// the expected statuses place wlan0 under Wi-Fi and wwan0 under cellular.
TEST_F(DeviceFolderTest, ReachabilityFollowsTheInterfacesOnItsQueue) {
  write(sys.path() / "lo" / "operstate", "unknown\n");
  write(sys.path() / "wlan0" / "operstate", "down\n");
  std::filesystem::create_directories(sys.path() / "wlan0" / "wireless");
  write(sys.path() / "wwan0" / "uevent", "DEVTYPE=wwan\nINTERFACE=wwan0\n");
  write(sys.path() / "wwan0" / "operstate", "up\n");
  write(sys.path() / "wwan0" / "carrier", "1\n");
  NetworkPathMonitor::setNetClassRoot(sys.path());

  auto reachability = Reachability::make();
  // Before start nothing has been read, so Wi-Fi reports requiresConnection.
  EXPECT_EQ(reachability->wifiStatus(), NetworkPathStatus::requiresConnection);
  reachability->start();
  ASSERT_TRUE(reachability->queue());
  EXPECT_EQ(reachability->queue()->label(), "NetworkMonitor");
  EXPECT_TRUE(reachability->queue()->isSerial());
  // Lets the work queued on the monitor queue run, after which each monitor has started once.
  Simulation::runUntilIdle();
  EXPECT_EQ(reachability->wifiStatus(), NetworkPathStatus::unsatisfied);
  EXPECT_EQ(reachability->cellularStatus(), NetworkPathStatus::satisfied);
  EXPECT_EQ(reachability->monitorForWifi()->startCount(), 1);
  EXPECT_EQ(reachability->monitorForCellular()->startCount(), 1);

  // Changing operstate is picked up only by the next poll, one kPollInterval later.
  write(sys.path() / "wlan0" / "operstate", "up\n");
  Simulation::advance(NetworkPathMonitor::kPollInterval);
  EXPECT_EQ(reachability->wifiStatus(), NetworkPathStatus::satisfied);
}

// Runs the torch with no LED folder, then with a capslock LED and a torch LED, then with the torch
// brightness file made read-only.
TEST_F(DeviceFolderTest, TorchAbsentPresentAndUnwritable) {
  platform::device::Torch::setLedClassRoot(sys.path());
  {
    LogCapture capture;
    FlashlightManager().setTorch(false);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Torch is not available"});
  }
  // A non-torch LED sits next to the torch; the checks read only the torch's brightness.
  write(sys.path() / "input3::capslock" / "brightness", "0\n");
  write(sys.path() / "white:torch" / "brightness", "0\n");
  write(sys.path() / "white:torch" / "max_brightness", "255\n");
  {
    LogCapture capture;
    // Turning on writes the max_brightness value, 255, into brightness; turning off writes 0.
    FlashlightManager().setTorch(true);
    EXPECT_TRUE(capture.lines().empty());
    std::ifstream in(sys.path() / "white:torch" / "brightness");
    std::string level;
    in >> level;
    EXPECT_EQ(level, "255");
    FlashlightManager().setTorch(false);
    std::ifstream again(sys.path() / "white:torch" / "brightness");
    again >> level;
    EXPECT_EQ(level, "0");
  }
  if (geteuid() != 0) {  // root may write anything
    std::filesystem::permissions(sys.path() / "white:torch" / "brightness",
                                 std::filesystem::perms::owner_read);
    LogCapture capture;
    FlashlightManager().setTorch(false);
    ASSERT_EQ(capture.lines().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks that the logged line begins
    // with the prefix.
    EXPECT_EQ(capture.lines()[0].rfind("Torch could not be used: ", 0), 0u);
  }
}

// Only notDetermined triggers an access request, whose answer becomes the result; the other
// statuses answer from the status alone. Each case expects exactly one call of the completion.
TEST_F(SimulatedTest, CameraPermissionIsAskedOnlyWhileUndetermined) {
  using platform::media::AuthorizationStatus;
  using platform::media::Camera;
  const auto previous = Camera::source();
  auto camera = std::make_shared<platform::media::SimulatedCamera>();
  Camera::use(camera);
  struct Case {
    AuthorizationStatus status;
    bool answer;
    bool expected;
    int requests;
  };
  const Case cases[] = {{AuthorizationStatus::authorized, false, true, 0},
                        {AuthorizationStatus::denied, true, false, 0},
                        {AuthorizationStatus::restricted, true, false, 0},
                        {AuthorizationStatus::notDetermined, true, true, 1},
                        {AuthorizationStatus::notDetermined, false, false, 1}};
  for (const Case& c : cases) {
    camera->setAuthorizationStatus(c.status);
    camera->setAccessAnswer(c.answer);
    const int before = camera->accessRequests();
    std::vector<bool> answers;
    FlashlightManager().checkCameraPermission([&](bool granted) { answers.push_back(granted); });
    Simulation::runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{c.expected});
    EXPECT_EQ(camera->accessRequests() - before, c.requests);
  }
  // Restores the camera source saved at the start.
  Camera::use(previous);
}

// The request goes out one second after requestTracking: nothing at 0.9 s, one request at 1.1 s.
// The default SimulatedTracking answer yields false.
TEST_F(SimulatedTest, TrackingIsAskedOneSecondLaterAndAnsweredNotAuthorised) {
  using platform::device::TrackingAuthorization;
  using platform::device::TrackingAuthorizationStatus;
  auto tracking = std::make_shared<platform::device::SimulatedTracking>();
  TrackingAuthorization::use(tracking);
  const int before = TrackingAuthorization::requestCount();
  AppTrackingTransparencyService service;
  std::vector<bool> answers;
  service.requestTracking([&](bool authorized) { answers.push_back(authorized); });
  Simulation::advance(0.9);
  EXPECT_EQ(TrackingAuthorization::requestCount(), before);
  Simulation::advance(0.2);
  EXPECT_EQ(TrackingAuthorization::requestCount(), before + 1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(service.isAuthorized());

  tracking->setAnswer(TrackingAuthorizationStatus::authorized);
  // Called without a completion, the service still updates isAuthorized from the answer.
  service.requestTracking();
  Simulation::advance(1.0);
  EXPECT_TRUE(service.isAuthorized());
  tracking->setAnswer(TrackingAuthorizationStatus::restricted);
  service.requestTracking();
  Simulation::advance(1.0);
  EXPECT_FALSE(service.isAuthorized());
  TrackingAuthorization::use(std::make_shared<platform::device::SimulatedTracking>());
}

}  // namespace
}  // namespace sentrova
