/*
 * Draws the splash bar's rounded, bordered track and pins the fill to its left edge. The layout
 * keeps the fill's width constraint so that setProgress can later resize the fill and animate the
 * change.
 */
#include "screens/splash/SplashProgressView.h"

#include <algorithm>

#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

void SplashProgressView::setupAppearance() {
  layer().setCornerRadius(7);
  setClipsToBounds(true);
  layer().setBorderColor(ui::Color::white());
  layer().setBorderWidth(2);
}

void SplashProgressView::setupLayout() {
  addSubview(progressView.ptr());
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  progressView->makeConstraints([this](ui::ConstraintMaker& make) {
    make.left().top().bottom().equalToSuperview();
    progressViewWidthConstraint = make.width().equalTo(kInitialFillWidth).constraint();
  });
}

void SplashProgressView::setProgress(double progress) {
  // Before setupLayout has run there is no constraint, so the call returns and the progress is not
  // kept.
  if (!progressViewWidthConstraint) return;
  // The bar's width is read at call time. On a bar 290 wide, progress 0.3 gives 87, and any
  // progress above 1, such as 1.5, gives the full 290.
  progressViewWidthConstraint->setConstant(std::min(progress, 1.0) * bounds().width());
  // Changing the constant moves nothing by itself; the superview's layout inside the animation
  // block carries the fill to its new width.
  ui::View::animate(kAnimationDuration, weakly(*this, [](SplashProgressView& self) {
                      if (self.superview()) self.superview()->layoutIfNeeded();
                    }));
}

}  // namespace sentrova
