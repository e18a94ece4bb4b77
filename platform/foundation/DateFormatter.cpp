/*
 * string() splits the pattern into runs of one repeated character, fills each pattern-letter run
 * from the local broken-down time, and copies every other run as it stands.
 */
#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <ctime>

namespace platform::foundation {

namespace {
// Seconds far enough from 1970 that every time_t and calendar year holds them.
constexpr double kLimit = 1e15;

std::string padded(long long value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  // Width is a minimum, never a cut: 7 at width 2 gives 07, 2024 at width 2 stays 2024, and -5 at
  // width 4 gives -0005.
  return value < 0 ? "-" + digits : digits;
}
}  // namespace

bool DateFormatter::canShow(Date date) {
  const double seconds = std::floor(date.timeIntervalSince1970());
  return std::isfinite(seconds) && std::fabs(seconds) <= kLimit;
}

std::optional<std::string> DateFormatter::string(Date date) const {
  if (!canShow(date)) return std::nullopt;
  const double seconds = std::floor(date.timeIntervalSince1970());
  auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Rereads TZ on each call, so a change to the environment shows in the next string.
  tzset();
  if (!localtime_r(&time, &parts)) return std::nullopt;

  std::string out;
  for (std::size_t i = 0; i < dateFormat.size();) {
    char letter = dateFormat[i];
    // run counts the repeats: in dd/MM the run dd has length 2, then / is a run of 1 copied as is.
    std::size_t run = 1;
    while (i + run < dateFormat.size() && dateFormat[i + run] == letter) ++run;
    long long value = 0;
    switch (letter) {
      case 'y':
        value = static_cast<long long>(parts.tm_year) + 1900;
        break;
      case 'M':
        value = parts.tm_mon + 1;
        break;
      case 'd':
        value = parts.tm_mday;
        break;
      case 'H':
        value = parts.tm_hour;
        break;
      case 'm':
        value = parts.tm_min;
        break;
      case 's':
        value = parts.tm_sec;
        break;
      default:
        out.append(run, letter);
        i += run;
        continue;
    }
    out += padded(value, run);
    i += run;
  }
  return out;
}

}  // namespace platform::foundation
