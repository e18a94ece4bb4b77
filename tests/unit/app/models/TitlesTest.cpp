/*
 * Checks that the titles of sounds and settings modes come from LocalizationManager: first as the
 * application's own English text, then as translations once they arrive. Also checks that every
 * string key the application looks up has non-empty English text. A held HTTP client lets the test
 * control when the first translation page returns, and TearDown uninstalls the shared manager.
 */
#include <gtest/gtest.h>

#include "models/MainViewModel.h"
#include "models/SettingsViewModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalizedStringTable.h"
#include "platform/foundation/Runtime.h"
#include "services/LocalizationManager.h"
#include "support/DataDirTest.h"

namespace sentrova {
namespace {

using platform::foundation::HttpRequest;
using platform::foundation::HttpResponse;
using platform::foundation::LocalizedStringTable;
using platform::foundation::Result;
using platform::foundation::Simulation;

// Holds the answer back until the test releases it.
class HeldHttp : public platform::foundation::HttpClient {
 public:
  // Stores the completion for the first page until the test calls it.
  std::function<void(Result<HttpResponse>)> pending;
  // Only the request whose URL contains "page=0" is held; any other page is answered at once with
  // an empty data list.
  void send(HttpRequest request, std::function<void(Result<HttpResponse>)> completion) override {
    if (request.url.find("page=0") == std::string::npos) {
      completion(HttpResponse{200, R"({"data":[]})"});
      return;
    }
    pending = std::move(completion);
  }
};

class TitlesTest : public SimulatedTest {
 protected:
  // Clears the shared manager before the base teardown, so the manager built here does not carry
  // over into later tests.
  void TearDown() override {
    LocalizationManager::installShared(nullptr);
    SimulatedTest::TearDown();
  }
};

// German is preferred, but until the held page is released the titles use the built-in English
// texts. After the page is released and the simulation runs until idle, the two translated keys
// change. chargingRemote has no German entry, so it keeps its own text.
TEST_F(TitlesTest, TitlesFollowTheTranslationsAsTheyArrive) {
  HeldHttp http;
  LocalizationManager::Configuration c;
  c.baseURL = "https://loc.test/api/v2/translations";
  c.preferredLanguages = {"de-DE"};
  c.http = &http;
  LocalizationManager::installShared(LocalizationManager::create(std::move(c)));

  using A = SettingsViewModel::ActivatedByMode;
  using F = SettingsViewModel::FlashMode;
  using V = SettingsViewModel::VibrationMode;
  EXPECT_EQ(title(A::motionDetect), "Motion detection");  // the application's own text
  // Both default modes share one title key, so their titles are equal.
  EXPECT_EQ(title(F::defaultMode), title(V::defaultMode));
  EXPECT_EQ(title(MainViewModel::Sound::dogBarking), "Dog barking");

  HttpResponse page;
  page.statusCode = 200;
  page.body = R"({"data":[{"key":"option_motion_detect","language":"de","text":"Bewegung"},
                          {"key":"sound_dog_barking","language":"de","text":"Hund"}]})";
  // Releases the held first page. Its result is applied through the simulation, which is why the
  // test runs until idle before checking.
  http.pending(page);
  Simulation::runUntilIdle();
  EXPECT_EQ(title(A::motionDetect), "Bewegung");
  EXPECT_EQ(title(MainViewModel::Sound::dogBarking), "Hund");
  EXPECT_EQ(title(A::chargingRemote), "Charger removal");  // no translation: own text
}

// A lookup with no entry is taken to give back the key itself, so each key must give text that
// differs from the key and is not empty.
TEST(StringResources, EveryKeyTheApplicationLooksUpHasAnEnglishText) {
  const auto& table = LocalizedStringTable::main();
  std::vector<std::string> keys = {"loading",
                                   "tabbar_sentrova",
                                   "tabbar_history",
                                   "tabbar_findphone",
                                   "tabbar_settings",
                                   "title_sentrova_1",
                                   "title_sentrova_2",
                                   "btn_swipe_active",
                                   "btn_swipe_stop",
                                   "btn_find_phone",
                                   "how_to_use",
                                   "tooltip_activate",
                                   "tooltip_how_to_use",
                                   "tooltip_modes",
                                   "tooltip_pick_sound",
                                   "tooltip_back",
                                   "sound_clapping",
                                   "title_find_phone_1",
                                   "title_find_phone_2",
                                   "title_find_phone_3",
                                   "text_clap_detection",
                                   "title_history",
                                   "title_history_1",
                                   "history_empty",
                                   "clear_all",
                                   "title_settings",
                                   "label_activate_by",
                                   "label_flash_mode",
                                   "label_vibration_mode",
                                   "label_sensitivity",
                                   "link_privacy_policy",
                                   "link_eula",
                                   "text_how_to_use_intro",
                                   "how_to_use_step_1",
                                   "how_to_use_step_2",
                                   "how_to_use_step_3",
                                   "btn_continue",
                                   "charge",
                                   "charge_desc",
                                   "pocket_title",
                                   "pocket_desc",
                                   "motion_sensor_title",
                                   "motion_sensor_desc",
                                   "alert_title",
                                   "alert_desc",
                                   "alert_desc_phone"};
  // Adds the title keys of every sound and settings mode from the models, so a new case is checked
  // without editing the fixed list.
  for (auto sound : allCases<MainViewModel::Sound>()) keys.emplace_back(titleKey(sound));
  for (auto mode : allCases<SettingsViewModel::ActivatedByMode>())
    keys.emplace_back(titleKey(mode));
  for (auto mode : allCases<SettingsViewModel::FlashMode>()) keys.emplace_back(titleKey(mode));
  for (auto mode : allCases<SettingsViewModel::VibrationMode>()) keys.emplace_back(titleKey(mode));
  for (const auto& key : keys) {
    const std::string text = table.localizedString(key);
    EXPECT_NE(text, key) << "no English text for " << key;
    EXPECT_FALSE(text.empty()) << key;
  }
}

}  // namespace
}  // namespace sentrova
