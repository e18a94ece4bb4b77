// The alarm screen's story, run as a person would: the program started headless on the
// simulated device with a fresh data folder, the switch swiped on, the device moved (or pulled
// off its charger), the alarm heard, the history stored, the switch swiped off.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"

namespace {

namespace fd = platform::foundation;

class MainScreenStoryTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    app.folder = dataDir();
    app.seed({{"onboardingWasShowen", true}});  // past the onboarding; the tips still to come
  }
  // Runs the program on the script; returns what it logged.
  std::string run(const std::string& script) {
    const auto result = app.run(script);
    status = result.status;
    return result.err + result.out;
  }
  fd::UserDefaults settings() { return app.settings(); }
  static int count(const std::string& text, const std::string& what) {
    return HeadlessProgram::count(text, what);
  }
  // A tap on the alert's "OK" button, where the views list `out` puts it: "(x, y, w, h) "OK"".
  static std::string tapOk(const std::string& out) {
    const auto ok = out.find("\"OK\"");
    if (ok == std::string::npos) return {};
    const auto open = out.rfind('(', ok);
    double x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(out.c_str() + open, "(%lf, %lf, %lf, %lf)", &x, &y, &w, &h) != 4) return {};
    return "tap " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) + "\n";
  }

  HeadlessProgram app{SENTROVA_EXECUTABLE};
  int status = -1;
};

// The thumb of the switch sits at (90, 189) on the phone; its far end is 209 points further.
// The splash screen leaves 1.5 s after launch, the tab bar is in place 0.2 s later.
constexpr const char* kArm = "wait 2\ndrag 90 189 360 189 0.4\n";
constexpr const char* kDisarm = "drag 320 189 40 189 0.4\nwait 1\n";

TEST_F(MainScreenStoryTest, MotionModeSoundsTheAlarmRecordsItAndSwipingBackSilencesIt) {
  const std::string out = run(std::string(kArm) +
                              "wait 4\naccel 1.5 1.5 1.5\nwait 0.5\naccel 0 0 1\nwait 3\n"
                              "screenshot alarm\n" +
                              kDisarm + "tap 146 776\nwait 0.5\nviews\nquit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(count(out, "play Dog_Barking"), 1) << out;
  const auto history = settings().value<std::vector<fd::Date>>("history");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->size(), 1u);
  EXPECT_NE(out.find("Stopping DetectionService from source: main stateActivationStatusChanged"),
            std::string::npos);
  EXPECT_TRUE(app.screenshot("alarm"));
  EXPECT_EQ(count(out, "HistoryItemTableViewCell"), 1) << "the history tab shows the alarm";
}

TEST_F(MainScreenStoryTest, ChargingModeSoundsTheAlarmWhenUnplugged) {
  // The charging mode, stored as the settings screen stores it when the mode is chosen there.
  app.seed({{"activatedByMode", fd::dataFromString(R"({"chargingRemote":{}})")}});
  const std::string out = run("battery charging\n" + std::string(kArm) +
                              "wait 4\nbattery unplugged\nwait 3\n" + kDisarm + "quit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(count(out, "play Dog_Barking"), 1) << out;
  const auto history = settings().value<std::vector<fd::Date>>("history");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->size(), 1u);
}

TEST_F(MainScreenStoryTest, AnotherSoundChosenWhileArmedResetsTheSwitch) {
  // Arm, then (the countdown gone: it takes every tap while it is up) tap the bells row: the alarm
  // stops with the row's source and the switch goes back.
  const std::string out = run(std::string(kArm) + "wait 4\ntap 150 560\nwait 1\nviews\nquit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Stopping DetectionService from source: MainTableViewCellDelegate selected"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"Swipe to activate\""), std::string::npos) << "the switch is inactive again";
  EXPECT_EQ(out.find("\"Swipe to stop\""), std::string::npos);
}

