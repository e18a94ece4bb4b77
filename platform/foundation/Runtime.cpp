#include "platform/foundation/Runtime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation {

using detail::Job;
using detail::QueueImpl;

namespace {

std::atomic<RuntimeKind> gKind{RuntimeKind::real};
thread_local DispatchQueue* tCurrent = nullptr;

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// The virtual clock stops here rather than overflow (about 290 years).
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max() / 1000 * 999;

std::int64_t steadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::chrono::steady_clock::time_point steadyPoint(std::int64_t nanos) {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanos));
}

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

// ---- Simulated runtime: one logical executor for every queue, run by advance/runUntilIdle.

class SimulatedEngine {
 public:
  static SimulatedEngine& shared() {
    static auto* engine = new SimulatedEngine;
    return *engine;
  }

  void submit(Entry entry) {
    std::lock_guard lock(mutex_);
    agenda_.push(std::move(entry));
  }

  std::int64_t now() {
    std::lock_guard lock(mutex_);
    return now_;
  }

  void advance(double seconds) {
    std::int64_t target;
    {
      std::lock_guard lock(mutex_);
      target = now_ + std::min(detail::toNanos(seconds), kLatest - now_);
    }
    while (runOne(target)) {
    }
    std::lock_guard lock(mutex_);
    now_ = std::max(now_, target);
  }

  void runUntilIdle() {
    while (runOne(now())) {
    }
  }

  // Runs what is due now, else moves at most maxWait to the next due job and runs that.
  void runOnce(double maxWaitSeconds) {
    std::int64_t limit;
    {
      std::lock_guard lock(mutex_);
      limit = now_;
      if (!agenda_.dueBy(now_)) {
        const std::int64_t latest =
            now_ + std::min(detail::toNanos(maxWaitSeconds), kLatest - now_);
        limit = agenda_.empty() ? latest : std::min(latest, agenda_.nextDue());
      }
    }
    while (runOne(limit)) {
    }
    std::lock_guard lock(mutex_);
    now_ = std::max(now_, limit);
  }

  void reset() {
    // Dropped blocks may release objects whose destructors schedule more: drop until empty.
    for (int round = 0; round < 100; ++round) {
      std::vector<Entry> dropped;
      {
        std::lock_guard lock(mutex_);
        dropped = agenda_.takeAll();
        now_ = 0;
      }
      if (dropped.empty()) break;
    }
  }

  double virtualTime() { return static_cast<double>(now()) / kNanosPerSecond; }

  std::size_t pending() {
    std::lock_guard lock(mutex_);
    return agenda_.live();
  }

 private:
  bool runOne(std::int64_t limit) {
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      if (!agenda_.dueBy(limit)) return false;
      entry = agenda_.pop();
      now_ = std::max(now_, entry.due);
    }
    detail::runOn(*entry.queue, entry.job);
    return true;
  }

  std::mutex mutex_;
  Agenda agenda_;
  std::int64_t now_ = 0;
};

// ---- Real runtime: the main queue is pumped by the host thread; everything else runs on a
// pool of detached threads that live for the whole process.

class MainLoop {
 public:
  static MainLoop& shared() {
    static auto* loop = new MainLoop;
    return *loop;
  }

  void submit(Entry entry) {
    {
      std::lock_guard lock(mutex_);
      agenda_.push(std::move(entry));
    }
    wake_.notify_all();
  }

