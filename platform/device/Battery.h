#pragma once
// The device's battery state, as the platform reports it once monitoring is enabled: unknown
// while monitoring is off. A change of state is posted on the main thread as the notification
// `Battery::kStateDidChangeNotification` through the default notification centre. The state
// comes from the source the host installed: sysfs power supplies on Linux (polled once a second
// while monitoring), or the simulated device (which pushes its changes). Without one there is
// no battery: unknown and not available.

#include <memory>

#include "platform/foundation/Guarded.h"

namespace platform::foundation {
class Timer;
}

namespace platform::device {

enum class BatteryState { unknown, unplugged, charging, full };

class BatterySource {
 public:
  virtual ~BatterySource() = default;
  virtual BatteryState read() = 0;
  // Whether a battery or a charger is there to watch at all.
  virtual bool isAvailable() = 0;
  // A source that calls Battery::shared().refresh() itself needs no polling.
  virtual bool pushesChanges() const { return false; }
};

class Battery {
 public:
  static constexpr const char* kStateDidChangeNotification = "BatteryStateDidChangeNotification";
  static constexpr double kPollInterval = 1.0;

  static Battery& shared();
  // Installs the source (nullptr: none).
  static void use(std::shared_ptr<BatterySource> source);

  void setMonitoringEnabled(bool enabled);
  bool isMonitoringEnabled() const;
  BatteryState state() const;  // unknown while monitoring is off
  bool isAvailable() const;

  // Reads the source; when the state changed while monitoring, posts the notification on the
  // main thread (at once when called there).
  void refresh();

 private:
  Battery() = default;
  std::shared_ptr<BatterySource> source() const;
  void updatePolling();

  struct State {
    bool monitoring = false;
    BatteryState last = BatteryState::unknown;
    std::shared_ptr<foundation::Timer> poll;
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::device
