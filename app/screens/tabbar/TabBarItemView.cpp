/*
 * Builds and styles a tab item's two icons and its title, places them at fixed offsets from the
 * item's top, and switches between the plain and the selected look. setupBindings adds the tap
 * recogniser and applies the initial selection. A tap only forwards the item's tab to tapped; for
 * the look to change, the owner must set selected and call updateSelection.
 */
#include "screens/tabbar/TabBarItemView.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

namespace {

// Where each plain icon sits and how large it is drawn.
struct IconPlace {
  double top, width, height;
};

// Settings falls through to the shared return after the switch.
IconPlace iconPlace(ViewType type) {
  switch (type) {
    case ViewType::main:
      return {17, 14, 15};
    case ViewType::history:
      return {16, 16, 18};
    case ViewType::find:
      return {18, 14, 14};
    case ViewType::settings:
      break;
  }
  return {17, 14, 16};
}

constexpr double kSelectedIconTop = 11;
constexpr double kSelectedIconSize = 28;
constexpr double kTitleTop = 44;
constexpr double kTitleFontSize = 12;

}  // namespace

void TabBarItemView::configureIcon(ui::ImageView& image) {
  image.setImage(icon(viewType).load());
  image.setContentMode(ui::ContentMode::scaleToFill);
  image.setClipsToBounds(true);
}

void TabBarItemView::configureSelectedIcon(ui::ImageView& image) {
  image.setImage(selectedIcon(viewType).load());
  image.setContentMode(ui::ContentMode::scaleAspectFit);
  image.setClipsToBounds(true);
}

void TabBarItemView::configureTitle(ui::Label& label) {
  label.setFont(UIFont::font(UIFont::Onest::medium, kTitleFontSize));
  label.setTextAlignment(platform::gfx::TextAlignment::center);
}

void TabBarItemView::setupAppearance() {
  // This shows the icon that fits the selected flag given at construction. The title's colour is
  // set only by updateSelection, which setupBindings calls.
  imageView->setHidden(selected);
  selectedImageView->setHidden(!selected);
  titleLabel->setText(LocalizationManager::shared().localized(titleKey(viewType)));
}

void TabBarItemView::setupLayout() {
  addSubview(titleLabel.ptr());
  addSubview(selectedImageView.ptr());
  addSubview(imageView.ptr());
  // The selected icon is a 28-point square 11 points from the top. The plain icon is placed per
  // tab from iconPlace; the history icon, for example, is 16 wide, 18 high and 16 points down.
  selectedImageView->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(kSelectedIconTop);
    make.size().equalTo(kSelectedIconSize);
    make.centerX().equalToSuperview();
  });
  const IconPlace place = iconPlace(viewType);
  imageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    make.top().equalToSuperview().offset(place.top);
    make.width().equalTo(place.width);
    make.height().equalTo(place.height);
  });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    // At 44 points down the title sits below both icons; the selected one ends at 11 + 28 = 39.
    make.top().equalToSuperview().offset(kTitleTop);
    make.centerX().equalToSuperview();
  });
}

void TabBarItemView::setupBindings() {
  setUserInteractionEnabled(true);
  // The item turns on user interaction itself, so the recogniser receives taps.
  addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(weakly(
      *this, [](TabBarItemView& self, ui::GestureRecognizer&) { self.tapGestureSelector(); })));
  // Applies the colour and icon visibility for the selected flag given at construction.
  updateSelection();
}

void TabBarItemView::updateSelection() {
  titleLabel->setTextColor(colorFromHex(selected ? kSelectedColor : kColor));
  imageView->setHidden(selected);
  selectedImageView->setHidden(!selected);
}

void TabBarItemView::tapGestureSelector() {
  // With no tapped handler set, a tap does nothing.
  if (tapped) tapped(viewType);
}

}  // namespace sentrova
