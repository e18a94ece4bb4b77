/*
 * Owns one simulated speaker, battery, accelerometer and camera, hands them to the platform's
 * device slots, and records every value passed to the shared Brightness observer, with its
 * monotonic time, under a mutex.
 */
#include "platform/host/SimulatedDevice.h"

#include "platform/device/Brightness.h"
#include "platform/foundation/Clock.h"

namespace platform::host {

SimulatedDevice::SimulatedDevice()
    : audio_(std::make_shared<SimulatedAudioOutput>()),
      battery_(std::make_shared<SimulatedBattery>()),
      accelerometer_(std::make_shared<SimulatedAccelerometer>()),
      camera_(std::make_shared<SimulatedCamera>()) {}

std::shared_ptr<SimulatedDevice> SimulatedDevice::install() {
  auto device = std::make_shared<SimulatedDevice>();
  media::AudioOutput::use(device->audio_);
  device::Battery::use(device->battery_);
  device::Accelerometer::use(device->accelerometer_);
  media::Camera::use(device->camera_);
  // The observer holds only a weak pointer, so it never keeps the device alive; a call that finds
  // the pointer expired records nothing.
  std::weak_ptr<SimulatedDevice> weak = device;
  device->brightnessObserver_ = device::Brightness::shared().addObserver([weak](double value) {
    if (auto self = weak.lock()) {
      std::lock_guard lock(self->mutex_);
      self->brightness_.push_back({value, foundation::Clock::monotonic()});
    }
  });
  return device;
}

// Removing the observer by the id install() stored stops further callbacks into this object.
SimulatedDevice::~SimulatedDevice() {
  device::Brightness::shared().removeObserver(brightnessObserver_);
}

// Returns a copy taken under the lock, so the caller may read it while the observer keeps
// appending.
std::vector<BrightnessChange> SimulatedDevice::brightnessChanges() const {
  std::lock_guard lock(mutex_);
  return brightness_;
}

}  // namespace platform::host
