#pragma once
// Internal to platform/foundation: the pieces queues, timers, clocks and tasks share with the two
// runtimes. Nothing outside this folder includes it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Guarded.h"

namespace platform::foundation::detail {

// One unit of work: a plain block or a cancellable work item.
struct Job {
  std::function<void()> block;
  std::shared_ptr<WorkItem> item;

  bool cancelled() const { return item && item->isCancelled(); }
  void run();
};

// The concrete queue. Serial queues on the real runtime keep their ready jobs in a strand that
// one pool thread at a time drains.
class QueueImpl final : public DispatchQueue {
 public:
  QueueImpl(std::string label, bool serial, QualityOfService qos)
      : DispatchQueue(std::move(label), serial, qos) {}

  struct Strand {
    std::deque<Job> jobs;
    bool draining = false;  // a pool thread is draining the jobs
  };
  Guarded<Strand> strand;
};

// Seconds to nanoseconds, clamped to [0, about a century]; NaN counts as 0.
std::int64_t toNanos(double seconds);

// The runtime's monotonic clock in nanoseconds and its wall clock (virtual on the simulated
// runtime).
std::int64_t nowNanos();
Date wallClockNow();

// Schedules a job on a queue at an absolute time of the runtime's monotonic clock.
void submitAt(DispatchQueue& queue, std::int64_t dueNanos, Job job);

// Runs a job at once on this thread as `queue`, when the executor can and the queue is idle
// (DispatchQueue::asyncOrRunHere); false, with the job untouched, when it must be submitted.
bool runHere(DispatchQueue& queue, Job& job);

// Runs a job with `queue` as the current queue of this thread.
void runOn(DispatchQueue& queue, Job& job);

}  // namespace platform::foundation::detail
