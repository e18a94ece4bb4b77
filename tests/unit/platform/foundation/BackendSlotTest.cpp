// Every device facade keeps its backend in a BackendSlot: with nothing installed it answers as a
// device that is not there, and says so in one line however often it is asked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Accelerometer.h"
#include "platform/device/Battery.h"
#include "platform/device/HapticEngine.h"
#include "platform/device/TrackingAuthorization.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/Camera.h"
#include "platform/media/MicrophoneEngine.h"
#include "support/SimulatedDeviceTest.h"

namespace {

using namespace platform;
using foundation::LogCapture;
using foundation::Simulation;

// Each case below takes a backend away, so TearDown puts the simulated ones back.
class BackendSlotTest : public SimulatedDeviceTest {
 protected:
  void TearDown() override {
    // Reinstalled before the base TearDown runs.
    device().installBackends();  // the next tests find the simulated device again
    SimulatedDeviceTest::TearDown();
  }
};

// Each case uninstalls one backend with use(nullptr), then asks the facade twice. The log must
// hold exactly the one line naming that device.
TEST_F(BackendSlotTest, FacadeWithoutBackendAnswersUnavailableInOneLine) {
  struct Case {
    std::string line;
    std::function<void()> uninstall;
    std::function<bool()> answersUnavailable;
  };
  const std::vector<Case> cases = {
      {"Battery: no such device", [] { device::Battery::use(nullptr); },
       [] {
         auto& battery = device::Battery::shared();
         // Monitoring is needed for state() to reflect the backend; it is switched off again to
         // leave the shared battery as found.
         battery.setMonitoringEnabled(true);
         const bool none =
             !battery.isAvailable() && battery.state() == device::BatteryState::unknown;
         battery.setMonitoringEnabled(false);
         return none;
       }},
      {"Accelerometer: no such device", [] { device::Accelerometer::use(nullptr); },
       [] { return !device::Accelerometer().isAccelerometerAvailable(); }},
      {"Haptics: no such device", [] { device::HapticEngine::use(nullptr); },
       [] { return !device::HapticEngine::supportsHaptics() && !device::HapticEngine::make(); }},
      {"Tracking: no such device", [] { device::TrackingAuthorization::use(nullptr); },
       [] {
         // Starts from authorized so that only a real answer of denied can pass; the answer
         // arrives asynchronously.
         auto answer = device::TrackingAuthorizationStatus::authorized;
         device::TrackingAuthorization::requestTrackingAuthorization(
             [&](device::TrackingAuthorizationStatus status) { answer = status; });
         Simulation::runUntilIdle();
         return answer == device::TrackingAuthorizationStatus::denied;
       }},
      {"Camera: no such device", [] { media::Camera::use(nullptr); },
       [] { return media::Camera::defaultDevice() == nullptr; }},
      {"Microphone: no such device", [] { media::MicrophoneEngine::use(nullptr); },
       [] {
         // No input, and so nothing that refuses access to it.
         return !media::AudioSession::shared().isInputAvailable() &&
                media::AudioSession::shared().recordPermission() ==
                    media::AudioSession::RecordPermission::granted &&
                !media::MicrophoneEngine::make()->start().ok();
       }},
      {"Audio output: no such device", [] { media::AudioOutput::use(nullptr); },
       [] { return media::AudioOutput::current()->name() == "null"; }},
  };
  for (const auto& c : cases) {
    // A capture for each case, so lines from earlier cases are not counted.
    LogCapture log;
    c.uninstall();
    EXPECT_TRUE(c.answersUnavailable()) << c.line;
    // The second call shows that asking again does not log again.
    EXPECT_TRUE(c.answersUnavailable()) << c.line;
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  }
}

}  // namespace
