// The whole program, headless on the simulated device, from launch to every screen: the splash,
// the onboarding on a first launch, the tab bar, each tab, a restart on the same data folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/media/WavFile.h"
#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"
#include "support/NotRegularFiles.h"

namespace {

namespace fd = platform::foundation;

class ApplicationTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    app.folder = dataDir();
  }
  // A later launch: the onboarding and the first-run tips are behind the user.
  void laterLaunch() {
    app.seed({{"onboardingWasShowen", true},
              {"howToTipShowed", true},
              {"settingsTopTipShowed", true},
              {"soundsTipShowed", true},
              {"swipeTipShowed", true}});
  }
  // How often the onboarding opened: each time, its first page is reported.
  int onboardingsOpened() {
    int opened = 0;
    for (const auto& line : app.events()) opened += HeadlessProgram::count(line, "onboarding_1");
    return opened;
  }
  std::size_t historySize() {
    return app.settings()
        .value<std::vector<fd::Date>>("history")
        .value_or(std::vector<fd::Date>{})
        .size();
  }

  HeadlessProgram app{SENTROVA_EXECUTABLE};
};

// On the phone: the tab items' centres at y 776 (x 49, 146, 244, 341); the switch of the alarm
// and find screens from x 18 to 372 at y 189.
constexpr const char* kSwipeOn = "drag 90 189 385 189 0.5\n";
constexpr const char* kSwipeOff = "drag 320 189 40 189 0.4\n";

