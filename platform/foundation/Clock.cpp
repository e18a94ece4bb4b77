/*
 * Both clocks read the scheduler's time source; monotonic() scales its nanosecond count, e.g.
 * 1500000000 ns gives 1.5 s.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/detail/Scheduler.h"

namespace platform::foundation {

namespace {
constexpr double kNanosPerSecond = 1e9;
}  // namespace

Date Clock::now() { return detail::wallClockNow(); }

double Clock::monotonic() { return static_cast<double>(detail::nowNanos()) / kNanosPerSecond; }

}  // namespace platform::foundation
