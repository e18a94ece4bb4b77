/*
 * Builds and fills the card row for one sound kind. The constructor only describes the views;
 * setupLayout places them and keeps four constraints of the chosen picture, and configure then
 * swaps colours, pictures and those constraints by `isSelectedType`. The chosen picture sits on
 * the content view, not in the card, so it can reach beyond the card's edges. `isSelectedType` is
 * read inside configure, so the owner must set it before handing over the row's sound. A press on
 * the card reports the row's sound through `tapped`.
 */
#include "screens/find/FindItemTableViewCell.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;
using FindByType = FindViewModel::FindByType;

FindItemTableViewCell::FindItemTableViewCell(std::string reuseIdentifier)
    : BaseTableViewCell(std::move(reuseIdentifier)),
      containerView([] {
        auto card = BaseView::create<BubbleView>();
        card->layer().setCornerRadius(17);
        card->layer().setBorderWidth(2);
        card->setClipsToBounds(false);
        return card;
      }),
      titleLabel([](ui::Label& label) {
        label.setFont(UIFont::font(UIFont::Onest::extraBold, 20));
        label.setTextColor(ui::Color::black());
        label.setTextAlignment(platform::gfx::TextAlignment::left);
      }),
      checkboxImageView([](ui::ImageView& image) {
        image.setContentMode(ui::ContentMode::scaleAspectFill);
        image.setClipsToBounds(true);
      }),
      regularImageView([](ui::ImageView& image) {
        image.setContentMode(ui::ContentMode::scaleAspectFill);
        image.setClipsToBounds(true);
        // The card's radius on the right-hand corners only: they meet the card's (the picture
        // has the card's height); its left edge is straight.
        image.layer().setCornerRadius(17);
        image.layer().setMaskedCorners(ui::CornerMask::maxXMinY | ui::CornerMask::maxXMaxY);
      }),
      selectedImageView([](ui::ImageView& image) {
        image.setContentMode(ui::ContentMode::scaleAspectFill);
        image.setClipsToBounds(true);
      }) {}

void FindItemTableViewCell::setupLayout() {
  auto& card = containerView();
  contentView().addSubview(card);
  card.addSubview(titleLabel.ptr());
  card.addSubview(checkboxImageView.ptr());
  card.addSubview(regularImageView.ptr());
  // Over the card, so that its picture may stand out of it.
  contentView().addSubview(selectedImageView.ptr());

  card.makeConstraints([](ui::ConstraintMaker& make) {
    // With the row's 79 points, the card is 79 − 2 × 10 = 59 high, which is also the height the
    // plain picture takes.
    make.left().right().equalToSuperview().inset(18);
    make.top().bottom().equalToSuperview().inset(10);
  });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    // The title starts at 56, clear of the check box, which ends at 15 + 31 = 46, leaving a gap of
    // 10.
    make.left().equalToSuperview().offset(56);
    make.centerY().equalToSuperview();
  });
  checkboxImageView->makeConstraints([](ui::ConstraintMaker& make) {
    make.left().equalToSuperview().offset(15);
    make.size().equalTo(31);
    make.centerY().equalToSuperview();
  });
  // As high as the card: the picture's right corners meet the card's.
  regularImageView->makeConstraints([](ui::ConstraintMaker& make) {
    make.right().top().bottom().equalToSuperview();
    make.width().equalTo(117);
  });
  // Captured by reference because `card` is used inside. Width and height start at 0, so the
  // picture takes no room until configure sets real sizes.
  selectedImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    // The picture is a subview of the content view but is pinned to the card's edges; both share
    // the content view as ancestor.
    selectedImageViewRightPaddingConstraint = make.right().equalTo(card.rightAnchor()).constraint();
    selectedImageWidthConstraint = make.width().equalTo(0).constraint();
    selectedImageHeightConstraint = make.height().equalTo(0).constraint();
    selectedImageCenterYConstraint = make.centerY().equalTo(card.centerYAnchor()).constraint();
  });
}

void FindItemTableViewCell::setupBindings() {
  containerView().tapped =
      weakly(*this, [](FindItemTableViewCell& self) { self.containerTapped(); });
}

void FindItemTableViewCell::configure(const FindByType& type) {
  // The chosen state comes from the flag set by the owner, not from `type`.
  bool selected = isSelectedType;
  auto& texts = LocalizationManager::shared();
  // Any kind other than clap shows the whistle title.
  titleLabel->setText(
      texts.localized(type == FindByType::clap ? "sound_clapping" : "sound_whistle"));
  titleLabel->setTextColor(selected ? ui::Color::white() : colorFromHex("BCBCBC"));
  regularImageView->setImage(image(type).load());
  // Exactly one of the two pictures is visible: the plain one when unchosen, the large one when
  // chosen.
  regularImageView->setHidden(selected);
  selectedImageView->setImage(switchItamable(type).selectedImage->load());
  selectedImageView->setHidden(!selected);
  auto blue = colorFromHex("277DFF");
  containerView().setBackgroundColor(selected ? blue : ui::Color::white());
  containerView().layer().setBorderColor(selected ? blue : colorFromHex("BCBCBC"));
  checkboxImageView->setImage(selected ? Asset::findSelectedCheckboxTypeIcon().load()
                                       : Asset::findUnselectedCheckboxTypeIcon().load());
  // Fixed numbers of the row, not scaled as in the header.
  selectedImageViewRightPaddingConstraint->setConstant(0);
  selectedImageWidthConstraint->setConstant(89);
  // For clap the picture is 98 high and lifted 15. The card's centre is at 10 + 29.5 = 39.5 in the
  // row, so the picture's top is at 39.5 − 15 − 49 = −24.5, reaching 24.5 points into the row
  // above. The whistle picture is 70 high and centred, so its top is at 4.5 and it stays inside
  // its row.
  selectedImageHeightConstraint->setConstant(type == FindByType::clap ? 98 : 70);
  selectedImageCenterYConstraint->setConstant(type == FindByType::clap ? -15 : 0);
  // Only the chosen row is raised, so its picture's overhang shows over the neighbouring row.
  setRaised(selected);
}

void FindItemTableViewCell::containerTapped() {
  // With no model or no handler the press is ignored.
  if (model() && tapped) tapped(*model());
}

}  // namespace sentrova