  void runOnce(double maxWaitSeconds) {
    std::vector<Entry> ready;
    std::vector<Entry> cancelled;  // released after the lock
    {
      std::unique_lock lock(mutex_);
      const std::int64_t deadline = steadyNanos() + detail::toNanos(maxWaitSeconds);
      for (;;) {
        // A cancelled job is nothing to wake up for.
        while (!agenda_.empty() && agenda_.front().job.cancelled()) {
          cancelled.push_back(agenda_.pop());
        }
        const std::int64_t now = steadyNanos();
        if (stop_ || agenda_.dueBy(now) || now >= deadline) break;
        const std::int64_t wake =
            agenda_.empty() ? deadline : std::min(deadline, agenda_.nextDue());
        wake_.wait_until(lock, steadyPoint(wake));
      }
      // Only what is due now: work these blocks schedule for now runs on the next turn.
      const std::int64_t now = steadyNanos();
      while (agenda_.dueBy(now)) ready.push_back(agenda_.pop());
    }
    for (auto& entry : ready) detail::runOn(*entry.queue, entry.job);
  }

  // True once after stop() was called.
  bool takeStop() {
    std::lock_guard lock(mutex_);
    return std::exchange(stop_, false);
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  Agenda agenda_;
  bool stop_ = false;
};

class ThreadPool {
 public:
  static ThreadPool& shared() {
    static auto* pool = new ThreadPool;
    return *pool;
  }

  void submit(Entry entry) {
    {
      std::lock_guard lock(mutex_);
      if (threads_ == 0) start();
      agenda_.push(std::move(entry));
      growIfBusy();
    }
    wake_.notify_one();
  }

 private:
  // A few threads to start with; more when every thread is busy (a job may block on I/O or
  // wait for another job), up to a limit. Called with mutex_ held.
  void start() {
    std::atexit([] { ThreadPool::shared().quiesce(); });
    const int count = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
    for (int i = 0; i < count; ++i) spawn();
  }
  void spawn() {
    ++threads_;
    ++waiting_;  // counted as waiting until it has started, so a burst starts one thread
    std::thread([this] { work(); }).detach();
  }
  void growIfBusy() {
    static constexpr int kMostThreads = 64;
    if (waiting_ == 0 && threads_ < kMostThreads && agenda_.dueBy(steadyNanos())) spawn();
  }

  // At exit no new job starts, and running ones get a moment to finish before static objects
  // are destroyed under them. The wait is short, so a job that blocks cannot hang the exit.
  void quiesce() {
    std::unique_lock lock(mutex_);
    exiting_ = true;
    const int own = tPoolThread ? 1 : 0;  // exit called from a job
    quiet_.wait_for(lock, std::chrono::milliseconds(200), [&] { return active_ <= own; });
  }

  void work() {
    tPoolThread = true;
    std::unique_lock lock(mutex_);
    --waiting_;
    for (;;) {
      if (exiting_ || agenda_.empty()) {
        ++waiting_;
        wake_.wait(lock);
        --waiting_;
        continue;
      }
      const std::int64_t due = agenda_.nextDue();
      if (due > steadyNanos()) {
        ++waiting_;
        wake_.wait_until(lock, steadyPoint(due));
        --waiting_;
        continue;
      }
      Entry entry = agenda_.pop();
      // Someone else takes over watching what is left.
      if (!agenda_.empty()) {
        wake_.notify_one();
        growIfBusy();
      }
      if (entry.kind == Entry::Kind::toStrand) {
        // Moved into the strand under the pool's lock, so a serial queue's jobs keep the
        // (due, submission) order of the agenda.
        toStrand(std::move(entry));
        continue;
      }
      ++active_;
      lock.unlock();
      if (entry.kind == Entry::Kind::drain) {
        drain(*entry.queue);
      } else {
        detail::runOn(*entry.queue, entry.job);
      }
      entry = Entry{};  // release the block outside the lock
      lock.lock();
      --active_;
      if (exiting_) quiet_.notify_all();
    }
  }

  // Called with mutex_ held.
  void toStrand(Entry entry) {
    QueueImpl& queue = *entry.queue;
    bool startDrain = false;
    {
      std::lock_guard strandLock(queue.strandMutex);
      queue.strand.push_back(std::move(entry.job));
      if (!queue.draining) startDrain = queue.draining = true;
    }
    if (startDrain) {
      Entry drainEntry;
      drainEntry.due = steadyNanos();
      drainEntry.kind = Entry::Kind::drain;
      drainEntry.queue = entry.queue;
      drainEntry.keep = std::move(entry.keep);
      agenda_.push(std::move(drainEntry));
    }
  }

