#pragma once
// The simulated device's battery: a settable state, pushed to the platform's battery at once.

#include <atomic>

#include "platform/device/Battery.h"

namespace platform::device {

class SimulatedBattery : public BatterySource {
 public:
  BatteryState read() override { return state_.load(); }
  bool isAvailable() override { return available_.load(); }
  bool pushesChanges() const override { return true; }

  // Sets the state; a change is posted (on the main queue) while monitoring is enabled.
  void set(BatteryState state);
  // A device with no battery and no charger reads unknown and is not available.
  void setAvailable(bool available);

 private:
  std::atomic<BatteryState> state_{BatteryState::charging};
  std::atomic<bool> available_{true};
};

}  // namespace platform::device
