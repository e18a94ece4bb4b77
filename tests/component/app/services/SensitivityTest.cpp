#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "EngineTest.h"
#include "services/Sensitivity.h"

namespace sentrova::testing {

using SensitivityTest = EngineTest;

// Whatever "sensitivity" holds, both thresholds stay within what the slider can set: a value
// that is not a number counts as absent, any other as the nearest point of 0...1, and absent
// gives the thresholds of 0.7 as a 32-bit float exactly. The stored value stays as it was, and a
// run says so once however often it is read.
TEST_F(SensitivityTest, EveryStoredValueGivesThresholdsWithinTheSlidersRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr double kAbsentMotion = 0.3900000035762787;
  constexpr double kAbsentPocket = 180.0000011920929;
  const struct {
    const char* name;
    std::optional<float> stored;
    double motion;  // g
    double pocket;  // brightness
  } cases[] = {
      {"5", 5.0f, 0.3, 150},
      {"-5", -5.0f, 0.6, 250},
      {"1e30", 1e30f, 0.3, 150},
      {"-1e30", -1e30f, 0.6, 250},
      {"inf", inf, 0.3, 150},
      {"-inf", -inf, 0.6, 250},
      {"NaN", nan, kAbsentMotion, kAbsentPocket},
      {"absent", std::nullopt, kAbsentMotion, kAbsentPocket},
      {"0", 0.0f, 0.6, 250},
      {"1", 1.0f, 0.3, 150},
      {"0.7", 0.7f, kAbsentMotion, kAbsentPocket},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Defaults defaults;
    if (c.stored) {
      setSensitivity(*c.stored);
    } else {
      platform::foundation::UserDefaults::standard().removeObject("sensitivity");
    }
    for (int read = 0; read < 3; ++read) {
      const float s = readSensitivity(defaults);
      EXPECT_EQ(DetectionService::motionThreshold(s), c.motion);
      EXPECT_EQ(PocketDetection::threshold(s), c.pocket);
    }
    const auto kept = defaults.get<float>(Defaults::Key::sensitivity);
    ASSERT_EQ(kept.has_value(), c.stored.has_value());
    if (kept) {
      EXPECT_EQ(std::memcmp(&*kept, &*c.stored, sizeof(float)), 0) << "not rewritten";
    }
  }
  // Said once a run: here at most once, as another test of this process may have said it.
  int said = 0;
  for (const auto& line : logs->lines()) said += line.find("stored sensitivity") != line.npos;
  EXPECT_LE(said, 1);
}

}  // namespace sentrova::testing
