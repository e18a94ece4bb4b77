// A first launch, run as a person would: the program started headless on the simulated device
// with a fresh data folder and an analytics key, the onboarding variant named by a configuration
// document on a loopback server (or by the embedded one); the splash, every page in order
// (answers tapped, digits typed), the end of the flow, the tab bar; the stored flag and the
// reported events; then a relaunch, which goes straight to the tab bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"
#include "support/LoopbackServer.h"

namespace {

// Where a person taps, in window points, on each device.
struct Places {
  std::string profile;
  double middle;         // x of every control below
  double blueContinue;   // the 65-point continue button
  double darkContinue;   // the 60-point one
  double videoContinue;  // the introduction with videos' one
  double firstAnswer;    // row A of a question
  double passCodeField;
};
const Places kPhone{"phone", 195, 721.5, 724, 721.5, 451, 299.5};
const Places kTablet{"tablet", 410, 1057.5, 1060, 1028, 787, 253.5};

// One page of a flow, as the script handles it.
enum class Page { plain, question, passCode };

class OnboardingJourneyTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    server.routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(document, "application/json");
    });
    server.start();
  }

  // A program in its own data folder `name`, with the test's configuration server unless
  // `embedded` (then the configuration the program carries).
  HeadlessProgram program(const std::string& name, const std::string& profile,
                          bool embedded = false) const {
    HeadlessProgram app(SENTROVA_EXECUTABLE);
    app.folder = dataDir() / name;
    app.profile = profile;
    app.scale = 1;
    if (!embedded) app.environment = {"SENTROVA_REMOTE_CONFIG_URL=" + server.url("/config")};
    return app;
  }

  // The script of a flow: past the splash, each page answered as needed and left with the
  // continue button at `continueAt` (a height on the screen).
  static std::string journey(const Places& at, const std::vector<Page>& pages, double continueAt) {
    std::ostringstream s;
    s << "wait 2\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == Page::question) s << "tap " << at.middle << " " << at.firstAnswer << "\n";
      if (pages[i] == Page::passCode)
        s << "tap " << at.middle << " " << at.passCodeField << "\ntype 2580\n";
      s << "tap " << at.middle << " " << continueAt << "\n"
        << "wait 0.5\n";
    }
    s << "wait 3\nviews\nquit\n";
    return s.str();
  }

  // The names of the events the program reported.
  static std::vector<std::string> events(const HeadlessProgram& app) {
    std::vector<std::string> names;
    for (const auto& line : app.events())
      names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
  }

  LoopbackServer server;
  std::string document;
};

std::vector<Page> questionFlow(bool dark, int questions) {
  std::vector<Page> pages{Page::plain};
  if (dark) pages.push_back(Page::passCode);
  pages.insert(pages.end(), static_cast<std::size_t>(questions), Page::question);
  return pages;
}

