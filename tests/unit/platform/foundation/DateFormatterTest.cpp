// Dates as text: the history's day/month/year pattern in a pinned time zone, rounding down to
// the second (also before 1970), and dates no calendar can place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/foundation/DateFormatter.h"

using platform::foundation::Date;
using platform::foundation::DateFormatter;

namespace {

// Sets TZ for the test and puts the old value back.
class PinnedTimeZone {
 public:
  explicit PinnedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~PinnedTimeZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(DateFormatter, WritesTheHistoryPatternInTheLocalTimeZone) {
  struct Case {
    const char* zone;
    double since1970;
    const char* expected;
  };
  const char* berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
  const Case cases[] = {
      {"UTC0", 1734911999.999, "22/12/2024 23:59:59"},  // .999 does not round up
      {"UTC0", 1735084800, "25/12/2024 00:00:00"},      // midnight
      {"UTC0", -0.5, "31/12/1969 23:59:59"},            // before 1970: down, not towards 0
      {"UTC0", -2208988800, "01/01/1900 00:00:00"},    {berlin, 0, "01/01/1970 01:00:00"},
      {berlin, 1719792000, "01/07/2024 02:00:00"},  // summer time
  };
  DateFormatter formatter("dd/MM/yyyy HH:mm:ss");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.since1970));
    PinnedTimeZone zone(c.zone);
    EXPECT_EQ(formatter.string(Date::fromTimeIntervalSince1970(c.since1970)), c.expected);
  }
}

TEST(DateFormatter, ShortFormsAndDatesNoCalendarPlaces) {
  PinnedTimeZone zone("UTC0");
  EXPECT_EQ(DateFormatter("d.M.y H:m:s").string(Date::fromTimeIntervalSince1970(3723)),
            "1.1.1970 1:2:3");
  DateFormatter formatter("dd/MM/yyyy");
  for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), 1e300, -1e300})
    EXPECT_EQ(formatter.string(Date{bad}), std::nullopt) << bad;
}

}  // namespace
