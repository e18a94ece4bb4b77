/*
 * Routes every Runtime call and the detail scheduling helpers to one Executor. That executor is
 * held in an atomic pointer set by use(), and the real executor is used while the pointer is
 * unset. runOn records, per thread, the queue whose job is running, so DispatchQueue::current can
 * report it.
 */
#include "platform/foundation/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/detail/Executor.h"
#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation {

namespace {

std::atomic<RuntimeKind> gKind{RuntimeKind::real};
std::atomic<detail::Executor*> gExecutor{nullptr};
thread_local DispatchQueue* tCurrent = nullptr;

detail::Executor& executor() {
  if (auto* chosen = gExecutor.load()) return *chosen;
  return detail::realExecutor();
}

}  // namespace

namespace detail {

void Job::run() {
  // A job that holds an item runs it and ignores block.
  if (item) {
    item->perform();
  } else if (block) {
    block();
  }
}

std::int64_t toNanos(double seconds) {
  constexpr double kLongest = 100.0 * 365 * 24 * 3600;
  // NaN, zero and negative durations give 0. Longer ones are clamped to 100 years of 365 days,
  // then scaled and rounded to the nearest nanosecond.
  if (!(seconds > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::llround(std::min(seconds, kLongest) * kNanosPerSecond));
}

std::int64_t nowNanos() { return executor().now(); }

Date wallClockNow() { return executor().date(); }

void submitAt(DispatchQueue& queue, std::int64_t dueNanos, Job job) {
  auto& impl = static_cast<QueueImpl&>(queue);
  Entry entry;
  entry.due = dueNanos;
  entry.queue = &impl;
  entry.job = std::move(job);
  // Serial queues other than main are owned by handles and by their pending work.
  if (&queue != &DispatchQueue::main() && queue.isSerial()) entry.keep = queue.shared_from_this();
  executor().submit(std::move(entry));
}

bool runHere(DispatchQueue& queue, Job& job) {
  return executor().runHere(static_cast<QueueImpl&>(queue), job);
}

void runOn(DispatchQueue& queue, Job& job) {
  if (job.cancelled()) return;
  // The destructor of restore puts back the previous queue even if the job throws, so a nested run
  // on another queue leaves the outer one current again.
  DispatchQueue* saved = std::exchange(tCurrent, &queue);
  struct Restore {
    DispatchQueue* saved;
    ~Restore() { tCurrent = saved; }
  } restore{saved};
  job.run();
}

}  // namespace detail

DispatchQueue* DispatchQueue::current() { return tCurrent; }

void Runtime::use(RuntimeKind kind) {
  gKind.store(kind);
  gExecutor.store(kind == RuntimeKind::simulated ? &detail::simulatedExecutor()
                                                 : &detail::realExecutor());
}

RuntimeKind Runtime::kind() { return gKind.load(); }

void Runtime::runMainOnce(double maxWaitSeconds) { executor().runMainOnce(maxWaitSeconds); }

// takeStop is checked between passes, and each pass waits at most one second for due work.
void Runtime::runMain() {
  while (!executor().takeStop()) runMainOnce(1.0);
}

void Runtime::stopMain() { executor().stopMain(); }

}  // namespace platform::foundation
