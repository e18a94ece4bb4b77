/*
 * Checks the form in which Defaults stores the six setting enumerations. setCodable writes each
 * case as a JSON object whose only key is the case name and whose value is an empty object, and
 * getCodable reads it back. store() writes raw JSON under a key, bypassing setCodable, so tests
 * can supply names that are not cases of the expected enumeration and check that they read as not
 * set.
 */
#include <gtest/gtest.h>

#include "models/FindViewModel.h"
#include "models/MainViewModel.h"
#include "models/SettingsViewModel.h"
#include "platform/foundation/UserDefaults.h"
#include "services/Defaults.h"
#include "support/DataDirTest.h"

namespace sentrova {
namespace {

using platform::foundation::dataFromString;
using platform::foundation::stringFromData;
using platform::foundation::UserDefaults;
using Key = Defaults::Key;
using A = SettingsViewModel::ActivatedByMode;
using F = SettingsViewModel::FlashMode;
using V = SettingsViewModel::VibrationMode;
using FindByType = FindViewModel::FindByType;
using Sound = MainViewModel::Sound;

class StoredFormTest : public DataDirTest {
 protected:
  // Writes the bytes directly under the key's raw string in the standard UserDefaults, which is
  // where Defaults reads them from.
  void store(Key key, const char* json) {
    UserDefaults::standard().set(std::string(Defaults::rawValue(key)), dataFromString(json));
  }
  Defaults defaults;
};

TEST_F(StoredFormTest, EveryCaseOfTheSixEnumerationsRoundTrips) {
  // For the value dogBarking, the stored text must be {"dogBarking":{}}.
  auto roundTrip = [&](auto value, Key key) {
    defaults.setCodable(value, key);
    const auto data = defaults.get<platform::foundation::Data>(key);
    ASSERT_TRUE(data);
    EXPECT_EQ(stringFromData(*data), "{\"" + std::string(caseName(value)) + "\":{}}");
    EXPECT_EQ(defaults.getCodable<decltype(value)>(key), value);
  };
  for (auto v : allCases<A>()) roundTrip(v, Key::activatedByMode);
  for (auto v : allCases<F>()) roundTrip(v, Key::flashMode);
  for (auto v : allCases<V>()) roundTrip(v, Key::vibrationMode);
  for (auto v : allCases<MainViewModel::Duration>()) roundTrip(v, Key::duration);
  for (auto v : allCases<Sound>()) roundTrip(v, Key::sound);
  for (auto v : allCases<FindByType>()) roundTrip(v, Key::findByType);
}

TEST_F(StoredFormTest, ACaseOfAnotherEnumerationReadsAsNotSet) {
  store(Key::sound, R"({"whistle":{}})");
  EXPECT_EQ(defaults.getCodable<Sound>(Key::sound), Sound::whistle);
  store(Key::sound, R"({"Whistle":{}})");
  // The capitalised name reads as not set, so the fallback dogBarking is returned.
  EXPECT_EQ(defaults.getCodable<Sound>(Key::sound).value_or(Sound::dogBarking), Sound::dogBarking);

  store(Key::findByType, R"({"Clap":{}})");
  EXPECT_FALSE(defaults.getCodable<FindByType>(Key::findByType));
  store(Key::findByType, R"({"whistle":{}})");
  EXPECT_EQ(defaults.getCodable<FindByType>(Key::findByType), FindByType::whistle);

  store(Key::activatedByMode, R"({"defaultMode":{}})");  // a flash or vibration mode
  EXPECT_FALSE(defaults.getCodable<A>(Key::activatedByMode));
  store(Key::flashMode, R"({"strongMode":{}})");  // a vibration mode
  EXPECT_FALSE(defaults.getCodable<F>(Key::flashMode));
  store(Key::flashMode, R"({"sosMode":{}})");
  EXPECT_EQ(defaults.getCodable<F>(Key::flashMode), F::sosMode);
}

}  // namespace
}  // namespace sentrova
