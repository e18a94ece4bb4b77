// The press-feedback controls and the switch on a test screen, driven through the headless host
// with taps and drags at window points on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "extensions/ColorExtensions.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/Stage.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ScrollView.h"
#include "support/Golden.h"
#include "support/ScriptRun.h"
#include "support/TestScene.h"
#include "views/BaseSwitch.h"
#include "views/BubbleButton.h"
#include "views/BubbleView.h"
#include "views/LazyButton.h"
#include "views/Tip.h"
#include "views/WhiteButtonView.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

// Every control of the screen, kept for the checks after a script ran.
struct Controls {
  // `bubble` animates on press, `plain` has its animation set to none, and `row` lives inside the
  // scrolling list.
  std::shared_ptr<BubbleView> bubble, plain, row;
  std::shared_ptr<ui::ScrollView> list;
  std::shared_ptr<BaseSwitch> on, off;
  std::shared_ptr<WhiteButtonView> white;
  std::shared_ptr<BubbleButton> button;
  int bubbleTaps = 0, plainTaps = 0, rowTaps = 0, buttonTaps = 0;
  std::vector<bool> switchReports;

  void build(ui::View& screen) {
    bubble = BaseView::create<BubbleView>();
    // The frame spans x 20 to 180 and y 120 to 180, so (100, 150) lands on it; `plain` spans x 210
    // to 370 and is tapped at (290, 150).
    bubble->setFrame({20, 120, 160, 60});
    bubble->setBackgroundColor(colorFromHex("277DFF"));
    bubble->tapped = [this] { ++bubbleTaps; };
    plain = BaseView::create<BubbleView>();
    plain->animate = BubbleView::Animate::none;
    plain->setFrame({210, 120, 160, 60});
    plain->setBackgroundColor(colorFromHex("CECECE"));
    plain->tapped = [this] { ++plainTaps; };

    on = BaseView::create<BaseSwitch>(true);
    off = BaseView::create<BaseSwitch>(false);
    // Both switches share one handler, which records the new state on each tap.
    off->tapped = on->tapped = [this](bool isOn) { switchReports.push_back(isOn); };
    white = BaseView::create<WhiteButtonView>("CONTINUE");
    // The lambda configures the button when LazyButton makes it, and its target counts
    // touch-up-inside events; `ptr()` hands out that button.
    LazyButton lazy{[this](BubbleButton& made) {
      made.setTitle("Terms of use");
      made.setTitleColor(ui::Color::black());
      made.addTarget([this](ui::Control&) { ++buttonTaps; }, ui::ControlEvent::touchUpInside);
    }};
    button = lazy.ptr();
    // `shared_from_this` works here because each view is already owned through a `shared_ptr`.
    for (ui::View* view : std::initializer_list<ui::View*>{bubble.get(), plain.get(), on.get(),
                                                           off.get(), white.get(), button.get()})
      screen.addSubview(view->shared_from_this());
    // Switches are 31 x 16, so `on` covers x 40 to 71 and y 220 to 236, and the tap at (55, 228)
    // hits it.
    on->makeConstraints([](ui::ConstraintMaker& make) {
      make.left().equalToSuperview().offset(40);
      make.top().equalToSuperview().offset(220);
    });
    off->makeConstraints([](ui::ConstraintMaker& make) {
      make.left().equalToSuperview().offset(100);
      make.top().equalToSuperview().offset(220);
    });
    white->makeConstraints([](ui::ConstraintMaker& make) {
      make.left().right().equalToSuperview().inset(40);
      make.top().equalToSuperview().offset(260);
    });
    button->makeConstraints([](ui::ConstraintMaker& make) {
      make.centerX().equalToSuperview();
      make.top().equalToSuperview().offset(330);
    });

    list = std::make_shared<ui::ScrollView>();
    list->setFrame({0, 400, 390, 300});
    // 1200 points of content in a 300-point viewport, so a vertical drag scrolls. The row sits at
    // window y 400 to 480.
    list->setContentSize({390, 1200});
    screen.addSubview(list);
    row = BaseView::create<BubbleView>();
    row->setFrame({0, 0, 390, 80});
    row->setBackgroundColor(colorFromHex("E8F0FF"));
    row->tapped = [this] { ++rowTaps; };
    list->addSubview(row);
  }
};