// Pocket mode asks first: the alert, and only after its "OK" the countdown.
TEST_F(MainScreenStoryTest, PocketModeShowsTheAlertFirstAndTheCountdownAfterOk) {
  app.seed({{"activatedByMode", fd::dataFromString(R"({"takeOutOfPocket":{}})")}});
  const std::string arm = "permission camera granted\n" + std::string(kArm) + "wait 1\nviews\n";
  std::string out = run(arm + "quit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\"Attention!\""), std::string::npos) << out;
  EXPECT_EQ(out.find("VectorAnimationView"), std::string::npos) << "no countdown before OK";

  const std::string ok = tapOk(out);
  ASSERT_FALSE(ok.empty()) << out;
  out = run(arm + ok + "wait 0.5\nviews\nquit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("VectorAnimationView"), std::string::npos) << "the countdown after OK\n"
                                                                << out;
}

// A settings file holding a sensitivity far out of range (5) arms pocket mode as at sensitivity
// 1: the dark of a pocket (60) stays quiet, the light of day sets the alarm off, the run says
// once what it uses, and the stored value is left as it was.
TEST_F(MainScreenStoryTest, PocketModeWithAStoredSensitivityOutOfRangeStaysQuietInTheDark) {
  app.seed({{"activatedByMode", fd::dataFromString(R"({"takeOutOfPocket":{}})")},
            {"sensitivity", 5.0f}});
  const std::string arm = "permission camera granted\n" + std::string(kArm) + "wait 1\nviews\n";
  std::string out = run(arm + "quit\n");
  ASSERT_EQ(status, 0) << out;
  const std::string ok = tapOk(out);
  ASSERT_FALSE(ok.empty()) << out;
  // Armed 3 s after the OK: a dark picture then, a bright one 5 s later.
  out =
      run(arm + ok + "wait 4\ncamera-brightness 60\nwait 5\ncamera-brightness 255\nwait 1\nquit\n");
  ASSERT_EQ(status, 0) << out;
  // The dark picture checked again ten times a second for 5 s.
  EXPECT_GE(count(out, "Средняя яркость: 60"), 40) << out;
  EXPECT_EQ(count(out, "play Dog_Barking"), 1) << out;
  EXPECT_GT(out.find("play Dog_Barking"), out.rfind("Средняя яркость: 60")) << out;
  EXPECT_EQ(count(out, "stored sensitivity"), 1) << out;
  EXPECT_NE(out.find("Settings: the stored sensitivity 5 is not a number from 0 to 1; 1 is used "
                     "instead"),
            std::string::npos)
      << out;
  EXPECT_EQ(settings().value<float>("sensitivity"), 5.0f);
}

// A resources folder without the countdown's animation: the card comes up empty, closes itself
// after its three ticks as ever, and the alarm arms and sounds.
TEST_F(MainScreenStoryTest, WithoutTheCountdownAnimationTheCardIsEmptyAndTheAlarmStillArms) {
  namespace fs = std::filesystem;
  const fs::path resources = dataDir() / "resources";
  fs::create_directories(resources);
  for (const auto& entry : fs::directory_iterator(fs::path(SENTROVA_SOURCE_DIR) / "resources"))
    if (entry.path().filename() != "timer.json")
      fs::create_symlink(entry.path(), resources / entry.path().filename());
  app.environment.push_back("SENTROVA_RESOURCES=" + resources.string());
  const std::string out = run(std::string(kArm) + "wait 1\nscreenshot countdown\nviews\nwait 3\n" +
                              "views\naccel 1.5 1.5 1.5\nwait 0.5\naccel 0 0 1\nwait 1\nquit\n");
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(count(out, "Animation timer.json could not be loaded"), 1) << out;
  const auto dumps = HeadlessProgram::viewDumps(out);
  ASSERT_EQ(dumps.size(), 2u) << out;
  EXPECT_NE(dumps[0].find("VectorAnimationView"), std::string::npos) << "the card is up";
  EXPECT_EQ(dumps[1].find("VectorAnimationView"), std::string::npos) << "and gone again";
  EXPECT_EQ(count(out, "play Dog_Barking"), 1) << "armed and set off\n" << out;

  // The card's middle, where the animation would draw, is plain white (scale 2).
  const auto shot = app.screenshot("countdown");
  ASSERT_TRUE(shot);
  for (int y = 2 * 362; y < 2 * 482; y += 4)
    for (int x = 2 * 135; x < 2 * 255; x += 4)
      ASSERT_EQ(shot->pixel(x, y), (platform::gfx::Rgba{255, 255, 255, 255})) << x << "," << y;
}

}  // namespace
