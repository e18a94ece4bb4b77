/*
 * Builds and fills one sound row. The static helpers shape the lazy subviews, and setupLayout
 * places them and keeps four constraints of the larger picture. configure rewrites those four
 * constraints on every fill, so it must not run before setupLayout has stored them. configure also
 * reads isSelectedSound and isPlayingSound, which the screen sets before giving the row its sound.
 * Taps on the card and on the play button go to the delegate, and a tap on the tip or its
 * dismissal writes the stored tip flag.
 */
#include "screens/main/MainTableViewCell.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "services/TipFlags.h"

namespace sentrova {

namespace ui = platform::ui;

std::shared_ptr<BubbleView> MainTableViewCell::makeContainer() {
  // Gives the card a 17-point corner radius and a 2-point border in the accent colour; configure
  // later changes only its fill.
  auto card = BaseView::create<BubbleView>();
  card->layer().setCornerRadius(kCornerRadius);
  card->layer().setBorderColor(colorFromHex("277DFF"));
  card->layer().setBorderWidth(2);
  return card;
}

void MainTableViewCell::configureTitle(ui::Label& label) {
  label.setFont(UIFont::font(UIFont::Onest::extraBold, 20));
  label.setTextAlignment(platform::gfx::TextAlignment::left);
}

void MainTableViewCell::configurePlay(ui::ImageView& image) {
  image.setContentMode(ui::ContentMode::scaleAspectFill);
  image.setClipsToBounds(true);
  image.setImage(Asset::playButtonClearBackIcon().load());
  image.setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The tap's target is this row, which is why this helper is not static like the others.
  tap->addTarget(*this, &MainTableViewCell::playTapped);
  image.addGestureRecognizer(tap);
}

void MainTableViewCell::configureRegular(ui::ImageView& image) {
  image.setContentMode(ui::ContentMode::scaleAspectFill);
  image.setClipsToBounds(true);
  // The card's radius on the right-hand corners only, where the picture meets the card's edge;
  // its left edge is straight.
  image.layer().setCornerRadius(kCornerRadius);
  image.layer().setMaskedCorners(ui::CornerMask::maxXMinY | ui::CornerMask::maxXMaxY);
}

void MainTableViewCell::setupLayout() {
  auto& card = containerView();
  contentView().addSubview(containerView());
  card.addSubview(titleLabel.ptr());
  card.addSubview(playImageView.ptr());
  card.addSubview(regularImageView.ptr());
  contentView().addSubview(selectedImageView.ptr());
  card.makeConstraints([](ui::ConstraintMaker& make) {
    // With the 79-point row height, the 10-point top and bottom insets leave a 59-point card.
    make.left().right().equalToSuperview().inset(18);
    make.top().bottom().equalToSuperview().inset(10);
  });
  titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    // An offset of 56 leaves a 10-point gap after the play button, which starts at 15 and is 31
    // wide (15 + 31 + 10).
    make.left().equalTo(card.leftAnchor()).offset(56);
    make.centerY().equalTo(card.centerYAnchor());
  });
  playImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().equalTo(card.leftAnchor()).offset(15);
    make.size().equalTo(31);
    make.centerY().equalTo(card.centerYAnchor());
  });
  // As wide as a square picture but as high as the card, its right corners curved like it.
  regularImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.right().equalTo(card.rightAnchor());
    make.width().equalTo(kPictureWidth);
    make.top().bottom().equalTo(card);
  });
  selectedImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    // This picture is added to contentView rather than the card so it can reach past the card. All
    // four constraints start at zero and configure sets them for each sound.
    selectedImageViewRightPaddingConstraint = make.right().equalTo(card.rightAnchor()).constraint();
    selectedImageWidthConstraint = make.width().equalTo(0).constraint();
    selectedImageHeightConstraint = make.height().equalTo(0).constraint();
    selectedImageCenterYConstraint = make.centerY().equalTo(card.centerYAnchor()).constraint();
  });
}

void MainTableViewCell::setupBindings() {
  containerView().tapped = weakly(*this, [](MainTableViewCell& self) { self.containerTapped(); });
}

const ImageResource& MainTableViewCell::playImage(bool isSelectedSound, bool isPlayingSound) {
  if (isSelectedSound)
    return isPlayingSound ? Asset::stopButtonSelectedBackIcon()
                          : Asset::playButtonSelectedBackIcon();
  return isPlayingSound ? Asset::stopButtonClearBackIcon() : Asset::playButtonClearBackIcon();
}

void MainTableViewCell::configure(const MainViewModel::Sound& sound) {
  titleLabel->setText(title(sound));
  // A chosen row gets a white title on the accent fill; any other row gets a black title on white.
  titleLabel->setTextColor(isSelectedSound ? ui::Color::white() : ui::Color::black());
  regularImageView->setImage(image(sound).load());
  // Exactly one of the two pictures is visible: the regular one in other rows, the larger one in
  // the chosen row.
  regularImageView->setHidden(isSelectedSound);
  const SwitchItamable item = switchItamable(sound);
  selectedImageView->setImage(item.selectedImage->load());
  selectedImageView->setHidden(!isSelectedSound);
  containerView().setBackgroundColor(isSelectedSound ? colorFromHex("277DFF") : ui::Color::white());
  // The chosen row's larger picture hangs over its neighbours.
  setRaised(isSelectedSound);
  playImageView->setImage(playImage(isSelectedSound, isPlayingSound).load());
  // The sound's own geometry, without the header's scale.
  const ui::Size size = item.imageSize.value_or(ui::Size{});
  // The padding is negated because it offsets the right edge. A padding of 12 gives -12, which
  // puts the picture 12 points inside the card's right edge. A sound with no size collapses the
  // picture to 0 × 0.
  selectedImageViewRightPaddingConstraint->setConstant(-item.imageRightPadding.value_or(0));
  selectedImageWidthConstraint->setConstant(size.width);
  selectedImageHeightConstraint->setConstant(size.height);
  selectedImageCenterYConstraint->setConstant(item.imageCenterYOffset.value_or(0));
}

void MainTableViewCell::playTapped() {
  auto listener = delegate.lock();
  if (!model() || !listener) return;
  // A tap while this row's preview plays stops it; otherwise it asks for this sound's preview.
  // Nothing happens without a sound or a live delegate.
  if (isPlayingSound) {
    listener->stopTapped();
  } else {
    listener->playTapped(*model());
  }
}

void MainTableViewCell::containerTapped() {
  auto listener = delegate.lock();
  if (model() && listener) listener->selected(*model());
}

void MainTableViewCell::prepareForReuse() {
  BaseTableViewCell::prepareForReuse();
  // The row keeps its tip (it never gets a second one) but shows it no longer.
  if (tipView) tipView->dismiss();
}

void MainTableViewCell::tooltipViewDidTap(ui::TooltipView&) {
  // A tap also counts the tip as seen and moves the screen on to its next tip; a dismissal only
  // records the flag.
  storeTipShowed(Defaults::Key::soundsTipShowed);
  if (auto listener = delegate.lock()) listener->showNextTipIfNeeded();
}

void MainTableViewCell::tooltipViewDidDismiss(ui::TooltipView&) {
  storeTipShowed(Defaults::Key::soundsTipShowed);
}

}  // namespace sentrova
