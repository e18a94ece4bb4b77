#pragma once
// Writes dates as text by a fixed pattern, in the Gregorian calendar and the process's local
// time zone (TZ), with ASCII digits. Pattern letters: `yyyy` (the year, at least four digits),
// `MM`, `dd`, `HH` (0 to 23), `mm`, `ss`, each two digits, and their one-letter forms without
// padding (`y`, `M`, `d`, `H`, `m`, `s`); any other character is written as it stands. Times are
// rounded down to the second, also before 1970 (-0.5 s is 23:59:59 of the day before).
//
//   DateFormatter formatter("dd/MM/yyyy HH:mm:ss");
//   formatter.string(date);  // "31/12/2024 23:59:59"

#include <optional>
#include <string>

#include "platform/foundation/Clock.h"

namespace platform::foundation {

class DateFormatter {
 public:
  explicit DateFormatter(std::string dateFormat = "") : dateFormat(std::move(dateFormat)) {}

  std::string dateFormat;

  // None for a date outside what the calendar can place (not finite, or beyond the year range
  // of the system's time functions).
  std::optional<std::string> string(Date date) const;

  // Whether string() can write `date` (in any time zone): finite and within about 31 million
  // years of 1970.
  static bool canShow(Date date);
};

}  // namespace platform::foundation
