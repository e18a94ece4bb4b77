#pragma once
// The simulated device: installs the whole set of simulated backends as the platform's devices
// (speaker, microphone, battery, accelerometer, camera, haptics, tracking answers), records the
// window brightness it is given, and answers the headless script's device lines (battery, accel,
// camera-brightness, mic, permission) while it lives. Installed at start by the headless host
// (`--device sim`) and the test programs; install() replaces whatever was installed before, so a
// test can start from a fresh device. LinuxDevices is the machine's counterpart.

#include <memory>
#include <vector>

#include "platform/device/SimulatedAccelerometer.h"
#include "platform/device/SimulatedBattery.h"
#include "platform/device/SimulatedHaptics.h"
#include "platform/device/SimulatedTracking.h"
#include "platform/foundation/Guarded.h"
#include "platform/media/SimulatedAudioOutput.h"
#include "platform/media/SimulatedCamera.h"
#include "platform/media/SimulatedMicrophone.h"

namespace platform::host {

struct BrightnessChange {
  double value = 0;
  double at = 0;  // monotonic seconds
};

class SimulatedDevices {
 public:
  static std::shared_ptr<SimulatedDevices> install();
  // Installs this set's backends again (after a test replaced some).
  void installBackends();
  ~SimulatedDevices();

  media::SimulatedAudioOutput& audio() { return *audio_; }
  device::SimulatedBattery& battery() { return *battery_; }
  device::SimulatedAccelerometer& accelerometer() { return *accelerometer_; }
  media::SimulatedCamera& camera() { return *camera_; }
  device::SimulatedHaptics& haptics() { return *haptics_; }
  device::SimulatedTracking& tracking() { return *tracking_; }
  std::vector<BrightnessChange> brightnessChanges() const;

  SimulatedDevices();

 private:
  void connectHooks();

  std::shared_ptr<media::SimulatedAudioOutput> audio_;
  std::shared_ptr<device::SimulatedBattery> battery_;
  std::shared_ptr<device::SimulatedAccelerometer> accelerometer_;
  std::shared_ptr<media::SimulatedCamera> camera_;
  std::shared_ptr<media::SimulatedMicrophoneBackend> microphone_;
  std::shared_ptr<device::SimulatedHaptics> haptics_;
  std::shared_ptr<device::SimulatedTracking> tracking_;
  foundation::Guarded<std::vector<BrightnessChange>> brightness_;
  int brightnessObserver_ = 0;
};

}  // namespace platform::host
