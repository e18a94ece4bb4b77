/*
 * Checks quoteInput(). Text is wrapped in single quotes, and control bytes and bytes that are not
 * valid UTF-8 are shown as a backslash-x hex pair, while valid UTF-8 passes through. Output longer
 * than 80 shown characters is cut with "...".
 */
#include <gtest/gtest.h>

#include "platform/foundation/QuotedText.h"

using platform::foundation::quoteInput;

TEST(QuotedText, BadInputIsShownShortAndHarmless) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"wiat", "'wiat'"},
      {"", "''"},
      {std::string(80, 'x'), "'" + std::string(80, 'x') + "'"},
      {std::string(1 << 20, 'x'), "'" + std::string(80, 'x') + "...'"},
      {"\x1b[2J\x1b]0;owned\x07", "'\\x1B[2J\\x1B]0;owned\\x07'"},
      {std::string("a\0b\tc\r\x7f", 7), "'a\\x00b\\x09c\\x0D\\x7F'"},
      {"Привет, мир", "'Привет, мир'"},
      {"\xc2\x9b"
       "31m",
       "'\\xC2\\x9B31m'"},  // C1 control sequence introducer
      {"\xff\xfe"
       "ok",
       "'\\xFF\\xFEok'"},            // not UTF-8
      {"\xe2\x82", "'\\xE2\\x82'"},  // cut short
      {std::string(100, '\x1b'), "'" +
                                     [] {
                                       std::string s;
                                       for (int i = 0; i < 80; ++i) s += "\\x1B";
                                       return s;
                                     }() +
                                     "...'"},
      {std::string(79, 'x') + "é!", "'" + std::string(79, 'x') + "é...'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteInput(c.text), c.shown) << c.shown;
}
