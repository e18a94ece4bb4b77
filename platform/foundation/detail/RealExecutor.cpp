#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/detail/Executor.h"

namespace platform::foundation::detail {

namespace {

std::int64_t steadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::chrono::steady_clock::time_point steadyPoint(std::int64_t nanos) {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanos));
}

// The main queue is pumped by the host thread; everything else runs on a pool of detached
// threads that live for the whole process.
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
      const std::int64_t deadline = steadyNanos() + toNanos(maxWaitSeconds);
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
    for (auto& entry : ready) runOn(*entry.queue, entry.job);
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
  // Not a Guarded: the loop waits on wake_ without a predicate (any change re-plans the wait).
  std::mutex mutex_;  // guards agenda_ and stop_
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
    std::lock_guard lock(mutex_);
    if (threads_ == 0) start();
    const std::int64_t due = entry.due;
    agenda_.push(std::move(entry));
    growIfBusy();
    callFor(due);
  }

  // DispatchQueue::asyncOrRunHere on a serial queue: runs the job on this thread when the queue
  // has nothing running (no drain), nothing waiting in its strand and nothing due in the agenda,
  // marking the strand as drained meanwhile, so what comes in waits and runs after.
  bool runHere(QueueImpl& queue, Job& job) {
    const auto keep = queue.shared_from_this();
    {
      std::lock_guard lock(mutex_);
      if (exiting_) return false;
      const std::int64_t now = steadyNanos();
      if (agenda_.any([&](const Entry& e) { return e.queue == &queue && e.due <= now; })) {
        return false;
      }
      auto strand = queue.strand.lock();
      if (strand->draining || !strand->jobs.empty()) return false;
      strand->draining = true;
    }
    runOn(queue, job);
    std::lock_guard lock(mutex_);
    {
      auto strand = queue.strand.lock();
      if (strand->jobs.empty()) {
        strand->draining = false;
        return true;
      }
    }
    // Jobs came in meanwhile: a pool thread drains them.
    if (threads_ == 0) start();
    Entry drainEntry;
    drainEntry.due = steadyNanos();
    drainEntry.kind = Entry::Kind::drain;
    drainEntry.queue = &queue;
    drainEntry.keep = keep;
    const std::int64_t due = drainEntry.due;
    agenda_.push(std::move(drainEntry));
    growIfBusy();
    callFor(due);
    return true;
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
  // Wakes at most one thread for a job due at `due` that is (or has just become) in the agenda:
  // an idle thread for a job due now, else the watcher; for a later job the watcher when it must
  // wake sooner, or an idle thread to become the watcher when there is none. Called with mutex_
  // held. One wakeup per job: the pool's threads never wake all together.
  void callFor(std::int64_t due) {
    if (due <= steadyNanos()) {
      if (idle_ > 0) {
        wake_.notify_one();
      } else if (watching_) {
        watch_.notify_one();
      }
    } else if (watching_) {
      if (due < watchedDue_) watch_.notify_one();
    } else if (idle_ > 0) {
      wake_.notify_one();
    }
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
      // One thread at a time (the watcher) sleeps until the next job is due; the others sleep
      // until they are called.
      const bool nothing = exiting_ || agenda_.empty();
      if (nothing || agenda_.nextDue() > steadyNanos()) {
        ++waiting_;
        if (nothing || watching_) {
          ++idle_;
          wake_.wait(lock);
          --idle_;
        } else {
          watching_ = true;
          watchedDue_ = agenda_.nextDue();
          watch_.wait_until(lock, steadyPoint(watchedDue_));
          watching_ = false;
        }
        --waiting_;
        continue;
      }
      Entry entry = agenda_.pop();
      if (entry.kind == Entry::Kind::toStrand) {
        // Moved into the strand under the pool's lock, so a serial queue's jobs keep the
        // (due, submission) order of the agenda. This thread goes on with the agenda at once.
        toStrand(std::move(entry));
        continue;
      }
      // Someone else takes over what is left: the next job due now, or watching for it.
      if (!agenda_.empty()) {
        callFor(agenda_.nextDue());
        growIfBusy();
      }
      ++active_;
      lock.unlock();
      if (entry.kind == Entry::Kind::drain) {
        drain(*entry.queue);
      } else {
        runOn(*entry.queue, entry.job);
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
      auto strand = queue.strand.lock();
      strand->jobs.push_back(std::move(entry.job));
      if (!strand->draining) startDrain = strand->draining = true;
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
        auto strand = queue.strand.lock();
        if (strand->jobs.empty()) {
          strand->draining = false;
          return;
        }
        job = std::move(strand->jobs.front());
        strand->jobs.pop_front();
      }
      runOn(queue, job);
    }
  }

  static inline thread_local bool tPoolThread = false;
  // Not a Guarded: a worker keeps the lock between jobs, drops it around each job and waits on
  // three condition variables without a predicate. Guards agenda_, the counts and the watch.
  std::mutex mutex_;
  std::condition_variable wake_;   // idle threads wait here to be called
  std::condition_variable watch_;  // the watcher waits here until the next job is due
  std::condition_variable quiet_;
  Agenda agenda_;
  int threads_ = 0;                   // started so far
  int waiting_ = 0;                   // threads waiting for work (idle, watching or starting)
  int idle_ = 0;                      // threads waiting on wake_
  bool watching_ = false;             // a thread waits on watch_ ...
  std::int64_t watchedDue_ = 0;       // ... until this time
  int active_ = 0;                    // jobs running now
  std::atomic<bool> exiting_{false};  // set once, at exit, under mutex_
};

class RealExecutor final : public Executor {
 public:
  static RealExecutor& shared() {
    static auto* executor = new RealExecutor;
    return *executor;
  }

  std::int64_t now() override { return steadyNanos(); }

  Date date() override {
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // Subtract the epoch offset in integers so the date keeps sub-microsecond precision.
    constexpr auto kOffsetNanos = static_cast<long long>(Date::kUnixEpochOffset) * 1'000'000'000LL;
    return Date{static_cast<double>(since1970 - kOffsetNanos) / kNanosPerSecond};
  }

  void submit(Entry entry) override {
    if (entry.queue == &DispatchQueue::main()) {
      MainLoop::shared().submit(std::move(entry));
    } else {
      if (entry.queue->isSerial()) entry.kind = Entry::Kind::toStrand;
      ThreadPool::shared().submit(std::move(entry));
    }
  }

  bool runHere(QueueImpl& queue, Job& job) override {
    if (&queue == &DispatchQueue::main() || !queue.isSerial()) return false;
    return ThreadPool::shared().runHere(queue, job);
  }

  void runMainOnce(double maxWaitSeconds) override { MainLoop::shared().runOnce(maxWaitSeconds); }
  void stopMain() override { MainLoop::shared().stop(); }
  bool takeStop() override { return MainLoop::shared().takeStop(); }
};

}  // namespace

Executor& realExecutor() { return RealExecutor::shared(); }

}  // namespace platform::foundation::detail
