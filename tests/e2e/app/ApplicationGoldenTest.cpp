// Golden screenshots of the whole program, headless at scale 1 on each device: the splash screen
// (early, resting at 0.3 while the configuration retries, full), the cross-dissolve half-way,
// each tab at first sight and the arming countdown, and on the phone the how-to-use guide, the
// armed alarm screen and the history with an entry.

#include <gtest/gtest.h>

#include <sstream>

#include "support/DataDirTest.h"
#include "support/Golden.h"
#include "support/HeadlessProgram.h"

namespace {

struct Device {
  const char* name;
  double width, height, barHeight, safeAreaTop;
  // Where a person taps the tab's item.
  std::string tab(int index) const {
    std::ostringstream at;
    at << "tap " << width / 8 * (2 * index + 1) << " " << height - barHeight + 33.5 << "\n";
    return at.str();
  }
  // A swipe of the alarm screen's switch from its thumb to the far end, which arms.
  std::string swipeToArm() const {
    const double y = safeAreaTop + 90 + 16 + 36;  // title bar, switch inset, half its height
    std::ostringstream drag;
    drag << "drag 90 " << y << " " << width - 5 << " " << y << " 0.5\n";
    return drag.str();
  }
};

constexpr Device kPhone{"phone", 390, 844, 101, 47};
constexpr Device kClassic{"classic", 375, 667, 67, 20};
constexpr Device kTablet{"tablet", 820, 1180, 87, 24};

class GoldenScreenshotApplication : public DataDirTest {
 protected:
  // Runs the script on a later launch (onboarding and tips behind the user) and compares each
  // named screenshot with its golden picture "app_<name>_<device>".
  void check(const Device& device, const std::string& script, const std::vector<std::string>& names,
             std::vector<std::string> environment = {}) {
    SCOPED_TRACE(device.name);
    HeadlessProgram app(SENTROVA_EXECUTABLE);
    app.folder = dataDir() / (device.name + std::to_string(runs++));
    app.profile = device.name;
    app.scale = 1;
    app.environment = std::move(environment);
    app.seed({{"onboardingWasShowen", true},
              {"howToTipShowed", true},
              {"settingsTopTipShowed", true},
              {"soundsTipShowed", true},
              {"swipeTipShowed", true}});
    const auto run = app.run(script + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& name : names) {
      auto shot = app.screenshot(name);
      ASSERT_TRUE(shot) << name;
      EXPECT_TRUE(matchesGolden(*shot, "app_" + name + "_" + device.name));
    }
  }
  int runs = 0;
};

TEST_F(GoldenScreenshotApplication, SplashAndEachTabOnEveryDevice) {
  for (const Device& d : {kPhone, kClassic, kTablet}) {
    // Both loads end at once: the bar fills from the first second, the dissolve runs from 1.5 s.
    check(d,
          "wait 0.5\nscreenshot splash\nwait 0.9\nscreenshot splash_full\nwait 0.2\n"
          "screenshot dissolve\nwait 0.4\nscreenshot main\n" +
              d.tab(1) + "wait 0.5\nscreenshot history\n" + d.tab(2) +
              "wait 0.5\nscreenshot find\n" + d.tab(3) + "wait 0.5\nscreenshot settings\n",
          {"splash", "splash_full", "dissolve", "main", "history", "find", "settings"});
    // A refused configuration is tried again after 2 s and 3 s: the bar rests at 0.3 meanwhile.
    check(d, "wait 3\nscreenshot splash_rest\n", {"splash_rest"},
          {"SENTROVA_REMOTE_CONFIG_URL=http://127.0.0.1:1/config"});
  }
}

TEST_F(GoldenScreenshotApplication, GuideArmedAlarmAndHistoryEntryOnThePhone) {
  check(kPhone,
        "wait 2\ntap 195 242\nwait 1\nscreenshot howto\ntap 30 73\nwait 1\n"
        "drag 90 189 385 189 0.5\nwait 4\nscreenshot armed\n"
        "accel 1.5 1.5 1.5\nwait 0.5\naccel 0 0 1\nwait 2\ndrag 320 189 40 189 0.4\nwait 1\n" +
            kPhone.tab(1) + "wait 0.5\nscreenshot history_entry\n",
        {"howto", "armed", "history_entry"});
}

// The arming countdown pop-up over the alarm screen, a second after the swipe that arms.
TEST_F(GoldenScreenshotApplication, CountdownOnEveryDevice) {
  for (const Device& d : {kPhone, kClassic, kTablet})
    check(d, "wait 2\n" + d.swipeToArm() + "wait 1\nscreenshot countdown\n", {"countdown"});
}

}  // namespace