class ControlsTest : public TestSceneTest {
 protected:
  Controls controls;
  // Every call makes a runner on the same data folder, so a second call can read the screenshot
  // the first one wrote.
  ScriptRun script() const { return ScriptRun{dataDir() / "run"}; }
  std::shared_ptr<ui::TooltipView> tip;
  // With `flippedTip`, a tip points at a tab-like item at the bottom of the screen, so it shows
  // above it.
  platform::host::RootFactory makeRoot(bool flippedTip = false) {
    return [this, flippedTip] {
      auto window =
          launchTestScene([this](ui::ViewController& screen) { controls.build(screen.view()); });
      if (flippedTip) {
        // Layout comes first so the item and the screen have frames when the tip measures its
        // space.
        window->layoutIfNeeded();
        ui::View& screen = window->rootViewController()->view();
        // The item sits near the bottom of the screen, which leaves the tip no room below it; the
        // golden test then expects the arrow at the bottom.
        auto item = ui::View::make({300, 780, 70, 50});
        item->setBackgroundColor(colorFromHex("CECECE"));
        screen.addSubview(item);
        tip = std::make_shared<ui::TooltipView>("Choose what sets off the alarm here",
                                                Tip::preferences());
        tip->show(*item, screen, false);
      }
      return window;
    };
  }
};

// Reads the x scale from the presentation layer, which is what is on screen mid-animation; the
// model transform can already hold the final value.
double shownScale(ui::View& view) { return view.layer().presentation().transform.a; }

}  // namespace

TEST_F(ControlsTest, PressShrinksAtOnceAndReturnsAfterTheReleaseAnimation) {
  auto window = makeRoot()();
  platform::host::Stage stage(ui::DeviceProfile::phone(), 1, window);
  stage.update();
  const ui::Point middle{100, 150};

  // The press shrinks the view to 0.97 at once, with no animation in between.
  stage.finger(ui::TouchPhase::began, middle);
  EXPECT_DOUBLE_EQ(shownScale(*controls.bubble), 0.97);
  Simulation::advance(0.05);
  stage.finger(ui::TouchPhase::ended, middle);
  EXPECT_EQ(controls.bubbleTaps, 1);
  Simulation::advance(0.1);
  // The release starts 0.1 s after the finger lifts and takes about 0.1 s: it is part-way at 0.15
  // s and exactly 1 just past 0.2 s.
  EXPECT_NEAR(shownScale(*controls.bubble), 0.97, 1e-9);  // the release waits 0.1 s
  Simulation::advance(0.05);
  EXPECT_GT(shownScale(*controls.bubble), 0.97);
  EXPECT_LT(shownScale(*controls.bubble), 1);
  Simulation::advance(0.05 + 1e-6);
  EXPECT_DOUBLE_EQ(shownScale(*controls.bubble), 1);

  // A press during the release animation shrinks at once, without the release added on top.
  stage.finger(ui::TouchPhase::began, middle);
  stage.finger(ui::TouchPhase::ended, middle);
  Simulation::advance(0.15);
  // The second press comes 0.15 s after a release, in the middle of the return. It must cancel the
  // return, so the scale holds at 0.97 for the whole second.
  stage.finger(ui::TouchPhase::began, middle);
  EXPECT_DOUBLE_EQ(shownScale(*controls.bubble), 0.97);
  Simulation::advance(1);
  EXPECT_DOUBLE_EQ(shownScale(*controls.bubble), 0.97);
  stage.finger(ui::TouchPhase::ended, middle);

  // Without the bubble animation nothing shrinks, the tap still counts.
  stage.finger(ui::TouchPhase::began, {290, 150});
  EXPECT_DOUBLE_EQ(shownScale(*controls.plain), 1);
  stage.finger(ui::TouchPhase::ended, {290, 150});
  EXPECT_EQ(controls.plainTaps, 1);

  // The platform button shrinks the same way.
  const ui::Point onButton = controls.button->convert(
      ui::Point{controls.button->bounds().midX(), controls.button->bounds().midY()}, nullptr);
  stage.finger(ui::TouchPhase::began, onButton);
  EXPECT_DOUBLE_EQ(shownScale(*controls.button), 0.97);
  stage.finger(ui::TouchPhase::ended, onButton);
  // 0.3 s covers both the 0.1 s delay and the return animation.
  Simulation::advance(0.3);
  EXPECT_DOUBLE_EQ(shownScale(*controls.button), 1);
  EXPECT_EQ(controls.buttonTaps, 1);
}

