// The slide-to-arm switch driven by a finger: flips at either end, the release short of an end,
// the guard while a flip animates, reset, and the two ways the switch used to get stuck.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extensions/ColorExtensions.h"
#include "extensions/ViewExtensions.h"
#include "models/MainViewModel.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TouchDispatcher.h"
#include "support/DataDirTest.h"
#include "views/MainSwitchView.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using platform::foundation::Simulation;

// The root is 390 wide and the switch is inset 18 on each side, giving a 354-wide track; less the
// 145-wide thumb leaves 209 of travel.
constexpr double kFar = 390 - 2 * 18 - MainSwitchView::kThumbWidth;  // 209
// 16 is the switch's top offset and 36 is half its 72-point height, so touches land on the thumb's
// vertical middle in root coordinates.
constexpr double kThumbY = 16 + 36;
// 18 converts the thumb's middle inside the switch to root coordinates.
constexpr double kThumbX = 18 + 72;  // the thumb's middle while inactive

// Lays out a 390×844 root holding the switch pinned 16 from the top and 18 from each side, sends
// touches through the root, and records the switch's reports and gesture start and end calls.
class MainSwitchViewTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    root = ui::View::make({0, 0, 390, 844});
    sw = BaseView::create<MainSwitchView>(switchItamable(MainViewModel::Sound::dogBarking),
                                          MainSwitchView::ColorScheme::first);
    root->addSubview(sw);
    sw->makeConstraints([](ui::ConstraintMaker& make) {
      make.top().equalToSuperview().offset(16);
      make.left().right().equalToSuperview().inset(18);
    });
    root->layoutIfNeeded();
    touches = std::make_unique<ui::TouchDispatcher>(*root);
    sw->stateActivationStatusChanged = [this](bool on) { reports.push_back(on); };
    sw->gestureStarted = [this] { ++started; };
    sw->gestureEnded = [this] { ++ended; };
  }

  // A drag along the track through the given x positions, one move every 1/60 s.
  void drag(double fromX, const std::vector<double>& xs, bool lift = true) {
    touches->touchDown({fromX, kThumbY});
    for (double x : xs) {
      Simulation::advance(1.0 / 60);
      touches->touchMove({x, kThumbY});
    }
    // An empty move list lifts where the finger went down.
    if (lift) touches->touchUp({xs.empty() ? fromX : xs.back(), kThumbY});
  }
  void settle() {
    // Waits just past the animation's end, then lays out so frames show the settled positions.
    Simulation::advance(MainSwitchView::kAnimationDuration + 0.01);
    root->layoutIfNeeded();
  }
  // Ends every animation in the view's subtree early.
  static void removeAnimations(ui::View& view) {
    view.layer().removeAllAnimations();
    for (const auto& child : view.subviews()) removeAnimations(*child);
  }
  // The thumb's x inside the switch: 0 at the left end, kFar at the right.
  double thumbX() { return sw->swipeView->frame().x(); }
  std::string caption() { return sw->titleLabel->text(); }

  std::shared_ptr<ui::View> root;
  std::shared_ptr<MainSwitchView> sw;
  std::unique_ptr<ui::TouchDispatcher> touches;
  std::vector<bool> reports;
  int started = 0;
  int ended = 0;
};

TEST_F(MainSwitchViewTest, InactiveLookBeforeAnyDrag) {
  // 354 = 390 − 2×18; the thumb fills the full 72-point height.
  EXPECT_EQ(sw->frame(), (ui::Rect{18, 16, 354, 72}));
  EXPECT_EQ(sw->swipeView->frame(), (ui::Rect{0, 0, 145, 72}));
  EXPECT_EQ(caption(), "Swipe to activate");
  EXPECT_EQ(sw->layer().borderWidth(), 2);
  EXPECT_EQ(sw->layer().cornerRadius(), 18);
  EXPECT_TRUE(sw->layer().masksToBounds());
  EXPECT_FALSE(sw->backgroundColor()) << "no track colour until the first state change";
  EXPECT_FALSE(sw->isActivated);
}

TEST_F(MainSwitchViewTest, DragPastTheRightEndFlipsOnceShakesAndShowsTheActiveLook) {
  // kFar is 209, so the move to +260 passes the right end and flips; the flip disables panning
  // until the animation settles.
  drag(kThumbX, {kThumbX + 60, kThumbX + 150, kThumbX + 260, kThumbX + 300});
  EXPECT_EQ(reports, (std::vector<bool>{true})) << "one report, the cancelled drag flips nothing";
  EXPECT_TRUE(sw->isActivated);
  EXPECT_EQ(started, 1) << "the steps inside the track";
  EXPECT_EQ(caption(), "Swipe to stop");
  ASSERT_NE(sw->layer().animation("shake"), nullptr);
  EXPECT_DOUBLE_EQ(sw->layer().animation("shake")->duration(), kShakeDuration);
  EXPECT_EQ(sw->backgroundColor(), colorFromHex("0E4219"));
  EXPECT_EQ(sw->layer().borderColor(), colorFromHex("47CA64"));
  EXPECT_EQ(sw->swipeView->backgroundColor(), colorFromHex("47CA64"));
  EXPECT_NE(sw->activatedImageView->image(), nullptr);
  EXPECT_DOUBLE_EQ(sw->currentPosition, kFar);
  EXPECT_FALSE(sw->panGesture->isEnabled());

  settle();
  EXPECT_DOUBLE_EQ(thumbX(), kFar);
  EXPECT_TRUE(sw->panGesture->isEnabled());
  EXPECT_FALSE(sw->stateIsChanging);
  EXPECT_FALSE(sw->activatedImageView->isHidden());
  EXPECT_GE(ended, 1);

  // Back to the left end: inactive again, one report.
  drag(kThumbX + kFar, {kThumbX + kFar - 60, kThumbX + kFar - 150, kThumbX - 40});
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  settle();
  EXPECT_EQ(caption(), "Swipe to activate");
  EXPECT_EQ(sw->backgroundColor(), ui::Color::white());
  EXPECT_EQ(sw->swipeView->backgroundColor(), colorFromHex("277DFF"));
  EXPECT_EQ(sw->activatedImageView->image(), nullptr);
  EXPECT_DOUBLE_EQ(thumbX(), 0);
}

