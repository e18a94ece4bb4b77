#pragma once
// Watches the network path over one kind of interface, from the kernel's view of the network
// interfaces (/sys/class/net): Wi-Fi interfaces have a "wireless" or "phy80211" entry, cellular
// ones are of the device type "wwan". The path is satisfied while such an interface is up with a
// carrier. The handler is called on the monitor's queue with the first status after start and
// with every change after it; the interfaces are looked at again every few seconds.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"

namespace platform::device {

enum class NetworkPathStatus { satisfied, unsatisfied, requiresConnection };
enum class NetworkInterfaceType { wifi, cellular };

class NetworkPathMonitor : public std::enable_shared_from_this<NetworkPathMonitor> {
 public:
  static constexpr double kPollInterval = 5.0;

  static std::shared_ptr<NetworkPathMonitor> make(NetworkInterfaceType requiredInterfaceType);
  // Where the interfaces are looked for (tests point it at a folder of their own).
  static void setNetClassRoot(std::filesystem::path root);
  // The status of the path over `type` now.
  static NetworkPathStatus currentStatus(NetworkInterfaceType type);

  // Set before start; called on the queue given to start.
  std::function<void(NetworkPathStatus)> pathUpdateHandler;

  void start(std::shared_ptr<foundation::DispatchQueue> queue);
  void cancel();
  int startCount() const { return starts_.load(); }
  NetworkInterfaceType requiredInterfaceType() const { return type_; }

 private:
  explicit NetworkPathMonitor(NetworkInterfaceType type) : type_(type) {}
  void check();

  const NetworkInterfaceType type_;
  std::shared_ptr<foundation::DispatchQueue> queue_;  // written once by start
  std::optional<NetworkPathStatus> last_;             // on the queue only
  std::atomic<bool> cancelled_{false};
  std::atomic<int> starts_{0};
};

}  // namespace platform::device
