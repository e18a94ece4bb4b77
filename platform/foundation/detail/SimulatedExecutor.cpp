#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/foundation/detail/Executor.h"

namespace platform::foundation::detail {

namespace {

// The virtual clock stops here rather than overflow (about 290 years).
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max() / 1000 * 999;
// The simulated wall clock starts at 2026-01-01T00:00:00Z.
constexpr double kSimulatedStartSince1970 = 1767225600.0;

// One logical executor for every queue, run by advance() and runUntilIdle() on the calling
// thread.
class SimulatedEngine final : public Executor {
 public:
  static SimulatedEngine& shared() {
    static auto* engine = new SimulatedEngine;
    return *engine;
  }

  void submit(Entry entry) override {
    std::lock_guard lock(mutex_);
    agenda_.push(std::move(entry));
  }

  std::int64_t now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  Date date() override {
    return Date{kSimulatedStartSince1970 - Date::kUnixEpochOffset + virtualTime()};
  }

  void runMainOnce(double maxWaitSeconds) override { runOnce(maxWaitSeconds); }
  void stopMain() override { stop_.store(true); }
  bool takeStop() override { return stop_.exchange(false); }

  void advance(double seconds) {
    std::int64_t target;
    {
      std::lock_guard lock(mutex_);
      target = now_ + std::min(toNanos(seconds), kLatest - now_);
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
        const std::int64_t latest = now_ + std::min(toNanos(maxWaitSeconds), kLatest - now_);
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
    runOn(*entry.queue, entry.job);
    return true;
  }

  std::mutex mutex_;
  Agenda agenda_;
  std::int64_t now_ = 0;
  std::atomic<bool> stop_{false};
};

}  // namespace

Executor& simulatedExecutor() { return SimulatedEngine::shared(); }

}  // namespace platform::foundation::detail

namespace platform::foundation {

using detail::SimulatedEngine;

void Simulation::advance(double seconds) { SimulatedEngine::shared().advance(seconds); }

void Simulation::runUntilIdle() { SimulatedEngine::shared().runUntilIdle(); }

void Simulation::reset() { SimulatedEngine::shared().reset(); }

double Simulation::virtualTime() { return SimulatedEngine::shared().virtualTime(); }

std::size_t Simulation::pendingCount() { return SimulatedEngine::shared().pending(); }

}  // namespace platform::foundation
