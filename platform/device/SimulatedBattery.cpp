/*
 * Both setters store the new value first and only then ask the shared Battery to refresh, so the
 * refresh reads the new state.
 */
#include "platform/device/SimulatedBattery.h"

namespace platform::device {

void SimulatedBattery::set(BatteryState state) {
  state_.store(state);
  Battery::shared().refresh();
}

void SimulatedBattery::setAvailable(bool available) {
  available_.store(available);
  if (!available) set(BatteryState::unknown);
}

}  // namespace platform::device
