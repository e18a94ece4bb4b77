/*
 * Exercises the view tree: the order of subviews and the matching order of their layers under
 * insert, re-add and move, moving views to another superview and refusing cycles, hit testing that
 * passes over views that cannot take touches, and converting points through frames, scrolled
 * bounds and transforms. Views are named by single letters so that order and layerOrder can spell
 * the children out as a string to compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/GradientLayer.h"
#include "platform/ui/View.h"

using namespace platform::ui;

namespace {

std::shared_ptr<View> named(const std::string& name, Rect frame = {}) {
  auto v = View::make(frame);
  v->name = name;
  return v;
}

std::string order(const View& parent) {
  std::string out;
  // Names are read from back to front, so the last letter is the front-most view.
  for (auto& s : parent.subviews()) out += s->name;
  return out;
}

// The names of the views whose layers are the parent's sublayers, in order ("-" for others).
std::string layerOrder(const View& parent) {
  std::string out;
  for (auto& l : parent.layer().sublayers()) {
    // A sublayer that belongs to no subview, such as the gradient layer, shows as "-".
    std::string found = "-";
    for (auto& s : parent.subviews())
      if (&s->layer() == l.get()) found = s->name;
    out += found;
  }
  return out;
}

void expectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

}  // namespace

TEST(ViewTree, AddingInsertingAndMovingKeepViewsAndLayersInStep) {
  auto root = named("r", {0, 0, 100, 100});
  auto gradient = GradientLayer::make();
  // The gradient goes in at sublayer index 0 before any subview exists, and every later insert
  // must keep it below the subviews' layers.
  root->layer().insertSublayer(gradient, 0);
  auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
  root->addSubview(a);
  root->addSubview(b);
  root->addSubview(c);
  EXPECT_EQ(order(*root), "abc");
  root->addSubview(a);  // re-adding moves it to the front
  EXPECT_EQ(order(*root), "bca");
  // Index 1 puts d between b and c, so "bca" becomes "bdca".
  root->insertSubview(d, 1);
  EXPECT_EQ(order(*root), "bdca");
  // a is already a subview; it is taken out and put just under b, so "bdca" becomes "abdc".
  root->insertSubviewBelow(a, b.get());
  EXPECT_EQ(order(*root), "abdc");
  // Without a the order is "bdc", and a goes just above d, which gives "bdac".
  root->insertSubviewAbove(a, d.get());
  EXPECT_EQ(order(*root), "bdac");
  EXPECT_EQ(layerOrder(*root), "-bdac");  // the gradient stays underneath

  c->addSubview(d);  // moving to another superview
  EXPECT_EQ(order(*root), "bac");
  EXPECT_EQ(d->superview(), c.get());
  EXPECT_EQ(d->layer().superlayer(), &c->layer());

  // root is an ancestor of d (root, c, d), so making it d's subview would close a loop; the call
  // changes nothing.
  d->addSubview(root);  // a cycle is refused
  EXPECT_EQ(root->superview(), nullptr);
  EXPECT_TRUE(d->subviews().empty());

  b->removeFromSuperview();
  EXPECT_EQ(order(*root), "ac");
  EXPECT_EQ(layerOrder(*root), "-ac");
  EXPECT_EQ(b->superview(), nullptr);
}

TEST(ViewTree, HitTestingSkipsWhatCannotBeTouched) {
  auto root = named("root", {0, 0, 300, 300});
  auto back = named("back", {0, 0, 200, 200});
  auto front = named("front", {50, 50, 100, 100});
  auto inner = named("inner", {10, 10, 20, 20});
  // Its frame runs from 90 to 140 inside the 100-point `front`, so its lower right part lies
  // beyond front's bounds.
  auto outside = named("outside", {90, 90, 50, 50});  // pokes out of `front`
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(inner);
  front->addSubview(outside);

  struct Row {
    const char* what;
    std::function<void()> change;
    Point at;
    const char* expected;
  };
  const Row rows[] = {
      {"front-most wins", [] {}, {70, 70}, "inner"},
      {"own area", [] {}, {100, 100}, "front"},
      {"behind", [] {}, {20, 20}, "back"},
      {"outside the superview's bounds", [] {}, {185, 185}, "back"},
      {"outside everything", [] {}, {250, 250}, "root"},
      {"hidden", [&] { front->setHidden(true); }, {70, 70}, "back"},
      {"nearly transparent", [&] { front->setAlpha(0.005); }, {70, 70}, "back"},
      {"alpha just visible", [&] { front->setAlpha(0.02); }, {70, 70}, "inner"},
      {"no interaction", [&] { inner->setUserInteractionEnabled(false); }, {70, 70}, "front"},
      {"scaled about its centre",
       [&] { front->setTransform(AffineTransform::scale(2, 2)); },
       {10, 10},
       "front"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All four properties are reset before each row, so a change made by an earlier row cannot
    // carry over.
    front->setHidden(false);
    front->setAlpha(1);
    front->setTransform({});
    inner->setUserInteractionEnabled(true);
    row.change();
    View* hit = root->hitTest(row.at, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, row.expected);
  }
}

TEST(ViewTree, ConvertingPointsThroughOffsetsScrollingAndTransforms) {
  auto root = named("root", {0, 0, 400, 400});
  auto scroller = named("scroller", {20, 30, 200, 200});
  // A bounds origin of y 50 shifts everything inside the scroller up by 50 points.
  scroller->setBounds({0, 50, 200, 200});  // scrolled down by 50
  auto content = named("content", {10, 100, 40, 20});
  root->addSubview(scroller);
  scroller->addSubview(content);
  // (0, 0) in content is (10, 100) in scroller; minus the bounds origin (0, 50) that is (10, 50),
  // and plus the scroller's frame origin (20, 30) it is (30, 80).
  expectPoint(content->convert(Point{0, 0}, nullptr), {30, 80});
  expectPoint(content->convertFrom(Point{30, 80}, nullptr), {0, 0});

  auto turned = named("turned", {100, 100, 100, 50});
  root->addSubview(turned);
  turned->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
  // Rotated a quarter turn about its centre (150, 125): its top left corner goes to the right.
  expectPoint(turned->convert(Point{0, 0}, nullptr), {175, 75});
  // Converting to another view and back gives the starting point, even through the rotation.
  expectPoint(turned->convertFrom(turned->convert(Point{12, 34}, content.get()), content.get()),
              {12, 34});
  // The frame of a transformed view is the box around its transformed bounds, so a quarter turn
  // swaps 100 by 50 to 50 by 100.
  Rect box = turned->frame();
  EXPECT_NEAR(box.width(), 50, 1e-9);
  EXPECT_NEAR(box.height(), 100, 1e-9);
}
