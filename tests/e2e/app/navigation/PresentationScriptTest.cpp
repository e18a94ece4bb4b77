// Scripted headless runs over a root screen whose buttons present through a real router: every
// presentation style driven by taps, drags and waits on the virtual clock, checked through the
// shown frames, the view tree and golden screenshots.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Resources.h"
#include "platform/host/Hosts.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/NavigationController.h"
#include "support/DataDirTest.h"
#include "support/Golden.h"
#include "support/PresentationTestScreen.h"

namespace host = platform::host;
namespace ui = platform::ui;
using sentrova::PresentationTestScreen;

namespace {

// Each test starts on the phone profile with a fresh window; run() drives that same window through
// the headless host, so presented screens, running animations and the virtual clock carry from one
// run to the next, and the checks read them between runs.
class PresentationScriptTest : public SimulatedTest {
 protected:
  // Registered once for the suite, before any screenshot draws text.
  static void SetUpTestSuite() { platform::gfx::registerResourceFonts(); }
  void SetUp() override {
    SimulatedTest::SetUp();
    open(ui::DeviceProfile::phone());
  }
  void TearDown() override {
    // The phone profile is made current again so that a test that opened another device does not
    // leave it to the next test.
    window_.reset();
    screen_.reset();
    ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
    SimulatedTest::TearDown();
  }
  void open(const ui::DeviceProfile& profile) {
    profile_ = profile;
    // The profile is made current before the window is built, since makeWindow is given no
    // profile.
    ui::DeviceProfile::setCurrent(profile);
    window_ = PresentationTestScreen::makeWindow(&screen_);
  }
  // Runs a script on the open window; the state carries over from run to run.
  void run(const std::string& script) {
    auto file = dataDir() / "script.txt";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // the host reads it.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless",     "--script", file.string(), "--screenshots",
                                  shots().string(), "--scale",  "1",           "--profile",
                                  profile_.name};
    auto options = host::parseHostOptions(args).value();
    // Emptied so that the output holds only this run.
    out_.str("");
    // The factory hands back the existing window every time instead of building one, which is what
    // lets state survive between runs.
    ASSERT_EQ(host::runHeadlessHost(
                  options, [this] { return window_; }, out_),
              0);
  }
  std::filesystem::path shots() const { return dataDir() / "shots"; }
  std::optional<platform::gfx::Bitmap> shot(const std::string& name) const {
    return platform::gfx::Bitmap::readPng(shots() / (name + ".png"));
  }
  static std::string tapOn(std::size_t button) {
    auto p = PresentationTestScreen::buttonCenter(button);
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  }
  // A title that is not there gives the count of titles, one past the last button.
  static std::size_t button(const std::string& title) {
    const auto& titles = PresentationTestScreen::buttonTitles();
    return static_cast<std::size_t>(std::find(titles.begin(), titles.end(), title) -
                                    titles.begin());
  }
  ui::ViewController* presented() const { return nav().presentedViewController(); }
  ui::NavigationController& nav() const {
    // A reference dynamic_cast throws std::bad_cast when the root is not a NavigationController.
    return dynamic_cast<ui::NavigationController&>(*window_->rootViewController());
  }
  // Where the presented view is shown now (running animations included).
  ui::Rect shown() const { return presented()->view().layer().presentation().frame(); }

  ui::DeviceProfile profile_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<PresentationTestScreen> screen_;
  std::ostringstream out_;
};

// The pop-up is 145 square and ends centred: (390 - 145) / 2 = 122.5 and (844 - 145) / 2 = 349.5;
// at 0.2 s it is still on its way up at 669.25.
TEST_F(PresentationScriptTest, PopUpSlidesUpToTheMiddleAndStays) {
  run(tapOn(button("popUp")) + "wait 0.2\n");
  ASSERT_NE(presented(), nullptr);
  EXPECT_NEAR(shown().y(), 669.25, 0.01);
  run("wait 0.2\nscreenshot popup\ntap 20 20\nwait 0.5\n");
  ASSERT_NE(presented(), nullptr) << "a tap on the dim does not dismiss it";
  EXPECT_EQ(shown(), (ui::Rect{122.5, 349.5, 145, 145}));
  EXPECT_TRUE(matchesGolden(*shot("popup"), "overtura_popup"));
}

