/*
 * Builds the white button from a stretched background image and a centred title label. Both are
 * created lazily by the configure functions and placed by setupLayout inside the BubbleView.
 */
#include "views/WhiteButtonView.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

void WhiteButtonView::configureBackImage(ui::ImageView& image) {
  image.name = "backImageView";
  // scaleToFill stretches the artwork over whatever width the caller gives the button.
  image.setContentMode(ui::ContentMode::scaleToFill);
  image.setImage(Asset::whiteButtonBack().load());
  image.setClipsToBounds(true);
}

void WhiteButtonView::configureTitle(ui::Label& label) const {
  label.name = "titleLabel";
  label.setText(text);
  label.setFont(UIFont::font(UIFont::Onest::black, 24));
  label.setTextColor(colorFromHex("277DFF"));
  label.setTextAlignment(platform::gfx::TextAlignment::center);
  label.setAdjustsFontSizeToFitWidth(true);
}

void WhiteButtonView::setupLayout() {
  // Both subviews are added before any constraint refers to their superview.
  addSubview(backImageView());
  addSubview(titleLabel());
  // Only the height, 49, is fixed here; the width and the position are left to the caller.
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  backImageView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    // The title is inset 5 on each side, so on a 200-wide button its text shrinks to fit 190.
    make.left().right().equalToSuperview().inset(kTitleInset);
    make.centerY().equalToSuperview();
  });
}

}  // namespace sentrova
