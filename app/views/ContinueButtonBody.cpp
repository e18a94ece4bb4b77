/*
 * Builds the shared continue-button body: the three look presets, the makers for its four lazy
 * subviews, and the appearance and layout set-up. Each maker and set-up step reads look() afresh.
 * The subclass's style, and for ContionueButtonNew the device idiom, therefore decide every size
 * when the view is built. setupLayout creates the lazy subviews by reading them, which runs the
 * makers below.
 */
#include "views/ContinueButtonBody.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

ContinueButtonLook ContinueButtonLook::main() {
  return {.cornerRadius = 24,
          .borderWidth = 2,
          .height = 65,
          .containerCornerRadius = 20,
          .containerInset = 4,
          .darkPicture = false,
          .titleFont = UIFont::ProximaNovaExCn::extrabld,
          .titleSize = 38,
          .titleColor = ui::Color::rgba(39.0 / 255, 125.0 / 255, 1)};
}

// Starts from main, so the font, colour and darkPicture stay those of main and only the sizes
// grow. The container is 100 - 2 × 8 = 84 high, against 65 - 2 × 4 = 57 in main.
ContinueButtonLook ContinueButtonLook::mainOnTablet() {
  ContinueButtonLook look = main();
  look.cornerRadius = 38;
  look.borderWidth = 4;
  look.height = 100;
  look.containerCornerRadius = 32;
  look.containerInset = 8;
  look.titleSize = 69;
  return look;
}

// With zero border and zero inset, the container fills the button and no white ring shows around
// it.
ContinueButtonLook ContinueButtonLook::dark() {
  return {.cornerRadius = 20,
          .borderWidth = 0,
          .height = 60,
          .containerCornerRadius = 20,
          .containerInset = 0,
          .darkPicture = true,
          .titleFont = UIFont::Onest::extraBold,
          .titleSize = 20,
          .titleColor = ui::Color::black()};
}

void ContinueButtonBody::makeContainer(ui::View& view) const {
  view.name = "containerView";
  view.setBackgroundColor(ui::Color::white());
  view.layer().setCornerRadius(look().containerCornerRadius);
}

void ContinueButtonBody::makeTitle(ui::Label& label) const {
  const ContinueButtonLook values = look();
  label.name = "titleLabel";
  label.setText(LocalizationManager::shared().localized("btn_continue"));
  label.setFont(UIFont::font(values.titleFont, values.titleSize));
  label.setTextColor(values.titleColor);
  label.setTextAlignment(platform::gfx::TextAlignment::center);
}

void ContinueButtonBody::makeNextImage(ui::ImageView& view) {
  view.name = "nextImageView";
  view.setImage(Asset::continueNextIcon().load());
  view.setContentMode(ui::ContentMode::scaleAspectFill);
  view.setClipsToBounds(true);
  view.setHidden(true);
}

void ContinueButtonBody::makeDarkGradient(ui::ImageView& view) const {
  view.name = "darkGradientImageView";
  view.setImage(Asset::buttonDarkGradietColor().load());
  view.setContentMode(ui::ContentMode::scaleAspectFill);
  view.setClipsToBounds(true);
  view.setHidden(!look().darkPicture);
}

void ContinueButtonBody::setupAppearance() {
  const ContinueButtonLook values = look();
  setBackgroundColor(ui::Color::clear());
  layer().setMasksToBounds(true);
  layer().setCornerRadius(values.cornerRadius);
  // A zero width leaves the layer's border untouched, as in the dark look.
  if (values.borderWidth > 0) {
    layer().setBorderColor(ui::Color::white());
    layer().setBorderWidth(values.borderWidth);
  }
}

void ContinueButtonBody::setupLayout() {
  const ContinueButtonLook values = look();
  addSubview(containerView());
  // Subview order sets the stacking: the gradient is added first, so the title and the arrow draw
  // over it.
  containerView->addSubview(darkGradientImageView());
  containerView->addSubview(titleLabel());
  containerView->addSubview(nextImageView());
  // The button's own height is fixed; its width comes from whoever places it.
  makeConstraints([&](ui::ConstraintMaker& make) { make.height().equalTo(values.height); });
  containerView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.edges().equalToSuperview().inset(values.containerInset);
  });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
  // The arrow is 44 × 21, sits 21 points in from the container's right edge and is centred
  // vertically.
  nextImageView->makeConstraints([](ui::ConstraintMaker& make) {
    make.right().equalToSuperview().inset(kNextRight);
    make.centerY().equalToSuperview();
    make.width().equalTo(kNextWidth);
    make.height().equalTo(kNextHeight);
  });
  darkGradientImageView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

}  // namespace sentrova
