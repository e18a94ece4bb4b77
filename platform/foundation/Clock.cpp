#include "platform/foundation/Clock.h"

#include <chrono>

#include "platform/foundation/Runtime.h"
#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation {

namespace {
// The simulated wall clock starts at 2026-01-01T00:00:00Z.
constexpr double kSimulatedStartSince1970 = 1767225600.0;
constexpr double kNanosPerSecond = 1e9;
}  // namespace

Date Clock::now() {
  if (Runtime::kind() == RuntimeKind::simulated) {
    return Date{kSimulatedStartSince1970 - Date::kUnixEpochOffset + Simulation::virtualTime()};
  }
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  // Subtract the epoch offset in integers so the date keeps sub-microsecond precision.
  constexpr auto kOffsetNanos = static_cast<long long>(Date::kUnixEpochOffset) * 1'000'000'000LL;
  return Date{static_cast<double>(since1970 - kOffsetNanos) / kNanosPerSecond};
}

double Clock::monotonic() { return static_cast<double>(detail::nowNanos()) / kNanosPerSecond; }

}  // namespace platform::foundation
