/*
 * Queues are thin fronts over the scheduler: every async form turns its block or work item into a
 * Job that is due now or after a delay. Timers run on the main queue as a chain of one-shot work
 * items, each scheduling the next after it fires. A timer's block and its pending item live under
 * one lock, so invalidate, fire and schedule all see a consistent state.
 */
#include "platform/foundation/Dispatch.h"

#include <array>
#include <utility>

#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation {

using detail::Job;
using detail::QueueImpl;

WorkItem::WorkItem(std::function<void()> block) : block_(std::move(block)) {}

void WorkItem::perform() {
  // A cancelled item skips its block, even if it is already queued.
  if (!isCancelled() && block_) block_();
}

void WorkItem::cancel() { cancelled_.store(true); }

bool WorkItem::isCancelled() const { return cancelled_.load(); }

DispatchQueue& DispatchQueue::main() {
  static auto* queue = new QueueImpl("main", true, QualityOfService::userInteractive);
  return *queue;
}

DispatchQueue& DispatchQueue::global(QualityOfService qos) {
  static const auto* queues = [] {
    auto* all = new std::array<QueueImpl*, 5>{
        new QueueImpl("global.background", false, QualityOfService::background),
        new QueueImpl("global.utility", false, QualityOfService::utility),
        new QueueImpl("global.default", false, QualityOfService::standard),
        new QueueImpl("global.userInitiated", false, QualityOfService::userInitiated),
        new QueueImpl("global.userInteractive", false, QualityOfService::userInteractive)};
    return all;
  }();
  // Indexed by the enum's numeric value; any value past the array's end falls back to entry 2,
  // global.default.
  auto index = static_cast<std::size_t>(qos);
  return *(*queues)[index < queues->size() ? index : 2];
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
  return std::make_shared<QueueImpl>(std::move(label), true, QualityOfService::standard);
}

void DispatchQueue::async(std::function<void()> block) {
  detail::submitAt(*this, detail::nowNanos(), Job{std::move(block), nullptr});
}

void DispatchQueue::asyncAfter(double seconds, std::function<void()> block) {
  detail::submitAt(*this, detail::nowNanos() + detail::toNanos(seconds),
                   Job{std::move(block), nullptr});
}

bool DispatchQueue::runHereIfIdle(std::function<void()> block) {
  Job job{std::move(block), nullptr};
  return detail::runHere(*this, job);
}

void DispatchQueue::async(std::shared_ptr<WorkItem> item) {
  detail::submitAt(*this, detail::nowNanos(), Job{nullptr, std::move(item)});
}

void DispatchQueue::asyncAfter(double seconds, std::shared_ptr<WorkItem> item) {
  detail::submitAt(*this, detail::nowNanos() + detail::toNanos(seconds),
                   Job{nullptr, std::move(item)});
}

// Timers fire no more often than this, so a zero interval cannot starve the run loop.
constexpr double kMinimumTimerInterval = 0.0001;

Timer::Timer(double interval, bool repeats, std::function<void(Timer&)> block)
    : interval_(interval > kMinimumTimerInterval ? interval : kMinimumTimerInterval),
      repeats_(repeats),
      firing_(Firing{std::move(block), {}}) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats,
                                        std::function<void(Timer&)> block) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
  timer->nextFire_ = detail::nowNanos() + detail::toNanos(timer->interval_);
  timer->schedule();
  return timer;
}

void Timer::schedule() {
  // The pending job holds the timer, and so its block, until it fires or is invalidated.
  auto item = std::make_shared<WorkItem>([self = shared_from_this()] { self->fire(); });
  {
    auto firing = firing_.lock();
    // Validity is checked under the same lock that invalidate takes, so an invalidate that ran
    // first leaves no item queued.
    if (!valid_.load()) return;
    firing->pending = item;
  }
  detail::submitAt(DispatchQueue::main(), nextFire_, Job{nullptr, std::move(item)});
}

void Timer::fire() {
  std::function<void(Timer&)> block;
  {
    auto firing = firing_.lock();
    firing->pending.reset();
    if (!valid_.load()) return;
    // The block is taken out for the call, so the lock is not held while it runs, and an
    // invalidate called inside it finds no block to release.
    block = std::move(firing->block);
  }
  // A one-shot timer is marked invalid before its block runs, so isValid() is already false inside
  // the block.
  if (!repeats_) valid_.store(false);
  if (block) block(*this);
  if (!repeats_) return;
  {
    auto firing = firing_.lock();
    if (!valid_.load()) return;  // invalidated by its own block: `block` is released below
    firing->block = std::move(block);
  }
  // Next fire on the original grid; fires missed while the loop was busy are skipped.
  const std::int64_t step = detail::toNanos(interval_);
  const std::int64_t now = detail::nowNanos();
  nextFire_ += step;
  // e.g. interval 1 s, nextFire 10 s, now 13.4 s: nextFire becomes 11, then 11 + (2 + 1) × 1 = 14
  // s, skipping 12 and 13.
  if (nextFire_ <= now) nextFire_ += ((now - nextFire_) / step + 1) * step;
  schedule();
}

void Timer::invalidate() {
  std::function<void(Timer&)> block;
  std::shared_ptr<WorkItem> pending;
  {
    auto firing = firing_.lock();
    valid_.store(false);
    block = std::move(firing->block);
    pending = firing->pending.lock();
    firing->pending.reset();
  }
  // The job stays in the queue but performs nothing once cancelled.
  if (pending) pending->cancel();
  // `block` and `pending` are released here, outside the lock.
}

bool Timer::isValid() const { return valid_.load(); }

}  // namespace platform::foundation