  // Runs a serial queue's ready jobs one at a time, in order.
  void drain(QueueImpl& queue) {
    for (;;) {
      Job job;
      {
        if (exiting_.load()) return;  // stays marked draining: nothing restarts it
        std::lock_guard lock(queue.strandMutex);
        if (queue.strand.empty()) {
          queue.draining = false;
          return;
        }
        job = std::move(queue.strand.front());
        queue.strand.pop_front();
      }
      detail::runOn(queue, job);
    }
  }

  static inline thread_local bool tPoolThread = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable quiet_;
  Agenda agenda_;
  int threads_ = 0;                   // started so far
  int waiting_ = 0;                   // threads waiting for work
  int active_ = 0;                    // jobs running now
  std::atomic<bool> exiting_{false};  // set once, at exit, under mutex_
};

}  // namespace

namespace detail {

void Job::run() {
  if (item) {
    item->perform();
  } else if (block) {
    block();
  }
}

std::int64_t toNanos(double seconds) {
  constexpr double kLongest = 100.0 * 365 * 24 * 3600;
  if (!(seconds > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::llround(std::min(seconds, kLongest) * kNanosPerSecond));
}

std::int64_t nowNanos() {
  return Runtime::kind() == RuntimeKind::simulated ? SimulatedEngine::shared().now()
                                                   : steadyNanos();
}

void submitAt(DispatchQueue& queue, std::int64_t dueNanos, Job job) {
  auto& impl = static_cast<QueueImpl&>(queue);
  Entry entry;
  entry.due = dueNanos;
  entry.queue = &impl;
  entry.job = std::move(job);
  // Serial queues other than main are owned by handles and by their pending work.
  if (&queue != &DispatchQueue::main() && queue.isSerial()) entry.keep = queue.shared_from_this();
  if (Runtime::kind() == RuntimeKind::simulated) {
    SimulatedEngine::shared().submit(std::move(entry));
  } else if (&queue == &DispatchQueue::main()) {
    MainLoop::shared().submit(std::move(entry));
  } else {
    if (queue.isSerial()) entry.kind = Entry::Kind::toStrand;
    ThreadPool::shared().submit(std::move(entry));
  }
}

void runOn(DispatchQueue& queue, Job& job) {
  if (job.cancelled()) return;
  DispatchQueue* saved = std::exchange(tCurrent, &queue);
  struct Restore {
    DispatchQueue* saved;
    ~Restore() { tCurrent = saved; }
  } restore{saved};
  job.run();
}

}  // namespace detail

DispatchQueue* DispatchQueue::current() { return tCurrent; }

void Runtime::use(RuntimeKind kind) { gKind.store(kind); }

RuntimeKind Runtime::kind() { return gKind.load(); }

void Runtime::runMainOnce(double maxWaitSeconds) {
  if (kind() == RuntimeKind::simulated) {
    SimulatedEngine::shared().runOnce(maxWaitSeconds);
  } else {
    MainLoop::shared().runOnce(maxWaitSeconds);
  }
}

void Runtime::runMain() {
  while (!MainLoop::shared().takeStop()) runMainOnce(1.0);
}

void Runtime::stopMain() { MainLoop::shared().stop(); }

void Simulation::advance(double seconds) { SimulatedEngine::shared().advance(seconds); }

void Simulation::runUntilIdle() { SimulatedEngine::shared().runUntilIdle(); }

void Simulation::reset() { SimulatedEngine::shared().reset(); }

double Simulation::virtualTime() { return SimulatedEngine::shared().virtualTime(); }

std::size_t Simulation::pendingCount() { return SimulatedEngine::shared().pending(); }

}  // namespace platform::foundation
