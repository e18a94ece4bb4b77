// The title bar of the secondary screens on the three device profiles: its height below the
// status bar, the back button and title, the back action through a navigator held weakly, and
// the once-per-installation back tip.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "navigation/Navigatable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TooltipView.h"
#include "services/Defaults.h"
#include "support/Golden.h"
#include "support/ScriptRun.h"
#include "support/TestScene.h"
#include "views/BaseNavBarView.h"

using namespace sentrova;
namespace ui = platform::ui;

namespace {

struct CountingNavigator : Navigatable {
  // Counts how many times the bar's back action reached this navigator.
  int backs = 0;
  void back() override { ++backs; }
};

class BaseNavBarViewTest : public TestSceneTest {
 protected:
  // Set only when a script run calls the root factory, so it is valid only after `run` returns.
  std::shared_ptr<BaseNavBarView> bar;
  // The fixture holds the only strong reference; BackGoesToTheNavigatorWhileItLives drops it to
  // show the bar does not keep it alive.
  std::shared_ptr<CountingNavigator> navigator = std::make_shared<CountingNavigator>();
  // Set before the run; the factory then asks the bar for its tip after the first layout.
  bool showTip = false;

  platform::host::RootFactory makeRoot(bool hideBack = false) {
    return [this, hideBack] {
      return launchTestScene([this, hideBack](ui::ViewController& screen) {
        bar = BaseView::create<BaseNavBarView>("HOW TO USE", hideBack);
        bar->navigator = navigator;
        screen.view().addSubview(bar);
        bar->makeConstraints(
            [](ui::ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });
        if (showTip) {
          // Laid out first, because the tip is placed under the back button and needs that
          // button's frame.
          screen.view().layoutIfNeeded();
          bar->showBackTipIfNeeded();
        }
      });
    };
  }
  static bool tipFlag() {
    // An absent flag counts as not shown.
    return Defaults().get<bool>(Defaults::Key::backTipShowed).value_or(false);
  }
};

}  // namespace

TEST_F(BaseNavBarViewTest, SitsBelowTheStatusBarOfEachDevice) {
  struct Case {
    const ui::DeviceProfile& profile;
    double height, backTop;
  };
  for (const Case& c :
       {Case{ui::DeviceProfile::phone(), 110, 51}, Case{ui::DeviceProfile::classic(), 83, 24},
        Case{ui::DeviceProfile::tablet(), 87, 28}}) {
    SCOPED_TRACE(c.profile.name);
    ScriptRun run{dataDir() / c.profile.name};
    run.profile = c.profile;
    // A zero return is taken as a successful script run.
    ASSERT_EQ(run.run("views\n", makeRoot()), 0);
    EXPECT_DOUBLE_EQ(bar->frame().height(), c.height);
    EXPECT_EQ(bar->backButton->frame(), (ui::Rect{8, c.backTop, 44, 44}));
    EXPECT_DOUBLE_EQ(bar->titleLabel->frame().x(), 53);
    EXPECT_DOUBLE_EQ(bar->titleLabel->frame().midY(), c.backTop + 22);
    EXPECT_EQ(bar->backButton->backgroundColor(), ui::Color::clear());
  }
}

TEST_F(BaseNavBarViewTest, BackGoesToTheNavigatorWhileItLives) {
  ScriptRun run{dataDir() / "back"};
  // The point lies within x 8 to 52 and y 51 to 95, which is the phone frame of the back button.
  ASSERT_EQ(run.run("tap 30 73\n", makeRoot()), 0);
  EXPECT_EQ(navigator->backs, 1);
  std::weak_ptr<CountingNavigator> weak = navigator;
  navigator.reset();
  EXPECT_TRUE(weak.expired());
  bar->backButton->sendActions(ui::ControlEvent::touchUpInside);  // no navigator: nothing
}

