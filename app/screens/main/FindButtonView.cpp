/*
 * Assembles the find button from lazily built parts: a gradient picture filling the rounded,
 * clipped button, and a horizontal stack of the 26-point icon and the white title centred on it.
 * Only the height is fixed here; the width comes from whoever places the button. Building the
 * stack adds the icon and title through their lazies, so they are created with it.
 */
#include "screens/main/FindButtonView.h"

#include "assets/Asset.h"
#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

void FindButtonView::configureBack(ui::ImageView& image) {
  image.setImage(Asset::findButtonGradientImage().load());
  // Aspect-fill with clipping covers the whole button, cropping what overflows instead of leaving
  // gaps.
  image.setContentMode(ui::ContentMode::scaleAspectFill);
  image.setClipsToBounds(true);
}

void FindButtonView::configureIcon(ui::ImageView& image) {
  image.setImage(Asset::findButttonIcon().load());
  image.setContentMode(ui::ContentMode::scaleAspectFill);
  image.setClipsToBounds(true);
  // A 26 by 26 icon, matching the stack's 26-point height.
  image.makeConstraints([](ui::ConstraintMaker& make) { make.size().equalTo(26); });
}

void FindButtonView::configureTitle(ui::Label& label) {
  label.setText(LocalizationManager::shared().localized("btn_find_phone"));
  label.setFont(UIFont::font(UIFont::Onest::black, 24));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
}

void FindButtonView::configureStack(ui::StackView& stack) {
  // Adding order puts the icon to the left of the title.
  stack.addArrangedSubview(findImageView.ptr());
  stack.addArrangedSubview(titleLabel.ptr());
  stack.setAxis(ui::StackView::Axis::horizontal);
  stack.setSpacing(12);
  stack.setDistribution(ui::StackView::Distribution::fill);
}

void FindButtonView::setupAppearance() {
  layer().setCornerRadius(17);
  // Clipping makes the gradient follow the 17-point rounded corners.
  setClipsToBounds(true);
}

void FindButtonView::setupLayout() {
  addSubview(backImageView.ptr());
  addSubview(stackView.ptr());
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  backImageView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  stackView->makeConstraints([](ui::ConstraintMaker& make) {
    make.center().equalToSuperview();
    // The stack's width comes from its contents, so icon and title stay centred as a group.
    make.height().equalTo(26);
  });
}

}  // namespace sentrova
