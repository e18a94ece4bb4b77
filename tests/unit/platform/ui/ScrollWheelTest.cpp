// The wheel on scroll views: which view under the pointer takes each axis, how far the content
// goes (to the ends and no further), and how a run of turns reads as one drag to the delegate.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

std::string text(Point p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

class Calls : public ScrollViewDelegate {
 public:
  std::string text;
  void scrollViewWillBeginDragging(ScrollView&) override { text += "begin "; }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    text += decelerate ? "end+ " : "end ";
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { text += "settled "; }
};

// A screen of 390 x 844: a sideways strip (3 pages wide) over its top half, holding in its first
// page a list (2000 high); below the strip, a plain view.
class ScrollWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    build();
  }
  void TearDown() override { Simulation::reset(); }

  void build() {
    root = View::make({0, 0, 390, 844});
    strip = std::make_shared<ScrollView>();
    strip->setFrame({0, 0, 390, 422});
    strip->setContentSize({390 * 3, 422});
    root->addSubview(strip);
    list = std::make_shared<ScrollView>();
    list->setFrame({0, 0, 390, 422});
    list->setContentSize({390, 2000});
    strip->addSubview(list);
    auto row = View::make({0, 100, 390, 60});
    list->addSubview(row);
    root->addSubview(View::make({0, 422, 390, 422}));
  }

  std::shared_ptr<View> root;
  std::shared_ptr<ScrollView> strip, list;
};

TEST_F(ScrollWheelTest, EachAxisGoesToTheInnermostViewThatScrollsAlongIt) {
  struct Case {
    const char* name;
    Point at, delta;
    bool listOff;
    Point listOffset, stripOffset;
  };
  const Case cases[] = {
      {"down over a row of the list", {200, 130}, {0, 40}, false, {0, 40}, {0, 0}},
      {"sideways over the list: the strip", {200, 130}, {40, 0}, false, {0, 0}, {40, 0}},
      {"diagonally: each its own axis", {200, 130}, {30, 20}, false, {0, 20}, {30, 0}},
      {"the list switched off: nothing scrolls down", {200, 130}, {0, 40}, true, {0, 0}, {0, 0}},
      {"below the strip: nothing", {200, 600}, {40, 40}, false, {0, 0}, {0, 0}},
      {"outside the screen: nothing", {500, 130}, {40, 40}, false, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    build();
    list->setScrollEnabled(!c.listOff);
    ScrollView::scrollWheel(*root, c.at, c.delta);
    EXPECT_EQ(text(list->contentOffset()), text(c.listOffset)) << c.name;
    EXPECT_EQ(text(strip->contentOffset()), text(c.stripOffset)) << c.name;
  }
}

TEST_F(ScrollWheelTest, TheContentStopsAtItsEndsAndARunIsOneDrag) {
  auto calls = std::make_shared<Calls>();
  list->delegate = calls;
  for (int i = 0; i < 5; ++i) ScrollView::scrollWheel(*root, {200, 130}, {0, -40});
  EXPECT_EQ(list->contentOffset().y, 0) << "no pull past the top";
  for (int i = 0; i < 100; ++i) {
    ScrollView::scrollWheel(*root, {200, 130}, {0, 40});
    Simulation::advance(ScrollView::kWheelPause / 2);
  }
  EXPECT_EQ(list->contentOffset().y, 2000 - 422) << "stops at the last row, no bounce";
  EXPECT_TRUE(list->isDragging());
  EXPECT_EQ(calls->text, "begin ");
  Simulation::advance(ScrollView::kWheelPause);
  EXPECT_FALSE(list->isDragging());
  EXPECT_EQ(calls->text, "begin end ") << "nothing to settle after a wheel run";
  Simulation::advance(1);
  EXPECT_EQ(list->contentOffset().y, 2000 - 422);

  // A finger that takes hold ends the run; while it drags, the wheel leaves the content alone.
  calls->text.clear();
  ScrollView::scrollWheel(*root, {200, 130}, {0, -100});
  TouchDispatcher touches(*root);
  touches.touchDown({200, 300});
  for (int i = 1; i <= 10; ++i) {
    Simulation::advance(1.0 / 60);
    touches.touchMove({200, 300.0 + 10 * i});
  }
  const double held = list->contentOffset().y;
  ScrollView::scrollWheel(*root, {200, 300}, {0, 200});
  EXPECT_EQ(list->contentOffset().y, held);
  touches.touchUp({200, 400});
  Simulation::advance(1);
  EXPECT_EQ(calls->text, "begin begin end ");
  EXPECT_FALSE(list->isDragging());
}

TEST_F(ScrollWheelTest, ARunOnAPagingViewTurnsOnePageTheWayItWent) {
  strip->isPagingEnabled = true;
  for (double step : {10.0, 10.0}) ScrollView::scrollWheel(*root, {200, 100}, {step, 0});
  Simulation::advance(ScrollView::kWheelPause + 1);
  EXPECT_EQ(strip->contentOffset().x, 390);
  ScrollView::scrollWheel(*root, {200, 100}, {-5, 0});
  Simulation::advance(ScrollView::kWheelPause + 1);
  EXPECT_EQ(strip->contentOffset().x, 0);
  ScrollView::scrollWheel(*root, {200, 100}, {-5, 0});
  Simulation::advance(ScrollView::kWheelPause + 1);
  EXPECT_EQ(strip->contentOffset().x, 0) << "nothing before the first page";

  // A turn while the page still settles after a run: the settling ends at once, on its page, and
  // is reported before the new run begins; the new run turns a page from there.
  auto calls = std::make_shared<Calls>();
  strip->delegate = calls;
  ScrollView::scrollWheel(*root, {200, 100}, {10, 0});
  Simulation::advance(ScrollView::kWheelPause + ScrollView::kSettleDuration / 2);
  EXPECT_EQ(calls->text, "begin end+ ");
  ScrollView::scrollWheel(*root, {200, 100}, {10, 0});
  EXPECT_EQ(calls->text, "begin end+ settled begin ");
  EXPECT_EQ(strip->contentOffset().x, 400);
  EXPECT_TRUE(strip->layer().animationKeys().empty()) << "drawn where the model is";
  Simulation::advance(ScrollView::kWheelPause + 1);
  EXPECT_EQ(calls->text, "begin end+ settled begin end+ settled ");
  EXPECT_EQ(strip->contentOffset().x, 780);
}

}  // namespace
