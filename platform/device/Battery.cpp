#include "platform/device/Battery.h"

#include "platform/device/SimulatedBattery.h"
#include "platform/device/SysfsBattery.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"

namespace platform::device {

Battery& Battery::shared() {
  static auto* instance = new Battery();
  return *instance;
}

void Battery::use(std::shared_ptr<BatterySource> source) {
  auto& battery = shared();
  {
    std::lock_guard lock(battery.mutex_);
    battery.source_ = std::move(source);
    battery.last_ = battery.monitoring_ ? battery.source_->read() : BatteryState::unknown;
  }
  battery.updatePolling();
}

std::shared_ptr<BatterySource> Battery::source() const {
  std::lock_guard lock(mutex_);
  if (!source_ && foundation::Runtime::kind() == foundation::RuntimeKind::simulated) {
    source_ = std::make_shared<SimulatedBattery>();
  }
  if (!source_) source_ = std::make_shared<SysfsBattery>();
  return source_;
}

void Battery::setMonitoringEnabled(bool enabled) {
  auto src = source();
  {
    std::lock_guard lock(mutex_);
    if (monitoring_ == enabled) return;
    monitoring_ = enabled;
    last_ = enabled ? src->read() : BatteryState::unknown;
  }
  updatePolling();
}

bool Battery::isMonitoringEnabled() const {
  std::lock_guard lock(mutex_);
  return monitoring_;
}

BatteryState Battery::state() const {
  auto src = source();
  std::lock_guard lock(mutex_);
  return monitoring_ ? last_ : BatteryState::unknown;
}

bool Battery::isAvailable() const { return source()->isAvailable(); }

void Battery::updatePolling() {
  auto src = source();
  std::lock_guard lock(mutex_);
  const bool wanted = monitoring_ && !src->pushesChanges();
  if (wanted && !poll_) {
    poll_ = foundation::Timer::scheduled(kPollInterval, true,
                                         [](foundation::Timer&) { Battery::shared().refresh(); });
  } else if (!wanted && poll_) {
    poll_->invalidate();
    poll_.reset();
  }
}

void Battery::refresh() {
  auto src = source();
  const BatteryState now = src->read();
  {
    std::lock_guard lock(mutex_);
    if (!monitoring_ || now == last_) return;
    last_ = now;
  }
  auto post = [] {
    foundation::NotificationCenter::defaultCenter().post(kStateDidChangeNotification);
  };
  if (foundation::DispatchQueue::main().isCurrent()) {
    post();
  } else {
    foundation::DispatchQueue::main().async(post);
  }
}

}  // namespace platform::device