TEST_F(BaseNavBarViewTest, WithoutBackButtonTheTitleStartsAt17AndTheCornerTakesNoTap) {
  ScriptRun run{dataDir() / "hidden"};
  // The same point as in the back test now reaches no handler, because the button is hidden.
  ASSERT_EQ(run.run("tap 30 73\nscreenshot hidden.png\n", makeRoot(true)), 0);
  EXPECT_TRUE(bar->backButton->isHidden());
  EXPECT_DOUBLE_EQ(bar->titleLabel->frame().x(), 17);
  EXPECT_EQ(navigator->backs, 0);
  auto shot = run.screenshot("hidden.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(matchesGolden(*shot, "title_bar_back_hidden"));
}

TEST_F(BaseNavBarViewTest, BackTipShowsOncePerInstallationAndATapRemovesIt) {
  showTip = true;
  std::shared_ptr<ui::TooltipView> tip;
  ScriptRun first{dataDir() / "first"};
  ASSERT_EQ(first.run("wait 0.5\nviews\n", makeRoot()), 0);
  tip = bar->tipView;
  ASSERT_TRUE(tip);
  // The tip is added to the bar's superview, not to the bar, and its top edge touches the bottom
  // of the back button.
  EXPECT_EQ(tip->superview(), bar->superview());
  EXPECT_EQ(tip->text(), "Tap to go back");
  EXPECT_EQ(tip->arrowPosition(), ui::TooltipPreferences::ArrowPosition::top);
  EXPECT_DOUBLE_EQ(tip->frame().minY(), bar->backButton->frame().maxY());
  // A second call on the same bar changes nothing.
  bar->showBackTipIfNeeded();
  EXPECT_EQ(bar->tipView, tip);

  // The flag was synchronised before the tip was made: a relaunch reads it from the file.
  platform::foundation::UserDefaults::resetStandard();
  EXPECT_TRUE(tipFlag());
  ScriptRun again{dataDir() / "again"};
  ASSERT_EQ(again.run("wait 0.5\n", makeRoot()), 0);
  // The flag is set, so a relaunch makes no tip.
  EXPECT_FALSE(bar->tipView);

  // On a fresh installation the tip shows again, and a tap on it removes it.
  platform::foundation::UserDefaults::standard().removeObject(
      std::string(Defaults::rawValue(Defaults::Key::backTipShowed)));
  // The frame of the tip from the first run gives the tap point, since the new tip appears in the
  // same place.
  const auto middle = tip->frame().center();
  ScriptRun tapped{dataDir() / "tapped"};
  ASSERT_EQ(tapped.run("wait 0.5\ntap " + std::to_string(middle.x) + " " +
                           std::to_string(middle.y) + "\nwait 0.5\n",
                       makeRoot()),
            0);
  ASSERT_TRUE(bar->tipView);
  // A tap detaches the tip and marks it dismissed, while the bar keeps its reference to it.
  EXPECT_EQ(bar->tipView->superview(), nullptr);
  EXPECT_EQ(bar->tipView->state(), ui::TooltipView::State::dismissed);
}

TEST_F(BaseNavBarViewTest, NoSuperviewForTheTipMeansNoTipAndOneLine) {
  ScriptRun run{dataDir() / "run"};
  ASSERT_EQ(run.run("views\n", makeRoot()), 0);
  // Never added to a view, so the tip has no superview to join.
  auto lonely = BaseView::create<BaseNavBarView>("SETTINGS", false);
  platform::foundation::LogCapture log;
  lonely->showBackTipIfNeeded();
  const auto lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("BaseNavBarView") != std::string::npos;
                          }),
            1);
  // The flag is set even though the tip cannot be shown, and one log line names the bar.
  EXPECT_TRUE(tipFlag());
  ASSERT_TRUE(lonely->tipView);
  EXPECT_EQ(lonely->tipView->superview(), nullptr);
}

TEST_F(BaseNavBarViewTest, LaidOutWithoutAWindowStopsNamingTheBar) {
  ui::Application::shared().reset();
  // With no application window, making the bar ends the process with a message that names the bar
  // and its title.
  EXPECT_DEATH(BaseView::create<BaseNavBarView>("SETTINGS", true), "BaseNavBarView \"SETTINGS\"");
}

using GoldenScreenshotTitleBar = BaseNavBarViewTest;

TEST_F(GoldenScreenshotTitleBar, BackTipOnPhoneAndClassic) {
  showTip = true;
  for (const ui::DeviceProfile* profile :
       {&ui::DeviceProfile::phone(), &ui::DeviceProfile::classic()}) {
    SCOPED_TRACE(profile->name);
    // The flag is removed for each profile, so the tip shows in every screenshot.
    platform::foundation::UserDefaults::standard().removeObject(
        std::string(Defaults::rawValue(Defaults::Key::backTipShowed)));
    ScriptRun run{dataDir() / profile->name};
    run.profile = *profile;
    ASSERT_EQ(run.run("wait 0.5\nscreenshot bar.png\n", makeRoot()), 0);
    auto shot = run.screenshot("bar.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, "title_bar_tip_" + profile->name));
  }
}
