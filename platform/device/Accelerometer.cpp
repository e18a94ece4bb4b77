#include "platform/device/Accelerometer.h"

#include <atomic>

#include "platform/device/IioAccelerometer.h"
#include "platform/device/SimulatedAccelerometer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"

namespace platform::device {

namespace {
std::mutex sourceMutex;
std::shared_ptr<AccelerometerSource>& sourceSlot() {
  static auto* slot = new std::shared_ptr<AccelerometerSource>();
  return *slot;
}
}  // namespace

std::shared_ptr<AccelerometerSource> Accelerometer::source() {
  std::lock_guard lock(sourceMutex);
  auto& slot = sourceSlot();
  if (!slot && foundation::Runtime::kind() == foundation::RuntimeKind::simulated) {
    slot = std::make_shared<SimulatedAccelerometer>();
  }
  if (!slot) slot = std::make_shared<IioAccelerometer>();
  return slot;
}

void Accelerometer::use(std::shared_ptr<AccelerometerSource> source) {
  std::lock_guard lock(sourceMutex);
  sourceSlot() = std::move(source);
}

// One run of updates: each tick reads a sample, hands it to the handler, then schedules the
// next tick; a stop ends the chain at its next tick.
struct Accelerometer::Updates : std::enable_shared_from_this<Updates> {
  std::atomic<bool> active{true};
  foundation::DispatchQueue* queue = nullptr;
  double interval = 0.1;
  std::shared_ptr<AccelerometerSource> source;
  Handler handler;

  void schedule() {
    queue->asyncAfter(interval, [self = shared_from_this()] { self->tick(); });
  }
  void tick() {
    if (!active.load()) return;
    std::optional<AccelerometerData> data;
    if (auto a = source->read()) data = AccelerometerData{*a, foundation::Clock::monotonic()};
    handler(data);
    if (active.load()) schedule();
  }
};

Accelerometer::~Accelerometer() { stopAccelerometerUpdates(); }

bool Accelerometer::isAccelerometerAvailable() const { return source()->isAvailable(); }

void Accelerometer::setAccelerometerUpdateInterval(double seconds) {
  std::lock_guard lock(mutex_);
  interval_ = seconds > 0.001 ? seconds : 0.001;
}

double Accelerometer::accelerometerUpdateInterval() const {
  std::lock_guard lock(mutex_);
  return interval_;
}

void Accelerometer::startAccelerometerUpdates(foundation::DispatchQueue& queue, Handler handler) {
  auto src = source();
  if (!src->isAvailable() || !handler) return;
  auto updates = std::make_shared<Updates>();
  updates->queue = &queue;
  updates->source = std::move(src);
  updates->handler = std::move(handler);
  {
    std::lock_guard lock(mutex_);
    updates->interval = interval_;
    if (updates_) updates_->active.store(false);
    updates_ = updates;
  }
  updates->schedule();
}

void Accelerometer::stopAccelerometerUpdates() {
  std::lock_guard lock(mutex_);
  if (updates_) updates_->active.store(false);
  updates_.reset();
}

bool Accelerometer::isAccelerometerActive() const {
  std::lock_guard lock(mutex_);
  return updates_ != nullptr;
}

}  // namespace platform::device