TEST_F(OnboardingJourneyTest, EachVariantRunsToTheTabBarOnceOnPhoneAndTablet) {
  struct Case {
    const char* value;  // null: no configuration server, the embedded configuration
    std::vector<Page> pages;
    double Places::*continueAt;
    std::vector<std::string> events;
  };
  const std::vector<std::string> introduction{"first_open", "onboarding_1", "onboarding_2",
                                              "onboarding_3", "onboarding_4"};
  const std::vector<Page> four(4, Page::plain);
  const std::vector<Case> cases{
      {nullptr, four, &Places::videoContinue, introduction},
      {"standart_animated", four, &Places::videoContinue, introduction},
      {"standart", four, &Places::blueContinue, introduction},
      {"9_screens_blue", questionFlow(false, 6), &Places::blueContinue, {"first_open"}},
      {"13_SCREENS_BLUE", questionFlow(false, 10), &Places::blueContinue, {"first_open"}},
      {"9_screens_dark", questionFlow(true, 5), &Places::darkContinue, {"first_open"}},
      {"13_screens_dark", questionFlow(true, 9), &Places::darkContinue, {"first_open"}},
  };
  for (const Places& at : {kPhone, kTablet}) {
    for (const Case& c : cases) {
      const std::string value = c.value ? c.value : "embedded";
      SCOPED_TRACE(at.profile + " " + value);
      document =
          std::string(R"({"placements":{"main_onboarding":{"remote_config":{"onboarding_type":")") +
          value + R"("}}}})";
      const auto app = program(at.profile + "-" + value, at.profile, c.value == nullptr);
      auto run = app.run(journey(at, c.pages, at.*c.continueAt));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("TabBarView"), std::string::npos) << run.out << run.err;
      EXPECT_EQ(app.settings().value<bool>("onboardingWasShowen"), true);
      EXPECT_EQ(events(app), c.events) << run.err;
      // Later launches skip the onboarding.
      run = app.run("wait 2\nviews\nquit\n");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("TabBarView"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("ContionueButton"), std::string::npos) << run.out;
      EXPECT_EQ(events(app), c.events) << "no event on a later launch";
    }
  }
}

}  // namespace

TEST_F(OnboardingJourneyTest, QuittingMidFlowStartsItAgainNextTimeEventsIncluded) {
  document =
      R"({"placements":{"main_onboarding":{"remote_config":{"onboarding_type":"standart"}}}})";
  const std::string tapContinue = "tap 195 721.5\nwait 0.5\n";
  const auto app = program("quit", "phone");
  auto run = app.run("wait 2\n" + tapContinue + "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(app.settings().value<bool>("onboardingWasShowen"));
  run = app.run("wait 2\n" + tapContinue + tapContinue + tapContinue + tapContinue +
                "wait 1\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("TabBarView"), std::string::npos) << run.out;
  EXPECT_EQ(app.settings().value<bool>("onboardingWasShowen"), true);
  EXPECT_EQ(events(app),
            (std::vector<std::string>{"first_open", "onboarding_1", "onboarding_2", "onboarding_1",
                                      "onboarding_2", "onboarding_3", "onboarding_4"}));
}

TEST_F(OnboardingJourneyTest, AVideoMissingFromTheResourcesLeavesItsPageEmptyAndTheFlowGoesOn) {
  // The program's resources with "OnbPhone2.mp4" taken out.
  namespace fs = std::filesystem;
  const fs::path source = fs::path(SENTROVA_SOURCE_DIR) / "resources";
  const fs::path resources = dataDir() / "resources";
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().filename() != "videos") {
      fs::create_directories(resources);
      fs::create_directory_symlink(entry.path(), resources / entry.path().filename());
      continue;
    }
    fs::create_directories(resources / "videos");
    for (const auto& video : fs::directory_iterator(entry.path()))
      if (video.path().filename() != "OnbPhone2.mp4")
        fs::create_symlink(video.path(), resources / "videos" / video.path().filename());
  }
  auto app = program("missing-video", "phone", true);
  app.environment.push_back("SENTROVA_RESOURCES=" + resources.string());
  const std::string tapContinue = "tap 195 721.5\nwait 0.5\n";
  const auto run = app.run("wait 2\n" + tapContinue + "wait 1\nscreenshot second\nviews\n" +
                           tapContinue + tapContinue + tapContinue + "wait 1\nviews\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HeadlessProgram::count(run.err, "Ошибка: Видео не найдено"), 1) << run.err;
  const auto dumps = HeadlessProgram::viewDumps(run.out);
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  EXPECT_NE(dumps[0].find("\"Pickpocket alarm\""), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[1].find("TabBarView"), std::string::npos) << dumps[1];
  EXPECT_EQ(app.settings().value<bool>("onboardingWasShowen"), true);
  EXPECT_EQ(events(app), (std::vector<std::string>{"first_open", "onboarding_1", "onboarding_2",
                                                   "onboarding_3", "onboarding_4"}));
}
