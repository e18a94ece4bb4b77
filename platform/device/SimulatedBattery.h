#pragma once
// The simulated device's battery: a settable state, pushed to the platform's battery at once.

#include <atomic>

#include "platform/device/Battery.h"

namespace platform::host {

class SimulatedBattery : public device::BatterySource {
 public:
  device::BatteryState read() override { return state_.load(); }
  bool isAvailable() override { return available_.load(); }
  bool pushesChanges() const override { return true; }

  // Sets the state; a change is posted (on the main queue) while monitoring is enabled.
  void set(device::BatteryState state);
  // A device with no battery and no charger reads unknown and is not available.
  void setAvailable(bool available);

 private:
  std::atomic<device::BatteryState> state_{device::BatteryState::charging};
  std::atomic<bool> available_{true};
};

}  // namespace platform::host
