/*
 * Tests three parts of localisation. The first is the strings-file parser, whose result holds
 * either a key-to-string table or an error text starting with "line N: ". The second is the choice
 * of preferred languages from the locale environment variables, read through a lookup function so
 * each case supplies its own variables. The third is LocalizedStringTable, which loads the table
 * for the first matching language from a folder of per-language files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStringTable.h"
#include "platform/foundation/StringsFile.h"

namespace platform::foundation {
namespace {

TEST(StringsFile, ParsesEntriesCommentsAndEscapes) {
  // One text covers block and line comments, two entries on one line with no spaces around '=',
  // escaped quotes, newlines and backslashes, \U escapes and a repeated key.
  const auto parsed = StringsFile::parse(
      "\xEF\xBB\xBF/* header\n comment */\n"
      "\"plain\" = \"Loading\";\n"
      "// line comment\n"
      "\"quoted\"=\"say \\\"hi\\\"\";\"breaks\" = \"a\\nb\\\\n\";\n"
      "\"unicode\" = \"\\U00e9 \\UD83D\\UDE00 Привет\";\n"
      "\"plain\" = \"Again\";\n");
  ASSERT_TRUE(parsed.ok());
  const auto& table = parsed.value();
  EXPECT_EQ(table.at("plain"), "Again");  // the last of two wins
  EXPECT_EQ(table.at("quoted"), "say \"hi\"");
  EXPECT_EQ(table.at("breaks"), "a\nb\\n");  // an escaped backslash stays a backslash
  EXPECT_EQ(table.at("unicode"), "\xC3\xA9 \xF0\x9F\x98\x80 Привет");
  // Five entries are written but only four distinct keys remain, because the repeated key replaces
  // its earlier value.
  EXPECT_EQ(table.size(), 4u);
}

TEST(StringsFile, ReportsTheLineOfTheFirstError) {
  const std::pair<const char*, int> cases[] = {
      {"\"a\" = \"b\"\n\"c\" = \"d\";", 2},  // missing semicolon
      {"\"a\" = \"b\";\n\n\"c\" \"d\";", 3},
      {"\"a\" = \"unterminated;\n", 1},
      {"/* open comment", 1},
      {"key = \"value\";", 1},
      {"\"a\" = \"\\UD83D\";", 1},
  };
  for (const auto& [text, line] : cases) {
    const auto parsed = StringsFile::parse(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_TRUE(parsed.error().starts_with("line " + std::to_string(line) + ": ")) << text;
  }
  // Whitespace and an empty comment alone parse to an empty table, not to an error.
  EXPECT_TRUE(StringsFile::parse("  \n/* */ ").value().empty());
}

TEST(Locale, PreferredLanguagesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> expected;
  };
  // An empty LANGUAGE, or one listing only C and POSIX, is passed over; otherwise the first
  // variable set decides, and a C or POSIX value there gives no language. Encoding and @ suffixes
  // are cut and '_' becomes '-'.
  const Case cases[] = {
      {{{"LANGUAGE", "de_DE:fr"}, {"LANG", "en_US.UTF-8"}}, {"de-DE", "fr"}},
      {{{"LANGUAGE", ""}, {"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "en_US"}}, {"ru-RU"}},
      {{{"LC_MESSAGES", "pt_BR.UTF-8@x"}, {"LANG", "de_DE"}}, {"pt-BR"}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, {}},  // the first variable set decides
      {{{"LANGUAGE", "C:POSIX"}, {"LANG", "it_IT"}}, {"it-IT"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // The lookup replaces getenv, so a name missing from the case gives nullptr.
    const auto languages = Locale::preferredLanguages([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(languages, c.expected);
  }
}

TEST(LocalizedStringTable, PicksTheLanguageTableAndFallsBackToTheKey) {
  const auto dir = std::filesystem::temp_directory_path() / "sentrova-strings-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "en.strings") << "\"hello\" = \"Hello\";";
  std::ofstream(dir / "de.strings") << "\"hello\" = \"Hallo\";";
  std::ofstream(dir / "fr.strings") << "\"hello\" = broken";

  // de-AT falls back to de.strings and ja, with no file, gives way to the next preference. With no
  // preference en.strings is used, and an unknown key comes back as the key itself.
  EXPECT_EQ(LocalizedStringTable::load(dir, {"de-AT"}).localizedString("hello"), "Hallo");
  EXPECT_EQ(LocalizedStringTable::load(dir, {"ja", "de"}).localizedString("hello"), "Hallo");
  EXPECT_EQ(LocalizedStringTable::load(dir, {}).localizedString("hello"), "Hello");
  EXPECT_EQ(LocalizedStringTable::load(dir, {}).localizedString("missing_key"), "missing_key");
  // The unparsable fr.strings gives an empty table rather than a fallback to en.
  EXPECT_EQ(LocalizedStringTable::load(dir, {"fr"}).size(), 0u);  // malformed: empty
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::foundation
