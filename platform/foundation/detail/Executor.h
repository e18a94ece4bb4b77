#pragma once
// Internal to platform/foundation: what runs the queues. The runtime has two executors behind
// this interface, chosen once at start (Runtime::use): the real one (RealExecutor.cpp: a pool
// of threads and a steady clock, the main queue pumped by the host) and the simulated one
// (SimulatedExecutor.cpp: a virtual clock, everything run by advance() and runUntilIdle()).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation::detail {

inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// A scheduled job. Serial queues are held by their pending jobs.
struct Entry {
  enum class Kind { run, toStrand, drain };
  std::int64_t due = 0;
  std::uint64_t seq = 0;
  Kind kind = Kind::run;
  QueueImpl* queue = nullptr;
  std::shared_ptr<DispatchQueue> keep;
  Job job;
};

// Due-time order, then submission order: a min-heap on (due, seq).
struct Later {
  bool operator()(const Entry& a, const Entry& b) const {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};

class Agenda {
 public:
  void push(Entry entry) {
    entry.seq = seq_++;
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  Entry pop() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry entry = std::move(heap_.back());
    heap_.pop_back();
    return entry;
  }
  bool empty() const { return heap_.empty(); }
  bool dueBy(std::int64_t time) const { return !heap_.empty() && heap_.front().due <= time; }
  std::int64_t nextDue() const { return heap_.front().due; }
  const Entry& front() const { return heap_.front(); }
  template <class Predicate>
  bool any(Predicate predicate) const {
    return std::any_of(heap_.begin(), heap_.end(), predicate);
  }
  std::size_t live() const {
    return static_cast<std::size_t>(std::count_if(
        heap_.begin(), heap_.end(), [](const Entry& e) { return !e.job.cancelled(); }));
  }
  std::vector<Entry> takeAll() {
    seq_ = 0;
    return std::exchange(heap_, {});
  }

 private:
  std::vector<Entry> heap_;
  std::uint64_t seq_ = 0;
};

class Executor {
 public:
  virtual ~Executor() = default;
  // The monotonic clock in nanoseconds, and the wall clock.
  virtual std::int64_t now() = 0;
  virtual Date date() = 0;
  // Schedules a job whose queue and due time (on this executor's clock) are set.
  virtual void submit(Entry entry) = 0;
  // Runs the job at once on the calling thread as `queue` when the queue is idle and this
  // executor allows it (DispatchQueue::asyncOrRunHere); false leaves the job to be submitted.
  virtual bool runHere(QueueImpl& /*queue*/, Job& /*job*/) { return false; }
  // Runs the main queue's due work, waiting at most maxWaitSeconds for some to become due.
  virtual void runMainOnce(double maxWaitSeconds) = 0;
  // Ends runMain() (from any thread); takeStop() is true once after that.
  virtual void stopMain() = 0;
  virtual bool takeStop() = 0;
};

Executor& realExecutor();
Executor& simulatedExecutor();

}  // namespace platform::foundation::detail