TEST_F(MainSwitchViewTest, ReachingAnEndFlipsWhateverTheDirection) {
  // Leftwards at the left end of an inactive switch.
  drag(kThumbX, {kThumbX - 20, kThumbX - 30});
  EXPECT_EQ(reports, (std::vector<bool>{true}));
  settle();
  // Rightwards at the right end of an active one.
  drag(kThumbX + kFar, {kThumbX + kFar + 20, kThumbX + kFar + 30});
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(MainSwitchViewTest, ReleaseShortOfAnEndSlidesBackWithinATenthOfASecond) {
  // Every position stays below 209, so releasing reports nothing and the thumb returns to 0; the
  // gesture start is reported twice here and its end once.
  drag(kThumbX, {kThumbX + 40, kThumbX + 80, kThumbX + 100});
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(started, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_DOUBLE_EQ(sw->currentPosition, 0);
  settle();
  EXPECT_DOUBLE_EQ(thumbX(), 0);
  EXPECT_FALSE(sw->swipeView->layer().hasAnimations());
  EXPECT_TRUE(sw->activatedImageView->isHidden()) << "no picture in an inactive track";
  EXPECT_FALSE(sw->isActivated);
}

TEST_F(MainSwitchViewTest, ReleaseExactlyAtTheFarEndSlidesBackToo) {
  // The last step lands the thumb exactly at the far end, and the finger lifts there.
  drag(kThumbX, {kThumbX + 20, kThumbX + 110, kThumbX + kFar}, false);
  ASSERT_DOUBLE_EQ(thumbX(), kFar);
  touches->touchUp({kThumbX + kFar, kThumbY});
  EXPECT_TRUE(reports.empty()) << "at the end is not past it";
  EXPECT_EQ(ended, 1) << "the owner shows its picture again";
  settle();
  EXPECT_DOUBLE_EQ(thumbX(), 0);
}

TEST_F(MainSwitchViewTest, DragDuringTheFlipAnimationIsIgnored) {
  drag(kThumbX, {kThumbX - 20});
  ASSERT_EQ(reports.size(), 1u);
  // 0.05 s into the flip animation a drag at the other end is ignored; after settling the same
  // drag flips.
  Simulation::advance(0.05);
  drag(kThumbX + kFar, {kThumbX + kFar + 20, kThumbX + kFar + 30});
  EXPECT_EQ(reports.size(), 1u);
  settle();
  drag(kThumbX + kFar, {kThumbX + kFar + 20, kThumbX + kFar + 30});
  EXPECT_EQ(reports.size(), 2u);
}

// Even when the state animation is removed early, its completion clears stateIsChanging and
// re-enables panning, so the next drag can flip again.
TEST_F(MainSwitchViewTest, AStateAnimationCutShortStillHandsTheSwitchBack) {
  drag(kThumbX, {kThumbX - 20});
  ASSERT_TRUE(sw->swipeView->layer().hasAnimations());
  removeAnimations(*sw);
  Simulation::runUntilIdle();
  EXPECT_FALSE(sw->stateIsChanging);
  EXPECT_TRUE(sw->panGesture->isEnabled());
  drag(kThumbX + kFar, {kThumbX + kFar + 20, kThumbX + kFar + 30});
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// reset turns an active switch inactive without a report or a shake; gestureEnded fires only once
// the slide back has settled.
TEST_F(MainSwitchViewTest, ResetPutsAnActiveSwitchBackSilently) {
  drag(kThumbX, {kThumbX - 20});
  settle();
  // Changes the sound while active; the test expects its image only at the next flip to active.
  sw->selectedSound = switchItamable(MainViewModel::Sound::piano);
  ended = 0;
  sw->layer().removeAllAnimations();
  sw->reset();
  EXPECT_EQ(reports, (std::vector<bool>{true})) << "no report";
  EXPECT_EQ(sw->layer().animation("shake"), nullptr) << "no shake";
  EXPECT_FALSE(sw->isActivated);
  EXPECT_EQ(caption(), "Swipe to activate");
  EXPECT_EQ(sw->activatedImageView->image(), nullptr);
  EXPECT_EQ(ended, 0);
  settle();
  EXPECT_EQ(ended, 1);
  EXPECT_DOUBLE_EQ(thumbX(), 0);
  EXPECT_TRUE(sw->activatedImageView->isHidden());

  // The new item shows at the next flip to active.
  drag(kThumbX, {kThumbX - 20});
  EXPECT_EQ(sw->activatedImageView->image(), Asset::pianoActivatedFull().load());
}

// The scheme picks the inactive border and thumb colour: first uses 277DFF, second FF8A01.
TEST(MainSwitchViewScheme, InactiveColoursFollowTheScheme) {
  for (auto [scheme, hex] : {std::pair{MainSwitchView::ColorScheme::first, "277DFF"},
                             std::pair{MainSwitchView::ColorScheme::second, "FF8A01"}}) {
    auto sw = BaseView::create<MainSwitchView>(SwitchItamable{}, scheme);
    EXPECT_EQ(sw->layer().borderColor(), colorFromHex(hex));
    EXPECT_EQ(sw->swipeView->backgroundColor(), colorFromHex(hex));
  }
}

}  // namespace
}  // namespace sentrova
