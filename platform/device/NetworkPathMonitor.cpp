/*
 * Reports whether any network interface of a given type is up by reading the sysfs net class
 * folder, whose root can be replaced. A monitor started on a queue checks once there, then again
 * every kPollInterval. It calls pathUpdateHandler only when the status differs from the last one,
 * and continues until cancelled or released.
 */
#include "platform/device/NetworkPathMonitor.h"

#include <fstream>
#include <string>

#include "platform/device/SysfsFolder.h"

namespace platform::device {

namespace {

SysfsFolder& netClassRoot() {
  static auto* folder = new SysfsFolder("/sys/class/net");
  return *folder;
}

// Gives an empty string when the file is missing or empty.
std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool isOfType(const std::filesystem::path& interface, NetworkInterfaceType type) {
  std::error_code ec;
  // Wi-Fi is recognised by a wireless or phy80211 entry; every other type is matched by a
  // DEVTYPE=wwan line in uevent.
  if (type == NetworkInterfaceType::wifi) {
    return std::filesystem::exists(interface / "wireless", ec) ||
           std::filesystem::exists(interface / "phy80211", ec);
  }
  std::ifstream uevent(interface / "uevent");
  std::string line;
  while (std::getline(uevent, line)) {
    if (line == "DEVTYPE=wwan") return true;
  }
  return false;
}

}  // namespace

void NetworkPathMonitor::setNetClassRoot(std::filesystem::path root) {
  netClassRoot().set(std::move(root));
}

NetworkPathStatus NetworkPathMonitor::currentStatus(NetworkInterfaceType type) {
  const std::filesystem::path root = netClassRoot().get();
  std::error_code ec;
  // A missing root sets the error code and yields no entries, so the status is unsatisfied.
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    if (!isOfType(entry.path(), type)) continue;
    const std::string state = firstLine(entry.path() / "operstate");
    // A missing carrier file reads as empty, so it counts as connected; only an explicit "0" rules
    // the interface out.
    if (state == "up" && firstLine(entry.path() / "carrier") != "0") {
      return NetworkPathStatus::satisfied;
    }
  }
  return NetworkPathStatus::unsatisfied;
}

std::shared_ptr<NetworkPathMonitor> NetworkPathMonitor::make(NetworkInterfaceType type) {
  return std::shared_ptr<NetworkPathMonitor>(new NetworkPathMonitor(type));
}

void NetworkPathMonitor::start(std::shared_ptr<foundation::DispatchQueue> queue) {
  // Any call counts as the one start, including one with a null queue, which then leaves the
  // monitor unstarted for good.
  if (starts_.fetch_add(1) > 0 || !queue) return;  // a monitor starts once
  queue_ = std::move(queue);
  // A weak pointer, so queued checks do not keep the monitor alive; once it is released, the chain
  // stops at the next check.
  std::weak_ptr<NetworkPathMonitor> weakSelf = weak_from_this();
  queue_->async([weakSelf] {
    if (auto self = weakSelf.lock()) self->check();
  });
}

void NetworkPathMonitor::cancel() { cancelled_.store(true); }

void NetworkPathMonitor::check() {
  // Once cancelled, the check returns without rescheduling, which ends the polling.
  if (cancelled_.load()) return;
  const NetworkPathStatus status = currentStatus(type_);
  if (status != last_) {
    last_ = status;
    // The handler runs on the monitor's queue, only on a change.
    if (pathUpdateHandler) pathUpdateHandler(status);
  }
  std::weak_ptr<NetworkPathMonitor> weakSelf = weak_from_this();
  queue_->asyncAfter(kPollInterval, [weakSelf] {
    if (auto self = weakSelf.lock()) self->check();
  });
}

}  // namespace platform::device