// The pop-up stays 0.25 s after the dismissing tap and is gone 0.35 s after it.
TEST_F(PresentationScriptTest, PopUpWithTapDismissalLeavesWithThePlatformSlide) {
  run(tapOn(button("popUpTap")) + "wait 0.5\ntap 20 20\nwait 0.25\n");
  ASSERT_NE(presented(), nullptr) << "still leaving";
  run("wait 0.1\n");
  EXPECT_EQ(presented(), nullptr) << "gone 0.3 s after the tap";
}

// The sheet rests at 844 - 300 = 544. A drag of 160 over 1 s dismisses, 100 over 1 s springs back,
// and 80 in 0.05 s dismisses; the flick runs on the sheet left open by the previous run.
TEST_F(PresentationScriptTest, SheetSwipes) {
  const std::string open = tapOn(button("sheet")) + "wait 0.5\n";
  run(open + "screenshot sheet\ndrag 195 600 195 760 1\nwait 0.5\n");
  EXPECT_EQ(presented(), nullptr) << "a slow drag past half the height dismisses";
  EXPECT_TRUE(matchesGolden(*shot("sheet"), "overtura_sheet"));

  run(open + "drag 195 600 195 700 1\nwait 0.1\n");
  ASSERT_NE(presented(), nullptr);
  EXPECT_GT(shown().y(), 544);
  run("wait 0.1\n");
  EXPECT_EQ(shown().y(), 544) << "back in 0.2 s";

  run("drag 195 600 195 680 0.05\nwait 0.5\n");
  EXPECT_EQ(presented(), nullptr) << "a short flick dismisses";

  run(open + "drag 195 700 195 560 0.3\nwait 0.5\n");
  ASSERT_NE(presented(), nullptr) << "an upward drag does nothing";
  EXPECT_EQ(shown().y(), 544);
}

TEST_F(PresentationScriptTest, SheetMovesUpForTheKeyboard) {
  run(tapOn(button("sheetMoveUp")) + "wait 0.5\ntap 195 602\nwait 0.25\n");
  ASSERT_NE(presented(), nullptr);
  EXPECT_EQ(shown().y(), 250) << "844 - 294 for the keyboard, less the sheet's 300";
}

// Each pass ends with the screen dismissed, so the second pass starts again from the root; the
// push starts at x 780, two screen widths out, is at 390 after 0.2 s and at 0 after 0.45 s.
TEST_F(PresentationScriptTest, ModalLikePushEntersFromTheRightAndLeavesThere) {
  for (bool inNavigation : {false, true}) {
    SCOPED_TRACE(inNavigation);
    run(tapOn(button(inNavigation ? "modalLikePushNav" : "modalLikePush")));
    ASSERT_NE(presented(), nullptr);
    EXPECT_EQ(shown().x(), 780);
    run("wait 0.2\n");
    EXPECT_NEAR(shown().x(), 390, 0.01);
    run("wait 0.1\nscreenshot mid\n");
    if (!inNavigation) {
      EXPECT_TRUE(matchesGolden(*shot("mid"), "overtura_modal_like_push"));
    }
    run("wait 0.15\n");
    EXPECT_EQ(shown().x(), 0);
    // "close": the screen shown like a push is dismissed, also as the first screen of a
    // navigation controller.
    run("tap 195 146\nwait 0.2\n");
    ASSERT_NE(presented(), nullptr);
    EXPECT_GT(shown().x(), 0) << "leaves to the right";
    run("wait 0.3\n");
    EXPECT_EQ(presented(), nullptr);
  }
}

