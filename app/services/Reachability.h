#pragma once
// Watches the network paths over Wi-Fi and cellular on the serial queue "NetworkMonitor".
// Nothing in the application reads the statuses yet.

#include <atomic>
#include <memory>

#include "platform/device/NetworkPathMonitor.h"

namespace sentrova {

class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  static constexpr const char* kQueueLabel = "NetworkMonitor";

  static Reachability& shared();
  static std::shared_ptr<Reachability> make();
  virtual ~Reachability() = default;

  // Installs the path handlers and starts the cellular, then the Wi-Fi monitor. Once, at launch.
  virtual void start();

  platform::device::NetworkPathStatus wifiStatus() const { return wifiStatus_.load(); }
  platform::device::NetworkPathStatus cellularStatus() const { return cellularStatus_.load(); }
  const std::shared_ptr<platform::device::NetworkPathMonitor>& monitorForWifi() const {
    return monitorForWifi_;
  }
  const std::shared_ptr<platform::device::NetworkPathMonitor>& monitorForCellular() const {
    return monitorForCellular_;
  }
  const std::shared_ptr<platform::foundation::DispatchQueue>& queue() const { return queue_; }

 protected:
  Reachability();

 private:
  std::shared_ptr<platform::device::NetworkPathMonitor> monitorForWifi_;
  std::shared_ptr<platform::device::NetworkPathMonitor> monitorForCellular_;
  // Written on "NetworkMonitor" only.
  std::atomic<platform::device::NetworkPathStatus> wifiStatus_{
      platform::device::NetworkPathStatus::requiresConnection};
  std::atomic<platform::device::NetworkPathStatus> cellularStatus_{
      platform::device::NetworkPathStatus::requiresConnection};
  std::shared_ptr<platform::foundation::DispatchQueue> queue_;
};

}  // namespace sentrova
