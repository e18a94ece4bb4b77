#include "platform/host/SimulatedBattery.h"

namespace platform::host {

void SimulatedBattery::set(device::BatteryState state) {
  state_.store(state);
  device::Battery::shared().refresh();
}

void SimulatedBattery::setAvailable(bool available) {
  available_.store(available);
  if (!available) set(device::BatteryState::unknown);
}

}  // namespace platform::host
