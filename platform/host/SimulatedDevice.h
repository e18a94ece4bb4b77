#pragma once
// The simulated device: installs a simulated speaker, battery, accelerometer and camera as the
// platform's devices, records the window brightness it is given, and answers the headless
// script's device lines (battery, accel, camera-brightness, camera permission) while it lives. Used
// by the tests and the headless host (`--device sim`). install() replaces whatever was installed
// before, so each test starts from a fresh device.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/device/SimulatedAccelerometer.h"
#include "platform/device/SimulatedBattery.h"
#include "platform/media/SimulatedAudioOutput.h"
#include "platform/media/SimulatedCamera.h"

namespace platform::host {

struct BrightnessChange {
  double value = 0;
  double at = 0;  // monotonic seconds
};

class SimulatedDevice {
 public:
  static std::shared_ptr<SimulatedDevice> install();
  ~SimulatedDevice();

  media::SimulatedAudioOutput& audio() { return *audio_; }
  device::SimulatedBattery& battery() { return *battery_; }
  device::SimulatedAccelerometer& accelerometer() { return *accelerometer_; }
  media::SimulatedCamera& camera() { return *camera_; }
  std::vector<BrightnessChange> brightnessChanges() const;

  SimulatedDevice();

 private:
  void connectHooks();

  std::shared_ptr<media::SimulatedAudioOutput> audio_;
  std::shared_ptr<device::SimulatedBattery> battery_;
  std::shared_ptr<device::SimulatedAccelerometer> accelerometer_;
  std::shared_ptr<media::SimulatedCamera> camera_;
  mutable std::mutex mutex_;
  std::vector<BrightnessChange> brightness_;
  int brightnessObserver_ = 0;
};

}  // namespace platform::host
