/*
 * Tests AttributedString, which keeps UTF-8 text and attribute runs whose ranges count UTF-16
 * units, and TextLayout, which measures and draws it with fonts found by name. The string tests
 * check index mapping, repair of invalid UTF-8, and how runs are split, merged, appended and
 * carried through replacements. The layout tests compare widths from separate layouts rather than
 * fixed pixel values, so they hold whatever metrics the shipped faces give. Case mapping helpers
 * and font lookup, including death on a missing face, are checked alongside.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"

using platform::gfx::AttributedString;
using platform::gfx::Color;
using platform::gfx::Font;
using platform::gfx::TextAttributes;
using platform::gfx::TextLayout;
using platform::gfx::TextOptions;
using platform::gfx::TextRange;

namespace {

// Used wherever a run must start after a surrogate pair, where byte, unit and character counts all
// differ.
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// Only the font is set; every other attribute stays unset, which attributesAt relies on when it
// reports no font past the end.
TextAttributes withFont(const char* name, double size) { return {.font = Font::named(name, size)}; }

}  // namespace

TEST(AttributedStringTest, Utf16IndicesMapToUtf8Offsets) {
  // "aé😀я": a (1 byte, 1 unit), é (2 bytes, 1 unit), 😀 (4 bytes, 2 units), я (2 bytes, 1 unit)
  AttributedString s("a\xC3\xA9" + kEmoji + "\xD1\x8F");
  EXPECT_EQ(s.length(), 5u);
  struct Case {
    std::size_t utf16, utf8;
  };
  // Index 2 is after "a" and the two bytes of é, byte 3; index 3 falls inside the emoji's pair and
  // maps back to its start, byte 3; index 4 is 3 + 4 = 7; indices at or past the length clamp to
  // the 9 bytes in all.
  for (auto [u16, u8] :
       {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 7}, Case{5, 9}, Case{99, 9}}) {
    EXPECT_EQ(s.utf8Offset(u16), u8) << "utf16 index " << u16;
  }
}

TEST(AttributedStringTest, InvalidUtf8BecomesReplacementCharacters) {
  // A stray continuation byte, a truncated sequence at the end, an overlong slash.
  AttributedString s(std::string("a\x80z\xC0\xAF\xE2\x82"));
  // Each of the five bad bytes becomes its own three-byte U+FFFD, so the length of 7 counts a, z
  // and five replacements.
  EXPECT_EQ(s.string(), "a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(s.length(), 7u);
}

TEST(AttributedStringTest, AppendedRunsStartWhereThePreviousEndedInUtf16Units) {
  AttributedString s("ab", withFont("Onest-Black", 20));
  s.append(AttributedString(kEmoji, {.color = Color::rgba(1, 0, 0)}));
  s.append(AttributedString("cd", withFont("Onest-Regular", 10)));
  // Each appended string keeps its own run, starting where the previous text ended in units: "ab"
  // at 0, the emoji at 2 for two units, "cd" at 4.
  ASSERT_EQ(s.runs().size(), 3u);
  EXPECT_EQ(s.runs()[0].range, (TextRange{0, 2}));
  EXPECT_EQ(s.runs()[1].range, (TextRange{2, 2}));
  EXPECT_EQ(s.runs()[2].range, (TextRange{4, 2}));
  EXPECT_EQ(s.attributesAt(4).font->name(), "Onest-Regular");
  EXPECT_EQ(s.attributesAt(1).font->name(), "Onest-Black");
  // Index 6 equals the length, so no run covers it and the attributes come back empty.
  EXPECT_FALSE(s.attributesAt(6).font.has_value());
}

TEST(AttributedStringTest, AddingAttributesSplitsAndMergesRuns) {
  AttributedString s("abcdef", {.color = Color::black()});
  // Ranges are location then length: {1, 2} covers b and c, splitting the one run into 0–1, 1–3
  // and 3–6.
  s.addAttributes({.underline = true}, {1, 2});
  ASSERT_EQ(s.runs().size(), 3u);
  EXPECT_EQ(s.runs()[1].range, (TextRange{1, 2}));
  EXPECT_TRUE(s.runs()[1].attributes.underline.value());
  EXPECT_EQ(s.runs()[1].attributes.color, Color::black());  // kept: add merges
  // Setting one set of attributes over everything makes the three runs equal, and equal neighbours
  // join into one.
  s.setAttributes({.color = Color::black()}, {0, 6});
  EXPECT_EQ(s.runs().size(), 1u);  // equal neighbours coalesce

  platform::foundation::LogCapture log;
  // The range 4 + 10 runs past the length 6; it is cut to {4, 2} and a warning is logged instead
  // of failing.
  s.addAttributes({.strikethrough = true}, {4, 10});
  EXPECT_TRUE(log.contains("passes the end"));
  EXPECT_EQ(s.runs().back().range, (TextRange{4, 2}));
}

TEST(AttributedStringTest, ReplacingCharactersKeepsTheRunsAroundAndTypesWithThePreviousOnes) {
  const TextAttributes red{.color = Color::rgba(1, 0, 0)}, kerned{.kern = 12.0};
  AttributedString s("ab", red);
  s.append(AttributedString(kEmoji + "cd", kerned));  // a b 😀 c d: 6 units
  struct Case {
    TextRange range;
    const char* text;
    std::string result;
    std::vector<TextRange> runs;  // red first, then kerned
  };
  // Inserted text takes the attributes of the unit before it, or of the first run at the start: x
  // at the end widens kerned to {2, 5}, x at 0 widens red to {0, 3}, yz over the emoji follows red
  // b, giving {0, 4}; deleting b, the emoji and c leaves a and d with one unit each; {4, 99} is
  // cut to the end.
  for (const auto& c : {
           Case{{6, 0}, "x", "ab" + kEmoji + "cdx", {{0, 2}, {2, 5}}},
           Case{{0, 0}, "x", "xab" + kEmoji + "cd", {{0, 3}, {3, 4}}},
           Case{{2, 2}, "yz", "abyzcd", {{0, 4}, {4, 2}}},  // the emoji's run: gone with it
           Case{{1, 4}, "", "ad", {{0, 1}, {1, 1}}},
           Case{{4, 99}, "!", "ab" + kEmoji + "!", {{0, 2}, {2, 3}}},  // cut at the end
       }) {
    AttributedString edited = s;
    edited.replaceCharacters(c.range, c.text);
    EXPECT_EQ(edited.string(), c.result) << c.text;
    ASSERT_EQ(edited.runs().size(), c.runs.size()) << c.result;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(edited.runs()[i].range, c.runs[i]) << c.result << " run " << i;
      EXPECT_EQ(edited.runs()[i].attributes, i == 0 ? red : kerned) << c.result << " run " << i;
    }
  }
  // An empty string with no runs still accepts text, and its length counts the new units.
  AttributedString empty;
  empty.replaceCharacters({0, 0}, "12");
  EXPECT_EQ(empty.string(), "12");
  EXPECT_EQ(empty.length(), 2u);
}

TEST(TextLayoutTest, LetterSpacingWidensTheTextByItsAmountPerCharacter) {
  AttributedString plain("1234", withFont("Onest-ExtraBold", 23));
  AttributedString spaced = plain;
  spaced.addAttributes({.kern = 12.0});
  // Both strings use one face and size, so the difference in width comes from the letter spacing
  // alone.
  const double narrow = TextLayout(plain).measure().width;
  const double wide = TextLayout(spaced).measure().width;
  // Pango spaces between the characters: three gaps of 12, give or take the rounding up.
  EXPECT_NEAR(wide - narrow, 36, 13) << narrow << " -> " << wide;
  EXPECT_GT(wide - narrow, 30);
}

TEST(TextTest, CapitalizingTitleCasesEachWord) {
  struct Case {
    const char *in, *out;
  };
  for (auto [in, out] : {Case{"continue", "Continue"}, Case{"CONTINUE NOW", "Continue Now"},
                         Case{"\xD0\xB4\xD0\x90\xD0\x9B\xD0\x95\xD0\x95",   // дАЛЕЕ
                              "\xD0\x94\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xB5"},  // Далее
                         Case{"let's go!", "Let's Go!"}, Case{"", ""}}) {
    // Each word gets one capital and the rest lower case; the apostrophe does not start a new
    // word, and an empty string stays empty.
    EXPECT_EQ(platform::gfx::capitalized(in), out) << in;
  }
}

TEST(TextTest, UpperCasingFollowsUnicode) {
  struct Case {
    const char *in, *out;
  };
  for (auto [in, out] :
       {Case{"stra\xC3\x9F"
             "e",
             "STRASSE"},
        Case{"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
             "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
        Case{"clear all 1", "CLEAR ALL 1"}, Case{"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80X"}}) {
    // Upper-casing may lengthen the text (ß becomes SS) and leaves digits, spaces and the emoji as
    // they were.
    EXPECT_EQ(platform::gfx::uppercased(in), out) << in;
  }
}

TEST(FontTest, EveryShippedFaceIsFoundByPostScriptName) {
  for (const char* name : {"Onest-Black", "Onest-Bold", "Onest-ExtraBold", "Onest-Medium",
                           "Onest-Regular", "ProximaNovaExCn-Extrabld"}) {
    // The name passed to find comes back from name(), and the requested size is kept.
    auto font = Font::find(name, 12);
    ASSERT_TRUE(font.has_value()) << name;
    EXPECT_EQ(font->name(), name);
    EXPECT_EQ(font->size(), 12);
  }
  // A face that is not shipped is not found, rather than replaced by another face.
  EXPECT_FALSE(Font::find("Helvetica", 12).has_value());
}

TEST(FontTest, FacesDifferInWidth) {
  // Each face must really be used (a fallback face would measure the same for all of them).
  auto width = [](const char* face) {
    TextLayout l(AttributedString("Alarm 1000", withFont(face, 40)));
    return l.measure().width;
  };
  double regular = width("Onest-Regular"), black = width("Onest-Black");
  double condensed = width("ProximaNovaExCn-Extrabld");
  // Wider black and narrower condensed widths show that each named face is really used rather than
  // one fallback.
  EXPECT_GT(black, regular);
  EXPECT_LT(condensed, regular);

  // The condensed face has narrowed Cyrillic of its own rather than a wide fallback face.
  auto cyrillic = [](const char* face) {
    TextLayout l(
        AttributedString("\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x94\xD0\x9E\xD0\x9B\xD0\x96"
                         "\xD0\x98\xD0\xA2\xD0\xAC",
                         withFont(face, 40)));
    return l.measure().width;
  };
  // A fallback face for Cyrillic would make the condensed face's width close to the other's; 0.8
  // demands clearly narrower glyphs.
  EXPECT_LT(cyrillic("ProximaNovaExCn-Extrabld"), 0.8 * cyrillic("Onest-ExtraBold"));
}

TEST(FontDeathTest, MissingFaceStopsTheProgramNamingIt) {
  // Unlike find, named ends the process, with a message quoting the missing face.
  EXPECT_DEATH(Font::named("Cygre-Bold", 12), "Font face not found: \"Cygre-Bold\"");
}

TEST(TextLayoutTest, MeasuresWithWidthLimitAndLineCount) {
  AttributedString text("Alarm history of this phone", withFont("Onest-Regular", 20));
  TextLayout oneLine(text);
  // Measuring with no width limit keeps the text on its one natural line.
  auto natural = oneLine.measure();
  EXPECT_EQ(oneLine.lastLineCount(), 1);
  EXPECT_GT(natural.width, 150);

  // numberOfLines 0 allows any number of lines, so half the natural width wraps to two or more
  // lines.
  TextLayout any(text, {}, {.numberOfLines = 0});
  auto wrapped = any.measure(natural.width / 2);
  EXPECT_GE(any.lastLineCount(), 2);
  EXPECT_LE(wrapped.width, natural.width / 2);
  // Two lines are at least twice one line's height, less one for rounding.
  EXPECT_GE(wrapped.height, 2 * natural.height - 1);

  // The cap of two lines holds even at a width of 60, where the text would need more; the height
  // stays near two lines.
  TextLayout two(text, {}, {.numberOfLines = 2});
  auto capped = two.measure(60);
  EXPECT_EQ(two.lastLineCount(), 2);
  EXPECT_LT(capped.height, wrapped.height * 3);
  EXPECT_NEAR(capped.height, 2 * natural.height, 2);

  // A line feed ends a line also when one line is allowed: only the first line counts.
  TextLayout broken(AttributedString("TITLE\nsecond line here", withFont("Onest-Regular", 20)));
  // With the default one-line limit the layout stops at the line feed, so its height matches a
  // single line.
  auto b = broken.measure();
  EXPECT_EQ(broken.lastLineCount(), 1);
  EXPECT_NEAR(b.height, natural.height, 1);

  // An empty string measures 0 x 0 rather than one empty line.
  EXPECT_EQ(TextLayout(AttributedString()).measure(), (platform::gfx::Size{0, 0}));
}

TEST(TextLayoutTest, RunAfterAnEmojiKeepsItsFont) {
  // If the emoji shifted the runs, part of the large run would measure in the small font.
  AttributedString big("WW", withFont("Onest-Black", 40));
  AttributedString small("WW", withFont("Onest-Regular", 10));
  AttributedString emoji(kEmoji, withFont("Onest-Regular", 10));
  AttributedString all = small;
  all.append(emoji);
  all.append(big);
  double parts = TextLayout(small).measure().width + TextLayout(emoji).measure().width +
                 TextLayout(big).measure().width;
  // The whole string must measure as the sum of its three parts, within 2 points, so each run's
  // font lands on the units it owns.
  EXPECT_NEAR(TextLayout(all).measure().width, parts, 2);
}

TEST(TextLayoutTest, ShrinkToFitScalesTheFontDownToTheWidth) {
  AttributedString text("CONTINUE TO THE NEXT PAGE", withFont("Onest-Black", 24));
  double natural = TextLayout(text).measure().width;
  platform::gfx::Bitmap bitmap(200, 40);
  cairo_t* cr = cairo_create(bitmap.surface());
  // All three layouts draw into this context; lastScale is read only after draw, which is where
  // the scale is chosen.
  platform::gfx::Context context(cr, 1);

  TextLayout shrinking(text, {}, {.numberOfLines = 1, .shrinkToFit = true});
  shrinking.draw(context, {0, 0, 200, 40});
  EXPECT_LT(shrinking.lastScale(), 1);
  // The font shrinks until the width fits 200, so the scale is about 200 divided by the natural
  // width.
  EXPECT_NEAR(shrinking.lastScale(), 200 / natural, 0.03);

  TextLayout floor(text, {}, {.numberOfLines = 1, .shrinkToFit = true, .minimumScaleFactor = 0.9});
  floor.draw(context, {0, 0, 200, 40});
  // minimumScaleFactor bounds the shrinking, so the scale stops at 0.9 even though the text still
  // does not fit.
  EXPECT_DOUBLE_EQ(floor.lastScale(), 0.9);

  TextLayout fitting(text, {}, {.numberOfLines = 1, .shrinkToFit = true});
  fitting.draw(context, {0, 0, natural + 1, 40});
  // A box one point wider than the natural width needs no shrinking, so the scale stays exactly 1.
  EXPECT_EQ(fitting.lastScale(), 1);
  cairo_destroy(cr);
}
