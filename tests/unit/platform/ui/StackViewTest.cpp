// Stack views: arranged views along the axis by distribution and across it by alignment; scroll
// views sized by their content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"

using namespace platform::ui;

namespace {

// A view whose natural size is fixed whatever width limit it is offered. The using-declaration
// keeps the base class's other intrinsicContentSize overloads visible, which the override would
// otherwise hide.
class Sized : public View {
 public:
  explicit Sized(Size natural) : natural_(natural) {}
  using View::intrinsicContentSize;
  Size intrinsicContentSize(double) const override { return natural_; }

 private:
  Size natural_;
};

// Worked numbers for the cases: with fill, widths 20 + 40 plus two gaps of 10 use 80, so the last
// view gets 200 - 80 = 120. With fillEqually, (200 - 20) / 3 = 60, and centring the 10-high view
// gives y = (60 - 10) / 2 = 25. With equalSpacing, 130 left over splits into gaps of 65, so x = 0,
// 85 and 190. Vertically, (60 - 20) / 3 = 13.33.
TEST(StackView, PlacesArrangedViewsByDistributionAndAlignment) {
  struct Case {
    const char* name;
    StackView::Axis axis;
    StackView::Distribution distribution;
    StackView::Alignment alignment;
    std::vector<Rect> expected;
  };
  // Three views of natural sizes 20x10, 40x30 and 10x20 (the middle one hidden in none), in a
  // 200 x 60 stack with spacing 10.
  const std::vector<Case> cases = {
      {"fill: the last view takes the rest",
       StackView::Axis::horizontal,
       StackView::Distribution::fill,
       StackView::Alignment::fill,
       {{0, 0, 20, 60}, {30, 0, 40, 60}, {80, 0, 120, 60}}},
      {"fill equally",
       StackView::Axis::horizontal,
       StackView::Distribution::fillEqually,
       StackView::Alignment::center,
       {{0, 25, 60, 10}, {70, 15, 60, 30}, {140, 20, 60, 20}}},
      {"equal spacing, trailing",
       StackView::Axis::horizontal,
       StackView::Distribution::equalSpacing,
       StackView::Alignment::trailing,
       {{0, 50, 20, 10}, {85, 30, 40, 30}, {190, 40, 10, 20}}},
      {"vertical, leading",
       StackView::Axis::vertical,
       StackView::Distribution::fillEqually,
       StackView::Alignment::leading,
       {{0, 0, 20, 13.333333333333334},
        {0, 23.333333333333336, 40, 13.333333333333334},
        {0, 46.66666666666667, 10, 13.333333333333334}}},
  };
  // Each case builds a new stack, so no state carries over between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stack = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{
        std::make_shared<Sized>(Size{20, 10}), std::make_shared<Sized>(Size{40, 30}),
        std::make_shared<Sized>(Size{10, 20})});
    stack->setAxis(c.axis);
    stack->setDistribution(c.distribution);
    stack->setAlignment(c.alignment);
    stack->setSpacing(10);
    stack->setFrame({0, 0, 200, 60});
    // Frames are only placed by a layout pass; setting the frame alone does not move the arranged
    // views.
    stack->layoutIfNeeded();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      Rect got = stack->arrangedSubviews()[i]->frame();
      // Compared within 1e-9 because the vertical case divides into thirds.
      EXPECT_NEAR(got.x(), c.expected[i].x(), 1e-9) << i;
      EXPECT_NEAR(got.y(), c.expected[i].y(), 1e-9) << i;
      EXPECT_NEAR(got.width(), c.expected[i].width(), 1e-9) << i;
      EXPECT_NEAR(got.height(), c.expected[i].height(), 1e-9) << i;
    }
  }
}

// Spacing 8 makes the natural width 20 + 8 + 40 = 68, with the height of the tallest view, 30.
// Hiding b removes its size and its gap, leaving 20 x 10, and a alone then fills the 100 x 30
// frame.
TEST(StackView, HiddenViewsTakeNoRoomAndTheNaturalSizeFollowsTheContent) {
  auto a = std::make_shared<Sized>(Size{20, 10});
  auto b = std::make_shared<Sized>(Size{40, 30});
  auto stack = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{a, b});
  stack->setSpacing(8);
  EXPECT_EQ(stack->intrinsicContentSize(), (Size{68, 30}));
  b->setHidden(true);
  EXPECT_EQ(stack->intrinsicContentSize(), (Size{20, 10}));
  stack->setFrame({0, 0, 100, 30});
  stack->layoutIfNeeded();
  EXPECT_EQ(a->frame(), (Rect{0, 0, 100, 30}));
}

// Text 200 points long in lines 20 high: as wide as it may be, as many lines as that takes.
class Wrapping : public View {
 public:
  using View::intrinsicContentSize;
  // Width is the smaller of 200 and the limit, and the height is 20 per line for ceil(200 / width)
  // lines. For example, a limit of 50 gives 4 lines, so 80 high.
  Size intrinsicContentSize(double widthLimit) const override {
    double width = std::min(200.0, widthLimit);
    return {width, 20 * std::ceil(200 / width)};
  }
};

