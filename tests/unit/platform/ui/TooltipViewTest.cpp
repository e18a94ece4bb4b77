// The tooltip view: where the bubble goes next to its target, how it appears, and the rules of
// its taps and dismissals that the screens' tip chains rely on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TooltipView.h"
#include "platform/ui/TouchDispatcher.h"
#include "support/DataDirTest.h"

using namespace platform::ui;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;
using Arrow = TooltipPreferences::ArrowPosition;

namespace {

// Records delegate calls in order, so tests can check that a tap precedes the dismissal and that
// each dismissal is reported once.
struct Recorder : TooltipViewDelegate {
  std::vector<std::string> events;
  void tooltipViewDidTap(TooltipView&) override { events.push_back("tapped"); }
  void tooltipViewDidDismiss(TooltipView&) override { events.push_back("dismissed"); }
};

class TooltipViewTest : public SimulatedTest {
 protected:
  std::shared_ptr<View> root = View::make({0, 0, 390, 844});
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

  // Adds a view with the given frame under the parent, or under the root when none is given, and
  // returns it.
  std::shared_ptr<View> target(Rect frame, View* parent = nullptr) {
    auto view = View::make(frame);
    (parent ? *parent : *root).addSubview(view);
    return view;
  }
  std::shared_ptr<TooltipView> tip(TooltipPreferences preferences = {}) {
    // Every tip has the same text and reports to the shared recorder, so its size varies only with
    // placement.
    return std::make_shared<TooltipView>("Pick the sound of your alarm", preferences, recorder);
  }
};

}  // namespace

TEST_F(TooltipViewTest, BubbleSitsBelowItsTargetInsideTheContainerOrFlipsAbove) {
  // edgeX −1 means centred on the target, −2 means flush with the right margin at 390 − 8, and any
  // other value is the exact left edge.
  struct Case {
    const char* what;
    Rect target;
    Arrow preferred;
    Arrow arrow;   // where the arrow ended up
    double edgeX;  // expected left edge of the bubble; < 0: centred on the target
  };
  // "left edge": a bubble centred at x 15 would cross the 8-point margin, so it is clamped to 8.
  // "bottom": a target ending at 840 leaves no room below 844, so the bubble flips above. "top": a
  // target starting at 0 leaves no room above, so the arrow stays at the top.
  const Case cases[] = {
      {"middle", {175, 300, 40, 40}, Arrow::top, Arrow::top, -1},
      {"left edge", {0, 300, 30, 30}, Arrow::top, Arrow::top, 8},
      {"right edge", {370, 300, 20, 30}, Arrow::top, Arrow::top, -2},
      {"bottom: flipped", {175, 800, 40, 40}, Arrow::top, Arrow::bottom, -1},
      {"prefers above", {175, 300, 40, 40}, Arrow::bottom, Arrow::bottom, -1},
      {"top: above does not fit", {175, 0, 40, 20}, Arrow::bottom, Arrow::top, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto aim = target(c.target);
    TooltipPreferences preferences;
    preferences.drawing.arrowPosition = c.preferred;
    auto view = tip(preferences);
    ASSERT_TRUE(view->show(*aim, *root, false));
    const Rect frame = view->frame();
    EXPECT_EQ(view->superview(), root.get());
    EXPECT_EQ(root->subviews().back(), view);  // on top
    EXPECT_EQ(view->arrowPosition(), c.arrow);
    EXPECT_LE(frame.width(), 240);
    EXPECT_GE(frame.minX(), 8);
    EXPECT_LE(frame.maxX(), 390 - 8);
    // With the arrow on top, the bubble's top meets the target's bottom. With the arrow at the
    // bottom, the bubble's bottom meets the target's top.
    EXPECT_DOUBLE_EQ(c.arrow == Arrow::top ? frame.minY() : frame.maxY(),
                     c.arrow == Arrow::top ? c.target.maxY() : c.target.minY());
    const double expectedX = c.edgeX == -1   ? c.target.midX() - frame.width() / 2
                             : c.edgeX == -2 ? 390 - 8 - frame.width()
                                             : c.edgeX;
    EXPECT_DOUBLE_EQ(frame.minX(), expectedX);
    // Both views are removed so the next case starts from an unchanged root.
    view->removeFromSuperview();
    aim->removeFromSuperview();
  }
}

TEST_F(TooltipViewTest, InAScrolledListTheBubbleFollowsTheContentAndFlipsAtTheVisibleBottom) {
  auto list = std::make_shared<ScrollView>();
  // The list's frame starts at y 100 and is 600 high. With content 2000 and offset 500, the
  // visible content runs from 500 to 1100.
  list->setFrame({0, 100, 390, 600});
  list->setContentSize({390, 2000});
  root->addSubview(list);
  list->setContentOffset({0, 500});
  auto row = target({0, 700, 390, 60}, list.get());
  // The label is at content y 710 to 740 (row 700 plus 10), so the bubble's top is at 740.
  auto label = target({20, 10, 100, 30}, row.get());

  auto below = tip();
  ASSERT_TRUE(below->show(*label, *list, false));
  EXPECT_EQ(below->arrowPosition(), Arrow::top);
  EXPECT_DOUBLE_EQ(below->frame().minY(), 740);  // in the list's content
  EXPECT_DOUBLE_EQ(below->frame().minX(), 8);    // wider than twice the label's middle

  // Near the bottom of what is visible (content 500 to 1100) it goes above.
  auto lowRow = target({0, 1060, 390, 40}, list.get());
  auto above = tip();
  ASSERT_TRUE(above->show(*lowRow, *list, false));
  EXPECT_EQ(above->arrowPosition(), Arrow::bottom);
  EXPECT_DOUBLE_EQ(above->frame().maxY(), 1060);
}

TEST_F(TooltipViewTest, ShowFadesInGrowingFromNineTenths) {
  auto aim = target({175, 300, 40, 40});
  auto view = tip();
  // An animated show starts fully transparent and scaled to 0.9.
  ASSERT_TRUE(view->show(*aim, *root));
  EXPECT_EQ(view->state(), TooltipView::State::showing);
  auto shown = view->layer().presentation();
  EXPECT_NEAR(shown.opacity, 0, 1e-9);
  EXPECT_NEAR(shown.transform.a, 0.9, 1e-9);
  // After 0.3 s the tip is opaque and unscaled, its state is shown, and the delegate has heard
  // nothing.
  Simulation::advance(0.3);
  shown = view->layer().presentation();
  EXPECT_NEAR(shown.opacity, 1, 1e-9);
  EXPECT_TRUE(shown.transform.isIdentity());
  EXPECT_EQ(view->state(), TooltipView::State::shown);
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(TooltipViewTest, TapReportsTappedThenDismissed) {
  auto aim = target({175, 300, 40, 40});
  auto view = tip();
  ASSERT_TRUE(view->show(*aim, *root));
  // Waits out the show animation so the tap lands on a fully shown tip.
  Simulation::advance(0.3);
  TouchDispatcher touches(*root);
  const Point middle{view->frame().midX(), view->frame().midY()};
  touches.touchDown(middle);
  touches.touchUp(middle);
  EXPECT_EQ(recorder->events, std::vector<std::string>{"tapped"});
  EXPECT_EQ(view->superview(), root.get());  // fading out
  // The fade-out finishes within 0.25 s. Only then is "dismissed" reported and the view removed.
  Simulation::advance(0.25);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"tapped", "dismissed"}));
  EXPECT_EQ(view->superview(), nullptr);
  // A tap elsewhere on a tip that is still up does nothing.
  auto other = tip();
  ASSERT_TRUE(other->show(*aim, *root, false));
  touches.touchDown({20, 20});
  touches.touchUp({20, 20});
  Simulation::advance(1);
  EXPECT_EQ(other->state(), TooltipView::State::shown);
}

