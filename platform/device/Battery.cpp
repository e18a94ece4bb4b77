#include "platform/device/Battery.h"

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::device {

namespace {

class NoBattery : public BatterySource {
 public:
  BatteryState read() override { return BatteryState::unknown; }
  bool isAvailable() override { return false; }
};

foundation::BackendSlot<BatterySource>& slot() {
  static auto* slot = new foundation::BackendSlot<BatterySource>(
      "Battery", [] { return std::make_shared<NoBattery>(); });
  return *slot;
}

}  // namespace

Battery& Battery::shared() {
  static auto* instance = new Battery();
  return *instance;
}

void Battery::use(std::shared_ptr<BatterySource> source) {
  slot().install(std::move(source));
  auto& battery = shared();
  auto installed = battery.source();
  {
    std::lock_guard lock(battery.mutex_);
    battery.last_ = battery.monitoring_ ? installed->read() : BatteryState::unknown;
  }
  battery.updatePolling();
}

std::shared_ptr<BatterySource> Battery::source() const { return slot().get(); }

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
