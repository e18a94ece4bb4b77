/*
 * Tests the key-value wrapper over the platform's user defaults: its fixed key list and stored
 * names, and enum values written and read as single-key JSON objects. It also checks that reads of
 * unset, mistyped or undecodable values come back empty. Several tests write, synchronise, reload
 * the standard store as a new process would and read again, to show values keep their type. The
 * storage protocol's accessors are checked to go through the same keys.
 */
#include <gtest/gtest.h>

#include "models/FindViewModel.h"
#include "models/SettingsViewModel.h"
#include "services/Defaults.h"
#include "support/DataDirTest.h"

namespace pf = platform::foundation;
using sentrova::Defaults;
using Key = sentrova::Defaults::Key;
using FindByType = sentrova::FindViewModel::FindByType;
using ActivatedByMode = sentrova::SettingsViewModel::ActivatedByMode;

namespace {

using DefaultsTest = DataDirTest;

TEST(DefaultsKey, TwentyKeysInOrderWithTheirStoredStrings) {
  const std::vector<std::string_view> expected = {"activatedByMode",
                                                  "flashMode",
                                                  "vibrationMode",
                                                  "sensitivity",
                                                  "flashEnabled",
                                                  "soundEnabled",
                                                  "vibarationEnabled",
                                                  "duration",
                                                  "sound",
                                                  "howToTipShowed",
                                                  "backTipShowed",
                                                  "settingsTipShowed",
                                                  "settingsTopTipShowed",
                                                  "soundsTipShowed",
                                                  "swipeTipShowed",
                                                  "onboardingWasShowen",
                                                  "findByType",
                                                  "findSensitivity",
                                                  "history",
                                                  "firstOpen"};
  // Stored names are compared exactly as listed. The loop below also checks that each key's
  // position in `allKeys` equals its enum value.
  std::vector<std::string_view> actual;
  for (Key key : Defaults::allKeys()) actual.push_back(Defaults::rawValue(key));
  EXPECT_EQ(actual, expected);
  for (std::size_t i = 0; i < Defaults::allKeys().size(); ++i)
    EXPECT_EQ(static_cast<std::size_t>(Defaults::allKeys()[i]), i);
}

TEST(CodableEnum, ReadingAcceptsExactlyOneNamedCaseWhoseValueIsAnObject) {
  // Decoding needs a JSON object holding exactly one known case name, matched case-sensitively,
  // whose value is an object. Other keys with non-object values are ignored. Two case keys, a
  // non-object case value, malformed JSON or an empty string all yield nothing.
  const struct {
    const char* json;
    std::optional<FindByType> expected;
  } cases[] = {
      {R"({"clap":{}})", FindByType::clap},
      {R"({"clap":{},"note":1})", FindByType::clap},
      {R"({"whistle":{"ignored":[1,2]}})", FindByType::whistle},
      {R"( { "whistle" : { } } )", FindByType::whistle},
      {R"({"note":"x","whistle":{}})", FindByType::whistle},
      {R"({})", std::nullopt},
      {R"({"clap":{},"whistle":{}})", std::nullopt},
      {R"({"unknown":{}})", std::nullopt},
      {R"({"clap":1})", std::nullopt},
      {R"({"clap":[]})", std::nullopt},
      {R"({"clap":null})", std::nullopt},
      {R"({"Clap":{}})", std::nullopt},
      {R"("clap")", std::nullopt},
      {R"(["clap"])", std::nullopt},
      {R"({"clap":{})", std::nullopt},
      {"", std::nullopt},
      {"clap", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sentrova::decodeCodable<FindByType>(pf::dataFromString(c.json)), c.expected)
        << c.json;
  }
}

TEST(CodableEnum, WritingIsCompactWithAnEmptyObject) {
  EXPECT_EQ(pf::stringFromData(*sentrova::encodeCodable(ActivatedByMode::takeOutOfPocket)),
            R"({"takeOutOfPocket":{}})");
  // A value outside the enum's cases cannot be encoded.
  EXPECT_EQ(sentrova::encodeCodable(static_cast<ActivatedByMode>(42)), std::nullopt);
}

// Nothing is set in a fresh store, and every typed read returns empty.
TEST_F(DefaultsTest, FreshStoreReadsEveryKeyAsNotSet) {
  Defaults defaults;
  for (Key key : Defaults::allKeys()) {
    EXPECT_FALSE(pf::UserDefaults::standard().object(std::string(Defaults::rawValue(key))))
        << Defaults::rawValue(key);
  }
  EXPECT_EQ(defaults.get<float>(Key::sensitivity), std::nullopt);
  EXPECT_EQ(defaults.get<bool>(Key::firstOpen), std::nullopt);
  EXPECT_EQ(defaults.get<std::vector<pf::Date>>(Key::history), std::nullopt);
  EXPECT_EQ(defaults.getCodable<FindByType>(Key::findByType), std::nullopt);
}

TEST_F(DefaultsTest, CodableIsStoredAsJsonDataAndSurvivesARestart) {
  Defaults defaults;
  defaults.setCodable(ActivatedByMode::takeOutOfPocket, Key::activatedByMode);
  EXPECT_EQ(defaults.get<pf::Data>(Key::activatedByMode),
            pf::dataFromString(R"({"takeOutOfPocket":{}})"));
  EXPECT_EQ(defaults.getCodable<ActivatedByMode>(Key::activatedByMode),
            ActivatedByMode::takeOutOfPocket);

  ASSERT_TRUE(pf::UserDefaults::standard().synchronize());
  pf::UserDefaults::resetStandard();  // as a new process would load it
  EXPECT_EQ(Defaults().getCodable<ActivatedByMode>(Key::activatedByMode),
            ActivatedByMode::takeOutOfPocket);
  // Another enumeration's case names do not match.
  EXPECT_EQ(Defaults().getCodable<FindByType>(Key::activatedByMode), std::nullopt);
}

TEST_F(DefaultsTest, UndecodableOrMistypedValuesReadAsNotSetUntilRewritten) {
  Defaults defaults;
  // Data that fails to decode, a string under a float key and data under a flag key all read as
  // not set.
  defaults.set(pf::dataFromString(R"({"clap":1})"), Key::findByType);
  defaults.set(std::string("loud"), Key::sensitivity);
  defaults.set(pf::dataFromString(R"({"clap":{}})"), Key::sound);  // data, not a flag
  EXPECT_EQ(defaults.getCodable<FindByType>(Key::findByType), std::nullopt);
  EXPECT_EQ(defaults.get<float>(Key::sensitivity), std::nullopt);
  EXPECT_EQ(defaults.get<bool>(Key::sound), std::nullopt);

  // A correct write afterwards reads back normally.
  defaults.setCodable(FindByType::clap, Key::findByType);
  EXPECT_EQ(defaults.getCodable<FindByType>(Key::findByType), FindByType::clap);
  defaults.set(true, Key::firstOpen);
  EXPECT_EQ(defaults.getCodable<FindByType>(Key::firstOpen), std::nullopt);  // a flag is not data
}

TEST_F(DefaultsTest, PlainValuesKeepTheirTypeAcrossARestart) {
  // Dates with fractional seconds, to check that they compare equal after the reload.
  const std::vector<pf::Date> history{pf::Date{786543210.000001}, pf::Date{786543211.987654321}};
  Defaults defaults;
  defaults.set(0.7f, Key::sensitivity);
  defaults.set(false, Key::firstOpen);
  defaults.set(history, Key::history);
  ASSERT_TRUE(pf::UserDefaults::standard().synchronize());
  pf::UserDefaults::resetStandard();  // as a new process would load it
  EXPECT_EQ(defaults.get<float>(Key::sensitivity), 0.7f);
  EXPECT_EQ(defaults.get<bool>(Key::firstOpen), false);
  EXPECT_EQ(defaults.get<std::vector<pf::Date>>(Key::history), history);
  // Reads are typed exactly, so a stored float does not read as a double.
  EXPECT_EQ(defaults.get<double>(Key::sensitivity), std::nullopt);
}

TEST_F(DefaultsTest, StorageProtocolPropertiesUseTheKeys) {
  Defaults defaults;
  // Goes through the protocol view of the same object.
  sentrova::StorageProtocol& storage = defaults;
  storage.setFindSensitivity(0.4f);
  storage.setOnboardingWasShowen(true);
  EXPECT_EQ(defaults.get<float>(Key::findSensitivity), 0.4f);
  EXPECT_EQ(storage.onboardingWasShowen(), true);
  // An unset flag reads as empty through the protocol too.
  EXPECT_EQ(storage.vibarationEnabled(), std::nullopt);
}

}  // namespace
