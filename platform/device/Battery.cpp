/*
 * Tracks the battery state for the shared instance. The source lives in a backend slot, and a
 * guarded State holds the monitoring flag, the last state read and an optional poll timer. Turning
 * monitoring on or installing a source reads once. updatePolling keeps a repeating timer only for
 * sources that do not push their own changes. refresh records a changed state and posts the
 * notification on the main queue.
 */
#include "platform/device/Battery.h"

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::device {

namespace {

// Unknown and unavailable; it never pushes changes, so monitoring with it polls.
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
    auto state = battery.state_.lock();
    // A newly installed source is read at once while monitoring, so state() reflects it without
    // waiting for a poll.
    state->last = state->monitoring ? installed->read() : BatteryState::unknown;
  }
  // Re-evaluated because the new source may push changes or need polling.
  battery.updatePolling();
}

std::shared_ptr<BatterySource> Battery::source() const { return slot().get(); }

void Battery::setMonitoringEnabled(bool enabled) {
  auto src = source();
  {
    auto state = state_.lock();
    // Setting the same value returns early, with no re-read and no change to polling.
    if (state->monitoring == enabled) return;
    state->monitoring = enabled;
    state->last = enabled ? src->read() : BatteryState::unknown;
  }
  updatePolling();
}

bool Battery::isMonitoringEnabled() const { return state_.lock()->monitoring; }

BatteryState Battery::state() const {
  auto src = source();
  auto state = state_.lock();
  return state->monitoring ? state->last : BatteryState::unknown;
}

bool Battery::isAvailable() const { return source()->isAvailable(); }

// Polling is wanted only while monitoring with a source that does not push. A polled source is
// read every kPollInterval; a pushing source gets no timer, and a timer left from an earlier
// source is invalidated.
void Battery::updatePolling() {
  auto src = source();
  auto state = state_.lock();
  const bool wanted = state->monitoring && !src->pushesChanges();
  if (wanted && !state->poll) {
    state->poll = foundation::Timer::scheduled(
        kPollInterval, true, [](foundation::Timer&) { Battery::shared().refresh(); });
  } else if (!wanted && state->poll) {
    state->poll->invalidate();
    state->poll.reset();
  }
}

void Battery::refresh() {
  auto src = source();
  const BatteryState now = src->read();
  {
    auto state = state_.lock();
    // No notification while monitoring is off or when the read matches the last state.
    if (!state->monitoring || now == state->last) return;
    state->last = now;
  }
  auto post = [] {
    foundation::NotificationCenter::defaultCenter().post(kStateDidChangeNotification);
  };
  // Posted outside the lock. On the main queue it is posted at once, otherwise queued there.
  if (foundation::DispatchQueue::main().isCurrent()) {
    post();
  } else {
    foundation::DispatchQueue::main().async(post);
  }
}

}  // namespace platform::device
