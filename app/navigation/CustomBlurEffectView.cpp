/*
 * Builds the blur view from a lazily made blur effect that feeds a lazily made effect view pinned
 * to all edges. Each setter stores its value, then passes through `applyChange`. A radius change
 * tears down the effect and its view and builds both anew; every key ends by applying the tint and
 * alpha again to the current effect view.
 */
#include "navigation/CustomBlurEffectView.h"

#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

std::shared_ptr<CustomBlurEffectView> CustomBlurEffectView::create(double radius,
                                                                   std::optional<ui::Color> color,
                                                                   double colorAlpha) {
  // The constructor is protected, so `make_shared` cannot reach it; `create` is the way to get an
  // instance.
  std::shared_ptr<CustomBlurEffectView> view(new CustomBlurEffectView());
  // The radius is stored before `addEffectView` so that the first effect is built with it.
  view->blurRadius_ = radius;
  view->setBackgroundColor(ui::Color::clear());
  view->setClipsToBounds(true);
  view->addEffectView();
  view->setBlurRadius(radius);
  // The tint is set before the alpha, so for one step it is applied with the default alpha of 0.8.
  view->setColorTint(color);
  view->setColorTintAlpha(colorAlpha);
  return view;
}

void CustomBlurEffectView::setBlurRadius(double radius) {
  blurRadius_ = radius;
  applyChange("blurRadius");
}

void CustomBlurEffectView::setColorTint(std::optional<ui::Color> color) {
  colorTint_ = color;
  applyChange("colorTint");
}

void CustomBlurEffectView::setColorTintAlpha(double alpha) {
  colorTintAlpha_ = alpha;
  applyChange("colorTintAlpha");
}

const ui::BlurEffect& CustomBlurEffectView::customBlurEffect_ios14() {
  if (!customBlurEffect_ios14_) customBlurEffect_ios14_ = ui::BlurEffect{blurRadius_};
  return *customBlurEffect_ios14_;
}

ui::VisualEffectView& CustomBlurEffectView::visualEffectView() {
  if (!visualEffectView_) {
    visualEffectView_ = std::make_shared<ui::VisualEffectView>(customBlurEffect_ios14());
    visualEffectView_->name = "visualEffectView";
  }
  return *visualEffectView_;
}

void CustomBlurEffectView::addEffectView() {
  auto& effect = visualEffectView();
  // The member shared pointer is added as the subview; the edge constraints are made after it has
  // its superview.
  addSubview(visualEffectView_);
  effect.makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void CustomBlurEffectView::applyChange(std::string_view key) {
  if (key == "blurRadius") {
    // The old view is detached before the reset, so rebuilding for a new radius never leaves two
    // effect views stacked.
    if (visualEffectView_) visualEffectView_->removeFromSuperview();
    visualEffectView_.reset();
    customBlurEffect_ios14_ = ui::BlurEffect{blurRadius_};
    addEffectView();
  }
  visualEffectView().setTint(colorTint_, colorTintAlpha_);
}

}  // namespace sentrova
