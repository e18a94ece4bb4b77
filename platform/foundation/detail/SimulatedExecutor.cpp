#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "platform/foundation/Guarded.h"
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

  void submit(Entry entry) override { state_.lock()->agenda.push(std::move(entry)); }

  std::int64_t now() override { return state_.lock()->now; }

  Date date() override {
    return Date{kSimulatedStartSince1970 - Date::kUnixEpochOffset + virtualTime()};
  }

  void runMainOnce(double maxWaitSeconds) override { runOnce(maxWaitSeconds); }
  void stopMain() override { stop_.store(true); }
  bool takeStop() override { return stop_.exchange(false); }

  void advance(double seconds) {
    std::int64_t target;
    {
      auto state = state_.lock();
      target = state->now + std::min(toNanos(seconds), kLatest - state->now);
    }
    while (runOne(target)) {
    }
    auto state = state_.lock();
    state->now = std::max(state->now, target);
  }

  void runUntilIdle() {
    while (runOne(now())) {
    }
  }

  // Runs what is due now, else moves at most maxWait to the next due job and runs that.
  void runOnce(double maxWaitSeconds) {
    std::int64_t limit;
    {
      auto state = state_.lock();
      limit = state->now;
      if (!state->agenda.dueBy(state->now)) {
        const std::int64_t latest =
            state->now + std::min(toNanos(maxWaitSeconds), kLatest - state->now);
        limit = state->agenda.empty() ? latest : std::min(latest, state->agenda.nextDue());
      }
    }
    while (runOne(limit)) {
    }
    auto state = state_.lock();
    state->now = std::max(state->now, limit);
  }

  void reset() {
    // Dropped blocks may release objects whose destructors schedule more: drop until empty.
    for (int round = 0; round < 100; ++round) {
      std::vector<Entry> dropped;
      {
        auto state = state_.lock();
        dropped = state->agenda.takeAll();
        state->now = 0;
      }
      if (dropped.empty()) break;
    }
  }

  double virtualTime() { return static_cast<double>(now()) / kNanosPerSecond; }

  std::size_t pending() { return state_.lock()->agenda.live(); }

 private:
  bool runOne(std::int64_t limit) {
    Entry entry;
    {
      auto state = state_.lock();
      if (!state->agenda.dueBy(limit)) return false;
      entry = state->agenda.pop();
      state->now = std::max(state->now, entry.due);
    }
    runOn(*entry.queue, entry.job);
    return true;
  }

  struct State {
    Agenda agenda;
    std::int64_t now = 0;  // the virtual clock
  };
  Guarded<State> state_;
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
