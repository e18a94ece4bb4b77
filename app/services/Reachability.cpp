/*
 * Keeps the latest Wi-Fi and cellular path statuses in two atomics. start installs a handler on
 * each monitor that stores its updates, then starts both monitors on one serial queue.
 */
#include "services/Reachability.h"

namespace sentrova {

using platform::device::NetworkInterfaceType;
using platform::device::NetworkPathMonitor;
using platform::device::NetworkPathStatus;

Reachability& Reachability::shared() {
  // The owning shared_ptr is never freed, so the object lives for the whole run and weak_from_this
  // works in start.
  static auto* instance = new std::shared_ptr<Reachability>(make());
  return **instance;
}

std::shared_ptr<Reachability> Reachability::make() {
  // Built with new because the constructor is protected.
  return std::shared_ptr<Reachability>(new Reachability());
}

Reachability::Reachability()
    : monitorForWifi_(NetworkPathMonitor::make(NetworkInterfaceType::wifi)),
      monitorForCellular_(NetworkPathMonitor::make(NetworkInterfaceType::cellular)) {}

void Reachability::start() {
  std::weak_ptr<Reachability> weakSelf = weak_from_this();
  monitorForWifi_->pathUpdateHandler = [weakSelf](NetworkPathStatus status) {
    if (auto self = weakSelf.lock()) self->wifiStatus_.store(status);
  };
  monitorForCellular_->pathUpdateHandler = [weakSelf](NetworkPathStatus status) {
    if (auto self = weakSelf.lock()) self->cellularStatus_.store(status);
  };
  queue_ = platform::foundation::DispatchQueue::makeSerial(kQueueLabel);
  monitorForCellular_->start(queue_);
  monitorForWifi_->start(queue_);
}

}  // namespace sentrova
