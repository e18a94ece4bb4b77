#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Check.h"

namespace {

TEST(Check, PassingCheckDoesNotEvaluateItsMessage) {
  int built = 0;
  auto message = [&] {
    ++built;
    return std::string("never shown");
  };
  SENTROVA_CHECK(1 + 1 == 2, message());
  EXPECT_EQ(built, 0);
}

TEST(CheckDeathTest, FailingCheckNamesMessageConditionAndPlace) {
  const std::string name = "Cygre-Bold";
  // The message first, then the condition as written, then file, line and function.
  EXPECT_DEATH(SENTROVA_CHECK(name.empty(), "Font face not found: \"" + name + "\""),
               "Font face not found: \"Cygre-Bold\".*check failed: name\\.empty\\(\\).*"
               "CheckTest\\.cpp:[0-9]+ in TestBody");
}

}  // namespace