TEST_F(TooltipViewTest, EveryDismissalIsReportedOnce) {
  auto aim = target({175, 300, 40, 40});
  {
    SCOPED_TRACE("dismissed twice");
    auto view = tip();
    ASSERT_TRUE(view->show(*aim, *root, false));
    // A second dismiss during the fade and a third after removal report nothing more.
    view->dismiss();
    view->dismiss();
    Simulation::advance(0.3);
    view->dismiss();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"dismissed"});
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_FALSE(view->show(*aim, *root));  // a dismissed tip stays gone
  }
  recorder->events.clear();
  {
    SCOPED_TRACE("dismissed while the show animation runs: removed at once");
    auto view = tip();
    // Dismissed 0.1 s into the animated show, the tip is removed at once and reported once, even
    // after more time passes.
    ASSERT_TRUE(view->show(*aim, *root));
    Simulation::advance(0.1);
    view->dismiss();
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"dismissed"});
    Simulation::advance(1);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"dismissed"});
    EXPECT_EQ(view->state(), TooltipView::State::dismissed);
  }
  recorder->events.clear();
  {
    SCOPED_TRACE("never shown");
    auto view = tip();
    // A tip that was never shown reports nothing and stays ready.
    view->dismiss();
    Simulation::advance(1);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(view->state(), TooltipView::State::ready);
  }
}

TEST_F(TooltipViewTest, ATargetOutsideTheContainersWindowGetsNoTip) {
  auto elsewhere = View::make({0, 0, 100, 100});
  // The target sits under a view outside the root's tree. show returns false, logs one line,
  // attaches nothing, and a later dismiss reports nothing.
  auto aim = target({10, 10, 20, 20}, elsewhere.get());
  auto view = tip();
  LogCapture log;
  EXPECT_FALSE(view->show(*aim, *root));
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
  view->dismiss();
  EXPECT_TRUE(recorder->events.empty());
}
