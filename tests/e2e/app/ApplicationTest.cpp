// The whole program, headless on the simulated device, from launch to every screen: the splash,
// the tab bar, each tab, a restart on the same data folder.

#include <gtest/gtest.h>

#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"

namespace {

namespace fd = platform::foundation;

class ApplicationTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    app.folder = dataDir();
  }
  HeadlessProgram app{SENTROVA_EXECUTABLE};
};

TEST_F(ApplicationTest, FirstLaunchShowsTheSplashThenTheTabBarAndReportsFirstOpenOnce) {
  const auto run = app.run("wait 0.5\nviews\nwait 1.2\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = HeadlessProgram::viewDumps(run.out);
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  EXPECT_NE(dumps[0].find("SplashProgressView"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[1].find("TabBarView"), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[1].find("MainNavBarView"), std::string::npos) << dumps[1];
  // Until the onboarding flows exist, a first launch names its variant and opens the tab bar.
  EXPECT_EQ(HeadlessProgram::count(
                run.err, "Onboarding standartAnimated is not built yet: opening the tab bar"),
            1)
      << run.err;
  EXPECT_FALSE(app.settings().value<bool>("onboardingWasShowen"));
  ASSERT_EQ(app.events().size(), 1u);
  EXPECT_NE(app.events()[0].find("\"first_open\""), std::string::npos) << app.events()[0];

  const auto again = app.run("wait 2\nquit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(app.events().size(), 1u) << "first_open only once";
}

TEST_F(ApplicationTest, LaterLaunchDissolvesIntoTheTabBarAndVisitsEachTab) {
  // A later launch: the onboarding and the first-run tips are behind the user.
  app.seed({{"onboardingWasShowen", true},
            {"howToTipShowed", true},
            {"settingsTopTipShowed", true},
            {"soundsTipShowed", true},
            {"swipeTipShowed", true}});
  const auto run = app.run(
      "wait 1.45\nviews\nwait 0.1\nviews\nwait 0.05\nscreenshot half\nwait 0.1\nscreenshot "
      "in\nwait 0.8\nscreenshot later\n"
      "tap 146 790\nviews\ntap 244 790\nviews\ntap 341 790\nviews\ntap 49 790\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("is not built yet"), std::string::npos) << "straight to the tab bar";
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
  EXPECT_NE(dumps[2].find("\"history\""), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[3].find("\"find\""), std::string::npos) << dumps[3];
  EXPECT_NE(dumps[4].find("\"settings\""), std::string::npos) << dumps[4];
  EXPECT_EQ(
      HeadlessProgram::count(run.err, "Stopping DetectionService from source: tab bar changed"), 4);
}

}  // namespace
