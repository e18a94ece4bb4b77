// The compressed fitting size: what a view's own constraints make of it, pulled towards a target
// at the fitting priority, without moving anything.

#include <gtest/gtest.h>

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

using namespace platform::ui;

namespace {

TEST(FittingSize, CompressedSizeFollowsTheViewsOwnConstraints) {
  auto outer = std::make_shared<View>(Rect{0, 0, 390, 844});
  auto box = std::make_shared<View>(Rect{0, 0, 300, 300});
  outer->addSubview(box);
  auto inner = std::make_shared<View>();
  box->addSubview(inner);
  inner->makeConstraints([](ConstraintMaker& make) {
    make.edges().equalToSuperview().inset(10);
    make.width().equalTo(120);
    make.height().greaterThanOrEqualTo(40);
  });
  // The box is placed by its superview's constraints; those do not count.
  box->makeConstraints([&](ConstraintMaker& make) {
    make.left().top().equalToSuperview();
    make.height().equalTo(300).priority(25);  // weaker than the fitting pull
  });
  outer->layoutIfNeeded();
  Rect before = inner->frame();

  EXPECT_EQ(box->systemLayoutSizeFitting(View::layoutFittingCompressedSize), (Size{140, 60}));
  EXPECT_EQ(box->systemLayoutSizeFitting({500, 500}), (Size{140, 500}))
      << "the target wins where the constraints leave room";
  EXPECT_EQ(inner->frame(), before) << "sizing moves nothing";
  EXPECT_EQ(box->frame(), (Rect{0, 0, 140, 300}));

  auto plain = std::make_shared<View>(Rect{0, 0, 33, 44});
  EXPECT_EQ(plain->systemLayoutSizeFitting(View::layoutFittingCompressedSize), (Size{33, 44}))
      << "no constraints: the current size";
}

}  // namespace