TEST_F(ApplicationTest, FirstLaunchShowsTheSplashThenTheVideoIntroductionAndReportsFirstOpenOnce) {
  const auto run = app.run("wait 0.5\nviews\nwait 1.2\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = HeadlessProgram::viewDumps(run.out);
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  EXPECT_NE(dumps[0].find("SplashProgressView"), std::string::npos) << dumps[0];
  // The default onboarding, from the embedded configuration: its first page.
  EXPECT_NE(dumps[1].find("PlayerView (0, 0, 390, 844)"), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[1].find("\"Charger removal\""), std::string::npos) << dumps[1];
  EXPECT_EQ(dumps[1].find("TabBarView"), std::string::npos) << dumps[1];
  EXPECT_FALSE(app.settings().value<bool>("onboardingWasShowen"));
  ASSERT_EQ(app.events().size(), 2u);
  EXPECT_NE(app.events()[0].find("\"first_open\""), std::string::npos) << app.events()[0];
  EXPECT_NE(app.events()[1].find("\"onboarding_1\""), std::string::npos) << app.events()[1];

  // Left unfinished, the onboarding opens again; first_open does not.
  const auto again = app.run("wait 2\nquit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  int firstOpens = 0;
  for (const auto& line : app.events()) firstOpens += HeadlessProgram::count(line, "first_open");
  EXPECT_EQ(firstOpens, 1);
  EXPECT_EQ(onboardingsOpened(), 2);
}

TEST_F(ApplicationTest, LaterLaunchDissolvesIntoTheTabBarAndVisitsEachTab) {
  laterLaunch();
  const auto run = app.run(
      "wait 1.45\nviews\nwait 0.1\nviews\nwait 0.05\nscreenshot half\nwait 0.1\nscreenshot "
      "in\nwait 0.8\nscreenshot later\n"
      "tap 146 776\nviews\ntap 244 776\nviews\ntap 341 776\nviews\ntap 49 776\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(onboardingsOpened(), 0) << "straight to the tab bar";
  const auto dumps = HeadlessProgram::viewDumps(run.out);
  ASSERT_EQ(dumps.size(), 6u) << run.out;
  EXPECT_NE(dumps[0].find("SplashProgressView"), std::string::npos) << "still the splash at 1.45 s";
  EXPECT_NE(dumps[1].find("TabBarView (0, 743, 390, 101)"), std::string::npos) << dumps[1];
  // Mid-dissolve the picture differs from the settled one; by 1.7 s it is settled.
  auto half = app.screenshot("half"), in = app.screenshot("in"), later = app.screenshot("later");
  ASSERT_TRUE(half && in && later);
  EXPECT_GT(half->compare(*later, 8).differingPixels, 1000);
  EXPECT_EQ(in->compare(*later, 0).differingPixels, 0);
  // Each tab in turn, and back to the alarm screen.
  EXPECT_NE(dumps[2].find("HistoryNavBarView"), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[3].find("FindNavBarView"), std::string::npos) << dumps[3];
  EXPECT_NE(dumps[4].find("\"SETTINGS\""), std::string::npos) << dumps[4];
  EXPECT_EQ(
      HeadlessProgram::count(run.err, "Stopping DetectionService from source: tab bar changed"), 4);
}

TEST_F(ApplicationTest, AClapOnTheFindTabSetsOffTheAlarmAndTheHistoryShowsIt) {
  laterLaunch();
  const std::string clap = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/clap_16k.wav";
  // The listener keeps the microphone's format of its start: a moment of silence at the
  // recording's rate first, as from a microphone of that rate.
  const std::string silence = (dataDir() / "silence_16k.wav").string();
  const platform::media::WavFile quiet{16000, 1, std::vector<float>(1600, 0.0f)};
  ASSERT_TRUE(quiet.write16(silence).ok());
  const auto run =
      app.run("wait 2\ntap 244 776\nwait 0.5\nmic " + silence + "\n" + kSwipeOn + "wait 1\nmic " +
              clap + "\nwait 3\ntap 146 776\nwait 0.5\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HeadlessProgram::count(run.err, "play Dog_Barking"), 1) << run.err;
  EXPECT_EQ(historySize(), 1u);
  EXPECT_NE(run.err.find("Stopping DetectionService from source: tab bar changed"),
            std::string::npos)
      << "leaving the tab stops the alarm";
  EXPECT_EQ(HeadlessProgram::count(run.out, "HistoryItemTableViewCell"), 1) << run.out;
}

// The sound model and the alarm's sound as FIFOs in the resources: each is named as what it is
// when it is wanted (the model's error with its usual words before it), not as missing, and
// nothing waits on them.
TEST_F(ApplicationTest, AModelOrASoundThatIsAFifoIsNamedAsOne) {
  laterLaunch();
  app.seed({{"activatedByMode", fd::dataFromString(R"({"chargingRemote":{}})")}});
  const auto resources = linkedResources(dataDir() / "resources", {"sounds"});
  for (const auto& file :
       {resources / "MySoundClassifier24.snsc", resources / "sounds" / "Dog_Barking.mp3"}) {
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  }
  app.environment.push_back("SENTROVA_RESOURCES=" + resources.string());
  // The find tab starts listening; then the alarm tab arms on the charger and goes off.
  const auto run = app.run("wait 2\ntap 244 776\nwait 0.5\n" + std::string(kSwipeOn) +
                           "wait 1\ntap 49 776\nbattery charging\nwait 0.5\n" + kSwipeOn +
                           "wait 4\nbattery unplugged\nwait 3\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      HeadlessProgram::count(run.err, "Ошибка добавления классификатора: model file " +
                                          (resources / "MySoundClassifier24.snsc").string() +
                                          " cannot be used: it is a FIFO, not a regular file"),
      1)
      << run.err;
  EXPECT_EQ(HeadlessProgram::count(run.err,
                                   "Failed to initialize audio player: The file "
                                   "“Dog_Barking.mp3” couldn’t be opened: it is a FIFO, "
                                   "not a regular file"),
            1)
      << run.err;
  EXPECT_EQ(HeadlessProgram::count(run.err, "not in the application's resources"), 0) << run.err;
  EXPECT_EQ(HeadlessProgram::count(run.err, "Failed to find the audio file"), 0) << run.err;
}

TEST_F(ApplicationTest, ChoicesInTheSettingsSurviveARestartAndArmTheirMode) {
  laterLaunch();
  // The settings tab: the trigger "Charger removal" at y 220, the sensitivity slider at y 143.
  const auto first = app.run(
      "wait 2\ntap 341 776\nwait 0.5\ntap 195 220\ntap 200 143\nwait 1\nscreenshot chosen\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(app.settings().value<fd::Data>("activatedByMode"),
            fd::dataFromString(R"({"chargingRemote":{}})"));
  const auto sensitivity = app.settings().value<float>("sensitivity");
  ASSERT_TRUE(sensitivity);

  const auto second = app.run(
      "wait 1.45\nviews\nwait 0.3\ntap 341 776\nwait 1\nscreenshot again\n"
      "tap 49 776\nbattery charging\nwait 0.5\n" +
      std::string(kSwipeOn) + "wait 4\nbattery unplugged\nwait 3\n" + kSwipeOff + "wait 1\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(onboardingsOpened(), 0) << "straight to the tab bar";
  auto chosen = app.screenshot("chosen"), again = app.screenshot("again");
  ASSERT_TRUE(chosen && again);
  EXPECT_EQ(again->compare(*chosen, 8).differingPixels, 0) << "both choices shown as left";
  EXPECT_EQ(app.settings().value<float>("sensitivity"), sensitivity);
  EXPECT_EQ(HeadlessProgram::count(second.err, "play Dog_Barking"), 1) << second.err;
  EXPECT_EQ(historySize(), 1u);
}

}  // namespace