// Each row fixes its own height at 24, so three rows give a 72-high column. The insets of 30 make
// it 390 - 60 = 330 wide. The line sits at 30 + 72 + 11 = 113, and each label is centred at (24 -
// 17) / 2 = 3.5.
TEST(StackView, TakesAnArrangedViewsOwnFixedSizeAsItsLength) {
  // Option rows that fix their own height (and lay a label out inside) in a column pinned
  // between a title and a line, as a settings group is built.
  auto root = std::make_shared<View>(Rect{0, 0, 390, 400});
  auto stack = std::make_shared<StackView>();
  stack->setAxis(StackView::Axis::vertical);
  root->addSubview(stack);
  auto line = std::make_shared<View>();
  root->addSubview(line);
  stack->makeConstraints([&](ConstraintMaker& make) {
    make.top().equalToSuperview().offset(30);
    make.left().right().equalToSuperview().inset(30);
  });
  line->makeConstraints([&](ConstraintMaker& make) {
    make.top().equalTo(stack->bottomAnchor()).offset(11);
    make.left().right().equalToSuperview();
    make.height().equalTo(1);
  });
  std::vector<std::shared_ptr<View>> rows;
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<View>();
    auto label = std::make_shared<Sized>(Size{80, 17});
    row->addSubview(label);
    row->makeConstraints([&](ConstraintMaker& make) { make.height().equalTo(24); });
    label->makeConstraints([&](ConstraintMaker& make) {
      make.left().equalToSuperview();
      make.centerY().equalToSuperview();
    });
    stack->addArrangedSubview(row);
    rows.push_back(row);
  }
  EXPECT_EQ(stack->intrinsicContentSize(), (Size{0, 72})) << "the rows have no width of their own";
  root->layoutIfNeeded();
  EXPECT_EQ(stack->frame(), (Rect{30, 30, 330, 72}));
  EXPECT_EQ(line->frame().y(), 113);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[static_cast<std::size_t>(i)]->frame(), (Rect{0, 24.0 * i, 330, 24}));
    EXPECT_EQ(rows[static_cast<std::size_t>(i)]->subviews()[0]->frame(), (Rect{0, 3.5, 80, 17}));
  }

  // A row taken out leaves the column and its place to the others.
  stack->removeArrangedSubview(rows[1].get());
  // The row is also taken out of the view tree. The column then shrinks to 48 and the last row
  // moves up to y 24.
  rows[1]->removeFromSuperview();
  root->layoutIfNeeded();
  EXPECT_EQ(stack->frame().height(), 48);
  EXPECT_EQ(rows[2]->frame(), (Rect{0, 24, 330, 24}));
}

// With no limit, the natural width is 30 + 20 + 200 + 20 + 0 = 270, and the height is the tallest,
// 50. Under a limit of 120, the text gets 120 - 30 - 40 = 50, which wraps to 4 lines (80 high),
// and that becomes the row's height.
TEST(StackView, OffersItsArrangedViewsItsWidth) {
  // A numbered step: a digit, a gap of 20, text that wraps within what is left, a spacer.
  auto digit = std::make_shared<Sized>(Size{30, 50});
  auto text = std::make_shared<Wrapping>();
  auto spacer = std::make_shared<View>();
  auto step = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{digit, text, spacer});
  step->setSpacing(20);
  step->setAlignment(StackView::Alignment::center);
  EXPECT_EQ(step->intrinsicContentSize(), (Size{270, 50})) << "unlimited: one line";
  EXPECT_EQ(step->intrinsicContentSize(120), (Size{120, 80}))
      << "the digit and the two gaps leave 50: four lines";

  auto column = std::make_shared<StackView>(std::vector<std::shared_ptr<View>>{step});
  column->setAxis(StackView::Axis::vertical);
  column->setAlignment(StackView::Alignment::center);
  EXPECT_EQ(column->intrinsicContentSize(120).height, 80) << "the column passes its width on";
  column->setFrame({0, 0, 120, 80});
  column->layoutIfNeeded();
  EXPECT_EQ(step->frame(), (Rect{0, 0, 120, 80}));
  // The text starts after the 30-wide digit and the 20 gap, at x 50.
  EXPECT_EQ(text->frame(), (Rect{50, 0, 50, 80}));
}

}  // namespace

namespace {

// With no size set, the content size comes from the constraints on the content (390 x 900). An
// offset is clamped to 900 - 300 = 600. A size that is set explicitly then holds through later
// layout.
TEST(ScrollView, ContentSizeFollowsTheContentUntilSet) {
  auto scroll = std::make_shared<ScrollView>();
  scroll->setFrame({0, 0, 390, 300});
  auto content = std::make_shared<View>();
  scroll->addSubview(content);
  content->makeConstraints([&](ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.width().equalTo(*scroll);
    make.height().equalTo(900);
  });
  scroll->layoutIfNeeded();
  EXPECT_EQ(scroll->contentSize(), (Size{390, 900}));
  scroll->setContentOffset({0, 2000});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 600})) << "as far as the content goes";
  scroll->setContentSize({390, 400});
  scroll->layoutIfNeeded();
  EXPECT_EQ(scroll->contentSize(), (Size{390, 400}));
}

}  // namespace
