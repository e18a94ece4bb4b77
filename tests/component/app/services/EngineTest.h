/*
 * Base fixture for the service component tests. SetUp resets settings and the shared audio, pocket
 * and battery services, installs the recording presenter, then creates the service and the log
 * capture. TearDown stops the service without notifying, resets again, drains queued work and
 * releases everything. Its helpers store settings through Defaults, count history dates and exact
 * log lines, and arm the service by waiting out the arming delay.
 */
#pragma once
// The alarm engine on the simulated device: a fresh DetectionService per test, the shared
// services reset, a recording alert presenter, settings in a fresh folder, logs captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/MainViewModel.h"
#include "models/SettingsViewModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "services/AlertPresenter.h"
#include "services/AudioPlayerService.h"
#include "services/BatteryMonitor.h"
#include "services/Defaults.h"
#include "services/DetectionService.h"
#include "services/PocketDetection.h"
#include "support/SimulatedDeviceTest.h"

namespace sentrova::testing {

// Records what is presented; answers "no top screen" when told to.
class RecordingPresenter : public AlertPresenter {
 public:
  bool present(const Alert& alert) override {
    // Returning false means there is no screen to show on, and the alert is then not recorded.
    if (!hasTopScreen) return false;
    alerts.push_back(alert);
    return true;
  }
  void openApplicationSettings() override { ++settingsOpened; }
  // Taps the first action of the last alert.
  void tapOK() {
    ASSERT_FALSE(alerts.empty());
    // at(0) throws if the alert has no actions, and an empty handler is skipped; ASSERT_FALSE
    // returns early when no alert exists.
    auto handler = alerts.back().actions.at(0).handler;
    if (handler) handler();
  }

  bool hasTopScreen = true;
  std::vector<Alert> alerts;
  int settingsOpened = 0;
};

inline void resetSharedServices() {
  auto& player = AudioPlayerService::shared();
  // Stops any sound and empties closures that tests filled with captured locals, so none fires
  // into a finished test.
  player.stopAudioPlayer();
  player.setFinished({});
  player.setFinishedForMain({});
  auto& pocket = PocketDetection::shared();
  // Each shared monitor has its flag turned off and its closures emptied.
  pocket.activateMotitoring.store(false);
  pocket.stopMonitoring();
  pocket.setOutOfPocket({});
  pocket.setUnavailable({});
  auto& battery = BatteryMonitor::shared();
  battery.activateMotitoring.store(false);
  battery.setUnplugged({});
}

class EngineTest : public SimulatedDeviceTest {
 protected:
  using Mode = SettingsViewModel::ActivatedByMode;
  using Sound = MainViewModel::Sound;
  using Simulation = platform::foundation::Simulation;

  void SetUp() override {
    SimulatedDeviceTest::SetUp();
    // Settings are reset first, so each test starts with nothing stored and sees the defaults.
    platform::foundation::UserDefaults::resetStandard();
    resetSharedServices();
    presenter = std::make_shared<RecordingPresenter>();
    AlertPresenter::use(presenter);
    service = DetectionService::create();
    logs = std::make_unique<platform::foundation::LogCapture>();
  }

  void TearDown() override {
    // The stop does not notify, so closures whose captures are going away are not called;
    // runUntilIdle then drains queued work before the presenter and service are released.
    service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                  "test end");
    resetSharedServices();
    Simulation::runUntilIdle();
    AlertPresenter::use(nullptr);
    service.reset();
    logs.reset();
    SimulatedDeviceTest::TearDown();
  }

  // Mode and sound are stored as codable values, and sensitivity as a plain float.
  void setMode(Mode mode) { Defaults().setCodable(mode, Defaults::Key::activatedByMode); }
  void setSensitivity(float s) { Defaults().set(s, Defaults::Key::sensitivity); }
  void setSound(Sound sound) { Defaults().setCodable(sound, Defaults::Key::sound); }
  // A missing history counts as zero dates.
  std::size_t historyCount() {
    return Defaults()
        .get<std::vector<platform::foundation::Date>>(Defaults::Key::history)
        .value_or(std::vector<platform::foundation::Date>{})
        .size();
  }
  // Only exact whole-line matches are counted.
  int countLines(const std::string& line) const {
    int n = 0;
    for (const auto& l : logs->lines()) n += l == line ? 1 : 0;
    return n;
  }
  // Starts and waits out the arming delay.
  void arm() {
    service->start();
    // 0.01 s past the delay, so the arming has run by the time arm returns.
    Simulation::advance(DetectionService::kArmingDelay + 0.01);
  }

  std::shared_ptr<RecordingPresenter> presenter;
  std::shared_ptr<DetectionService> service;
  std::unique_ptr<platform::foundation::LogCapture> logs;
};

}  // namespace sentrova::testing
