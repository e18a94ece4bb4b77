#pragma once
// A row of the main screen's sound list: a bordered card with the sound's title, a play/stop
// button for its preview and its picture (117 points wide, as high as the card, right corners
// rounded like the card). The chosen sound's card is filled in the accent colour and shows a
// larger picture standing out of the card (its geometry without the header's scale). Tapping
// the card chooses the sound, tapping the button plays or stops the preview; both go to the
// delegate (the main screen). The row also holds the pick-sound tip once the screen made it.

#include <memory>

#include "extensions/Lazy.h"
#include "models/MainViewModel.h"
#include "platform/foundation/WeakRef.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TooltipView.h"
#include "views/BaseTableViewCell.h"
#include "views/BubbleView.h"

namespace sentrova {

// What the rows ask of the main screen; the row holds it weakly.
class MainTableViewCellDelegate {
 public:
  virtual ~MainTableViewCellDelegate() = default;
  virtual void selected(MainViewModel::Sound sound) = 0;
  virtual void playTapped(MainViewModel::Sound sound) = 0;
  virtual void stopTapped() = 0;
  virtual void showNextTipIfNeeded() = 0;
};

class MainTableViewCell : public BaseTableViewCell<MainViewModel::Sound>,
                          public platform::ui::TooltipViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "MainTableViewCell";
  static constexpr double kRowHeight = 79;
  static constexpr double kPictureWidth = 117;
  static constexpr double kCornerRadius = 17;
  using BaseTableViewCell::BaseTableViewCell;

  Lazy<BubbleView> containerView{makeContainer};
  Lazy<platform::ui::Label> titleLabel{[](platform::ui::Label& label) { configureTitle(label); }};
  Lazy<platform::ui::ImageView> playImageView{
      [this](platform::ui::ImageView& image) { configurePlay(image); }};
  Lazy<platform::ui::ImageView> regularImageView{
      [](platform::ui::ImageView& image) { configureRegular(image); }};
  Lazy<platform::ui::ImageView> selectedImageView{[](platform::ui::ImageView& image) {
    image.setContentMode(platform::ui::ContentMode::scaleAspectFill);
    image.setClipsToBounds(true);
  }};
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageViewRightPaddingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageCenterYConstraint;
  std::shared_ptr<platform::ui::TooltipView> tipView;
  platform::foundation::WeakRef<MainTableViewCellDelegate> delegate;
  bool isSelectedSound = false;
  bool isPlayingSound = false;

  void setupLayout() override;
  void setupBindings() override;
  void configure(const MainViewModel::Sound& sound) override;
  virtual void playTapped();
  void containerTapped();
  void prepareForReuse() override;

  void tooltipViewDidTap(platform::ui::TooltipView& tooltip) override;
  void tooltipViewDidDismiss(platform::ui::TooltipView& tooltip) override;

  // The play button's picture for the row's two flags.
  static const ImageResource& playImage(bool isSelectedSound, bool isPlayingSound);

 private:
  static void configureTitle(platform::ui::Label& label);
  static void configureRegular(platform::ui::ImageView& image);
  void configurePlay(platform::ui::ImageView& image);
  static std::shared_ptr<BubbleView> makeContainer();
};

}  // namespace sentrova
