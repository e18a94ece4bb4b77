/*
 * Builds the dot row. setup lays out the stack, adds one fixed-size dot per page, then fills the
 * first.
 */
#include "views/PageIndicatorBody.h"

#include "extensions/ViewExtensions.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

void PageIndicatorBody::makeStack(ui::StackView& stack) const {
  stack.name = "stackView";
  stack.setAxis(ui::StackView::Axis::horizontal);
  stack.setDistribution(ui::StackView::Distribution::fill);
  stack.setSpacing(look().spacing);
}

void PageIndicatorBody::setupLayout() {
  addSubview(stackView());
  makeConstraints([this](ui::ConstraintMaker& make) { make.height().equalTo(look().height); });
  stackView->makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void PageIndicatorBody::setup() {
  BaseView::setup();
  setupItems();
  setCurrentPage(0);
}

// Each dot carries its page index as its tag, which setCurrentPage matches. Five standard dots
// make a row 5 × 13 + 4 × 5 = 85 wide.
void PageIndicatorBody::setupItems() {
  const double size = look().dotSize;
  for (int i = 0; i < pagesCount; ++i) {
    auto dot = makeDot();
    setWidth(*dot, size);
    setHeight(*dot, size);
    dot->tag = i;
    stackView->addArrangedSubview(dot);
  }
}

// Only the subclass's own dots are touched; other arranged views keep their colour.
void PageIndicatorBody::setCurrentPage(int index) {
  for (const auto& view : stackView->subviews())
    if (isOwnDot(*view))
      view->setBackgroundColor(view->tag == index ? ui::Color::white() : ui::Color::clear());
}

// The radius is half the dot size (6.5 of 13, 12.5 of 25), which makes a hollow circle with a
// 1-point white ring.
void applyDotAppearance(ui::View& dot, const PageIndicatorLook& look) {
  dot.layer().setCornerRadius(look.dotCornerRadius);
  dot.layer().setMasksToBounds(true);
  dot.layer().setBorderColor(ui::Color::white());
  dot.layer().setBorderWidth(1);
  dot.setBackgroundColor(ui::Color::clear());
}

}  // namespace sentrova
