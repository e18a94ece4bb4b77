#pragma once
// Clocks: wall-clock dates (history entries) and a monotonic clock (measuring intervals). Both
// come from the runtime, so on the simulated runtime they follow the virtual clock.

#include <compare>

namespace platform::foundation {

// A point in time as seconds since 2001-01-01 00:00:00 UTC, kept with full double precision.
struct Date {
  double timeIntervalSinceReferenceDate = 0;

  static constexpr double kUnixEpochOffset = 978307200.0;  // 1970 -> 2001
  double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + kUnixEpochOffset; }
  static Date fromTimeIntervalSince1970(double s) { return Date{s - kUnixEpochOffset}; }
  auto operator<=>(const Date&) const = default;
};

struct Clock {
  static Date now();          // wall clock
  static double monotonic();  // seconds, never goes back
};

}  // namespace platform::foundation
