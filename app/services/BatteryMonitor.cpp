/*
 * Turns battery-state notifications into an unplug report while monitoring is set. A notification
 * that arrives while the flag is off is ignored completely, with neither the report nor the log.
 */
#include "services/BatteryMonitor.h"

#include "platform/device/Battery.h"
#include "platform/foundation/Log.h"

namespace sentrova {

using platform::device::Battery;
using platform::device::BatteryState;
using platform::foundation::log;

BatteryMonitor& BatteryMonitor::shared() {
  static auto* instance = new BatteryMonitor();
  return *instance;
}

BatteryMonitor::BatteryMonitor() {
  // Monitoring is turned on before the observer is added, so state changes are delivered from the
  // start.
  Battery::shared().setMonitoringEnabled(true);
  platform::foundation::NotificationCenter::defaultCenter().addObserver(
      Battery::kStateDidChangeNotification,
      [this](const platform::foundation::Notification& n) { batteryStateDidChange(n); });
}

void BatteryMonitor::setUnplugged(std::function<void()> unplugged) {
  *unplugged_.lock() = std::move(unplugged);
}

// Returns a copy taken under the lock, so the closure runs after the lock is released.
std::function<void()> BatteryMonitor::unplugged() const { return *unplugged_.lock(); }

void BatteryMonitor::batteryStateDidChange(const platform::foundation::Notification&) {
  if (!activateMotitoring.load()) return;
  switch (Battery::shared().state()) {
    case BatteryState::unplugged:
      // Only an unplug calls the closure, and only when one is set; charging, full and unknown are
      // merely logged.
      if (auto report = unplugged()) report();
      log("Device is unplugged");
      break;
    case BatteryState::charging:
      log("Device is charging");
      break;
    case BatteryState::full:
      log("Device is fully charged");
      break;
    case BatteryState::unknown:
      log("Battery state is unknown");
      break;
  }
}

}  // namespace sentrova