// Root plus two pushed screens make 3; back leaves 2; another push then close to root leaves only
// the root.
TEST_F(PresentationScriptTest, PushBackAndCloseToRoot) {
  run(tapOn(button("push")) + "wait 0.5\ntap 195 58\nwait 0.5\n");
  EXPECT_EQ(nav().viewControllers().size(), 3u);
  run("tap 195 102\nwait 0.5\n");
  EXPECT_EQ(nav().viewControllers().size(), 2u) << "back pops one";
  run("tap 195 58\nwait 0.5\ntap 195 190\nwait 0.5\n");
  EXPECT_EQ(nav().viewControllers().size(), 1u) << "close to root pops all";
}

// The tap lands below the presented chrome and reaches the root screen's target while the
// presentation stays.
TEST_F(PresentationScriptTest, PassthroughChromeLetsTapsReachTheScreenBelow) {
  run(tapOn(button("passthrough")) + "wait 0.5\ntap 195 754\nwait 0.2\n");
  EXPECT_EQ(screen_->targetTaps, 1);
  EXPECT_NE(presented(), nullptr);
}

// A new window is opened per profile, and the 300-high sheet sits on the bottom edge of each
// screen.
TEST_F(PresentationScriptTest, BlurredSheetOnEachDevice) {
  for (const auto& profile : ui::DeviceProfile::all()) {
    SCOPED_TRACE(profile.name);
    open(profile);
    run(tapOn(button("sheetBlur")) + "wait 0.5\nscreenshot blurred\n");
    ASSERT_NE(presented(), nullptr);
    EXPECT_EQ(shown().y(), profile.screenSize.height - 300);
    EXPECT_TRUE(matchesGolden(*shot("blurred"), "overtura_sheet_blurred_" + profile.name));
  }
}

// The 240 square is centred: (390 - 240) / 2 = 75 and (844 - 240) / 2 = 302. After 0.65 s the turn
// is over and the transform is back to identity.
TEST_F(PresentationScriptTest, FlipTurnsInPlaceBothWays) {
  const ui::Rect final{75, 302, 240, 240};
  run(tapOn(button("flip")) + "wait 0.3\nscreenshot flip_in\n");
  ASSERT_NE(presented(), nullptr);
  EXPECT_EQ(shown(), final) << "it turns where it ends, not off-screen";
  EXPECT_TRUE(matchesGolden(*shot("flip_in"), "overtura_flip_presenting"));
  run("wait 0.35\n");
  EXPECT_EQ(shown(), final);
  EXPECT_TRUE(presented()->view().layer().presentation().transform3D.isIdentity());

  // Dismissed directly, not by a tap, and held so that its view can still be checked after the
  // controller lets it go.
  auto shownScreen = nav().presentedViewControllerPtr();
  shownScreen->dismiss(true);
  run("wait 0.3\nscreenshot flip_out\n");
  EXPECT_NE(shownScreen->view().superview(), nullptr) << "still turning away at 0.3 s";
  EXPECT_FALSE(shownScreen->view().layer().presentation().transform3D.isIdentity());
  EXPECT_EQ(shownScreen->view().layer().presentation().frame(), final);
  EXPECT_TRUE(matchesGolden(*shot("flip_out"), "overtura_flip_dismissing"));
  run("wait 0.3\n");
  EXPECT_EQ(shownScreen->view().frame(), final) << "left where it was";
  EXPECT_EQ(presented(), nullptr) << "the transition ended at 0.4 s";
}

// The 270 by 180 alert is centred: (390 - 270) / 2 = 60 and (844 - 180) / 2 = 332.
TEST_F(PresentationScriptTest, AlertScreenshot) {
  run(tapOn(button("alert")) + "wait 0.5\nscreenshot alert\n");
  EXPECT_EQ(shown(), (ui::Rect{60, 332, 270, 180}));
  EXPECT_TRUE(matchesGolden(*shot("alert"), "overtura_alert"));
}

}  // namespace
