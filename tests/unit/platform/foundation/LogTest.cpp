/*
 * Checks that a LogCapture in scope records each log() line in order, byte for byte, including
 * non-ASCII UTF-8 text.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

using platform::foundation::log;
using platform::foundation::LogCapture;

TEST(Log, CaptureRecordsExactUtf8Lines) {
  LogCapture capture;
  log("Ошибка добавления классификатора: none");
  log("plain");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "Ошибка добавления классификатора: none");
  EXPECT_TRUE(capture.contains("plain"));
}
