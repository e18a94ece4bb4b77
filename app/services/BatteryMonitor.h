#pragma once
// Reports when the device is pulled off its charger, while armed: the battery-state notification
// arrives on the main thread, and an unplug calls `unplugged` while `activateMotitoring` is set.

#include <atomic>
#include <functional>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/NotificationCenter.h"

namespace sentrova {

class BatteryMonitor {
 public:
  // Made on first use: turns battery monitoring on and registers for the state notification
  // (for the life of the process).
  static BatteryMonitor& shared();

  void setUnplugged(std::function<void()> unplugged);
  std::function<void()> unplugged() const;
  std::atomic<bool> activateMotitoring{false};

  // The notification's handler.
  void batteryStateDidChange(const platform::foundation::Notification& notification);

 private:
  BatteryMonitor();
  platform::foundation::Guarded<std::function<void()>> unplugged_;
};

}  // namespace sentrova