TEST_F(ControlsTest, AHandlerMayLetGoOfItsViewAndReplaceItself) {
  auto window = makeRoot()();
  platform::host::Stage stage(ui::DeviceProfile::phone(), 1, window);
  stage.update();
  std::weak_ptr<BubbleView> gone = controls.bubble;
  // The handler replaces itself, detaches the view and drops its last owner while it is still
  // being called.
  controls.bubble->tapped = [this] {
    controls.bubble->tapped = [this] { ++controls.bubbleTaps; };
    controls.bubble->removeFromSuperview();
    controls.bubble.reset();  // the last owner
    ++controls.bubbleTaps;
  };
  stage.finger(ui::TouchPhase::began, {100, 150});
  stage.finger(ui::TouchPhase::ended, {100, 150});
  EXPECT_TRUE(gone.expired()) << "nothing keeps the view once its touch is delivered";
  Simulation::advance(0.5);  // past the release animation it had scheduled
  stage.finger(ui::TouchPhase::began, {100, 150});
  stage.finger(ui::TouchPhase::ended, {100, 150});
  // The later tap finds no view there, so the replacement handler never runs and the count stays
  // at one.
  EXPECT_EQ(controls.bubbleTaps, 1);
}

TEST_F(ControlsTest, TappedOnEveryReleaseAlsoOffTheViewButNeverWhenAScrollTakesTheTouch) {
  // The bubble gets the tap, the release after sliding off and the two quick taps, four in all.
  // The drag starting on the row scrolls the list, so the row never reports.
  ASSERT_EQ(script().run("tap 100 150\n"               // a tap
                         "drag 100 150 100 380 0.3\n"  // slides off before lifting
                         "tap 100 150\ntap 100 150\n"  // two taps, no debouncing
                         "drag 195 440 195 200 0.3\n"  // scrolls the list
                         "tap 290 150\n",              // `none`
                         makeRoot()),
            0);
  EXPECT_EQ(controls.bubbleTaps, 4);
  EXPECT_EQ(controls.rowTaps, 0);
  EXPECT_GT(controls.list->contentOffset().y, 0);
  EXPECT_EQ(controls.plainTaps, 1);
  // Both views are back at full size: the bubble after its taps, and the row after its press was
  // taken over by the scroll.
  EXPECT_DOUBLE_EQ(controls.bubble->transform().a, 1);
  EXPECT_DOUBLE_EQ(controls.row->layer().presentation().transform.a, 1);
}

TEST_F(ControlsTest, SwitchPaintsItsStateAndReportsTaps) {
  ASSERT_EQ(script().run("tap 55 228\n", makeRoot()), 0);
  // Tapped: grey, thumb 2 points from the left, reported off.
  EXPECT_FALSE(controls.on->isOn);
  EXPECT_EQ(controls.on->backgroundColor(), colorFromHex("CECECE"));
  // The thumb at x 17 is 2 points from the right edge of the 31-point track, so it is 12 points
  // wide.
  EXPECT_DOUBLE_EQ(controls.on->thumbView->frame().x(), 2);
  EXPECT_EQ(controls.switchReports, std::vector<bool>{false});
  // Untouched: blue, thumb 17 (2 from the right of 31).
  controls.on->isOn = true;
  controls.on->applyState();
  controls.on->layoutIfNeeded();
  EXPECT_EQ(controls.on->backgroundColor(), colorFromHex("277DFF"));
  EXPECT_DOUBLE_EQ(controls.on->thumbView->frame().x(), 17);
  EXPECT_EQ(controls.on->frame().size, (ui::Size{31, 16}));
  EXPECT_DOUBLE_EQ(controls.on->thumbView->frame().y(), 2);

  // Written from code: nothing changes until applyState, and nothing is reported.
  controls.on->isOn = false;
  // Layout alone does not repaint the switch; only `applyState` does, so the old colour and thumb
  // position remain.
  controls.on->layoutIfNeeded();
  EXPECT_EQ(controls.on->backgroundColor(), colorFromHex("277DFF"));
  EXPECT_DOUBLE_EQ(controls.on->thumbView->frame().x(), 17);
  EXPECT_EQ(controls.switchReports, std::vector<bool>{false});
}

using GoldenScreenshotControls = ControlsTest;

TEST_F(GoldenScreenshotControls, SwitchesWhiteButtonAndBubbles) {
  ASSERT_EQ(script().run("wait 0.5\nscreenshot controls.png\n", makeRoot(true)), 0);
  // The tooltip's arrow points down because the tip shows above the item at the bottom of the
  // screen.
  EXPECT_EQ(tip->arrowPosition(), ui::TooltipPreferences::ArrowPosition::bottom);
  auto shot = script().screenshot("controls.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(matchesGolden(*shot, "controls"));
  EXPECT_DOUBLE_EQ(controls.white->frame().height(), 49);
  // The title label of the white button starts 5 points in from its left edge.
  EXPECT_DOUBLE_EQ(controls.white->titleLabel->frame().x(), 5);
}
