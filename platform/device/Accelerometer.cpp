/*
 * Delivers acceleration samples from the process-wide source to a handler on a caller's dispatch
 * queue. Each Accelerometer keeps, under a guard, its interval and at most one running Updates.
 * Starting builds an Updates holding the source, handler, queue and interval, marks any previous
 * run inactive, and schedules the first tick. Each tick reads, delivers, then schedules itself
 * again while still active. Stopping, or destroying the instance, only clears the flag, and the
 * pending tick then ends the chain.
 */
#include "platform/device/Accelerometer.h"

#include <atomic>

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Clock.h"

namespace platform::device {

namespace {

// Reports no device and gives no reading, so startAccelerometerUpdates returns without starting.
class NoAccelerometer : public AccelerometerSource {
 public:
  bool isAvailable() override { return false; }
  std::optional<Acceleration> read() override { return std::nullopt; }
};

foundation::BackendSlot<AccelerometerSource>& slot() {
  // Allocated and never freed, so the slot stays usable even during static destruction.
  static auto* slot = new foundation::BackendSlot<AccelerometerSource>(
      "Accelerometer", [] { return std::make_shared<NoAccelerometer>(); });
  return *slot;
}

}  // namespace

std::shared_ptr<AccelerometerSource> Accelerometer::source() { return slot().get(); }

void Accelerometer::use(std::shared_ptr<AccelerometerSource> source) {
  slot().install(std::move(source));
}

// One run of updates: each tick reads a sample, hands it to the handler, then schedules the
// next tick; a stop ends the chain at its next tick.
struct Accelerometer::Updates : std::enable_shared_from_this<Updates> {
  // Atomic because ticks read it on the queue's thread while stop and start clear it from others.
  std::atomic<bool> active{true};
  foundation::DispatchQueue* queue = nullptr;
  double interval = 0.1;
  std::shared_ptr<AccelerometerSource> source;
  Handler handler;

  void schedule() {
    // The closure holds a shared_ptr to this run, keeping it alive until its last queued tick has
    // run, even after the Accelerometer has dropped it.
    queue->asyncAfter(interval, [self = shared_from_this()] { self->tick(); });
  }
  void tick() {
    if (!active.load()) return;
    std::optional<AccelerometerData> data;
    if (auto a = source->read()) data = AccelerometerData{*a, foundation::Clock::monotonic()};
    handler(data);
    // Checked again after the handler, so a stop made from inside the handler schedules no further
    // tick.
    if (active.load()) schedule();
  }
};

// Queued ticks may still run afterwards, but they see the cleared flag and return without reading.
Accelerometer::~Accelerometer() { stopAccelerometerUpdates(); }

bool Accelerometer::isAccelerometerAvailable() const { return source()->isAvailable(); }

void Accelerometer::setAccelerometerUpdateInterval(double seconds) {
  // Floors the interval at 1 ms, so 0 or -5 becomes 0.001. A running start keeps the interval it
  // copied.
  state_.lock()->interval = seconds > 0.001 ? seconds : 0.001;
}

double Accelerometer::accelerometerUpdateInterval() const { return state_.lock()->interval; }

void Accelerometer::startAccelerometerUpdates(foundation::DispatchQueue& queue, Handler handler) {
  auto src = source();
  // On an unavailable source or an empty handler, any run already going is left untouched.
  if (!src->isAvailable() || !handler) return;
  auto updates = std::make_shared<Updates>();
  updates->queue = &queue;
  updates->source = std::move(src);
  updates->handler = std::move(handler);
  {
    auto state = state_.lock();
    updates->interval = state->interval;
    if (state->updates) state->updates->active.store(false);
    state->updates = updates;
  }
  // Scheduled after the lock is released.
  updates->schedule();
}

void Accelerometer::stopAccelerometerUpdates() {
  auto state = state_.lock();
  if (state->updates) state->updates->active.store(false);
  state->updates.reset();
}

bool Accelerometer::isAccelerometerActive() const { return state_.lock()->updates != nullptr; }

}  // namespace platform::device
