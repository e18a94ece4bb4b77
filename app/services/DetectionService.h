#pragma once
// The alarm engine. start() arms the one detector that "activatedByMode" names (motion,
// charging removal or leaving a pocket) after a 3-second delay; a detector's report triggers
// the alarm: the history gets the date, the chosen sound plays again and again, and a counter
// of 1000 one-second ticks stops the alarm 999 s later unless stop() comes first.
//
// Threads: start and the screens' stops on the main thread; arming on a background queue;
// motion samples on `motionQueue`; a charging trigger on the main thread, a pocket trigger on
// the camera-frame queue, a find-my-phone trigger on the recognizer's queue. Every field these
// share is atomic or guarded; the counter lives on the main thread only.
//
// `stopped` is told of every stop that notifies, on the main queue, asynchronously. Each header
// registers its own handler under its own key (setStopped(this, ...)), and every registered
// handler is called, in order of registration, so each header puts back its own switch.
//
// When the chosen mode's device is not there (no accelerometer, no battery or charger, no
// camera), start() shows an alert that names it instead of counting down, and nothing is armed.
// When the chosen detector cannot run later on (the device gone during the countdown, no access
// to the camera, no screen for the pocket alert), one line says what is missing. Either way the
// engine stops with notification, so the switch does not show an alarm that cannot fire. The
// sources of these stops are the kSource... texts below.

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/SettingsViewModel.h"
#include "platform/device/Accelerometer.h"
#include "platform/device/BackgroundTask.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "services/Defaults.h"

namespace sentrova {

class BaseCounter;

class DetectionService : public std::enable_shared_from_this<DetectionService> {
 public:
  static constexpr int kCounterTime = 1000;
  static constexpr double kArmingDelay = 3.0;
  static constexpr double kTorchOffDelay = 2.0;
  static constexpr double kUpdateInterval = 0.1;

  // Sources of the stops when the chosen detector cannot run.
  static constexpr std::string_view kSourceNoAccelerometer = "motion unavailable";
  static constexpr std::string_view kSourceNoBattery = "charging unavailable";
  static constexpr std::string_view kSourceNoCamera = "pocket camera unavailable";
  static constexpr std::string_view kSourceNoCameraAccess = "pocket camera access denied";
  static constexpr std::string_view kSourceNoTopScreen = "pocket alert not shown";

  static DetectionService& shared();
  // A service of its own (tests); the shared one is made by shared().
  static std::shared_ptr<DetectionService> create();
  virtual ~DetectionService();

  virtual void start();
  // What a stop does besides halting everything; `source` only names the caller in the log.
  struct StopOptions {
    bool notifyStopped = false;    // tell the `stopped` handlers, on the main queue
    bool resetActivated = false;   // the alarm ends: `isActivated` goes back to false
    bool delayedTorchOff = false;  // turn the torch off again a little later
  };
  virtual void stop(StopOptions options, std::string_view source);
  virtual void startMotionDetection();
  virtual void startPocketDetection();
  virtual void trigger();
  virtual void playAlarmSound();

  // Closure fields.
  void setNeedShowTimerPopUp(std::function<void()> needShowTimerPopUp);
  // `owner`'s handler of notifying stops; an empty handler removes it.
  void setStopped(const void* owner, std::function<void()> stopped);

  std::atomic<bool> isActivated{false};

  // State that tests look at.
  std::optional<double> accelerationXLast() const;
  std::optional<double> accelerationYLast() const;
  std::optional<double> accelerationZLast() const;
  std::shared_ptr<BaseCounter> couner() const;
  bool hasPendingArming() const;
  bool hasStoppedHandler(const void* owner) const;
  platform::foundation::DispatchQueue& motionQueue() { return *motionQueue_; }
  platform::device::Accelerometer& motionManager() { return motionManager_; }

  // The motion threshold in g for a sensitivity from 0 to 1 (readSensitivity).
  static double motionThreshold(float sensitivity);

 protected:
  DetectionService();

 private:
  using ActivatedByMode = SettingsViewModel::ActivatedByMode;

  ActivatedByMode storedMode() const;
  // Whether the device that `mode` watches is there.
  bool hasDevice(ActivatedByMode mode) const;
  void showMissingDeviceAlert(ActivatedByMode mode);
  void scheduleArming();
  void arm();
  void showPocketModeAlert(bool granted, platform::foundation::Generation::Token startGeneration);
  void handleAcceleration(const std::optional<platform::device::AccelerometerData>& data);
  void recordHistory();
  void startCounter();
  void cancelCounter();
  static void torchOff();
  void notifyStopped();
  void cannotRun(std::string_view what, std::string_view missing, std::string_view source);
  void playStoredSound();

  const Defaults defaults_;
  platform::device::Accelerometer motionManager_;
  std::shared_ptr<platform::foundation::DispatchQueue> motionQueue_;

  struct State {
    std::optional<double> accelerationZLast;
    std::optional<double> accelerationXLast;
    std::optional<double> accelerationYLast;
    std::function<void()> needShowTimerPopUp;
    std::shared_ptr<BaseCounter> couner;
    std::shared_ptr<platform::foundation::Timer> counerTimer;
    std::vector<std::pair<const void*, std::function<void()>>> stopped;
    std::shared_ptr<platform::foundation::WorkItem> workItem;
  };
  platform::foundation::Guarded<State> state_;
  // A new generation at each stop: a pocket alert answered after a stop arms nothing.
  platform::foundation::Generation stopGeneration_;
};

}  // namespace sentrova
