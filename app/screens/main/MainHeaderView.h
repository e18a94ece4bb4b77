#pragma once
// The main screen's table header, 120 points high: the slide-to-arm switch, the picture of the
// chosen alarm sound at the switch's right end (its geometry multiplied by the sound's scale) and
// the how-to link under the switch. Sliding the switch on starts the alarm engine, sliding it
// off stops it; when the engine reports a stop, the header puts an active switch back.
//
// The header registers its stop handler with the engine under its own key and removes it when
// it goes, so each header puts back its own switch. It also shows two of the first-run tips:
// the one on the how-to link and the one on the switch.

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "models/SwitchItamable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TooltipView.h"
#include "views/BaseView.h"
#include "views/BubbleButton.h"
#include "views/MainSwitchView.h"

namespace sentrova {

class MainHeaderView : public BaseView, public platform::ui::TooltipViewDelegate {
 public:
  static constexpr double kHeight = 120;

  explicit MainHeaderView(SwitchItamable selectedSound)
      : selectedSound_(std::move(selectedSound)) {}
  ~MainHeaderView() override;

  Lazy<MainSwitchView> switchView{[this] {
    return BaseView::create<MainSwitchView>(selectedSound_, MainSwitchView::ColorScheme::first);
  }};
  Lazy<platform::ui::ImageView> selectedImageView{[](platform::ui::ImageView& image) {
    image.setContentMode(platform::ui::ContentMode::scaleAspectFill);
    image.setClipsToBounds(true);
  }};
  Lazy<BubbleButton> howToUseButton{[this](BubbleButton& button) { configureHowTo(button); }};

  const SwitchItamable& selectedSound() const { return selectedSound_; }
  // Hands the item on to the switch (shown at its next flip to active) and redraws the picture.
  void setSelectedSound(SwitchItamable sound);

  std::shared_ptr<platform::ui::TooltipView> howToTipView;
  std::shared_ptr<platform::ui::TooltipView> swipeTipView;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageViewRightPaddingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageCenterYConstraint;
  std::function<void()> howToUseButtonTapped;

  void setup() override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  virtual void updateSelectedSound();
  virtual void showHowToTip();
  virtual void showSwipeTip();
  void howToUseButtonTappedSelector();

  void tooltipViewDidTap(platform::ui::TooltipView& tooltip) override;
  void tooltipViewDidDismiss(platform::ui::TooltipView& tooltip) override;

 private:
  void configureHowTo(BubbleButton& button);
  void activationChanged(bool isActivated);
  void alarmStopped();
  std::shared_ptr<platform::ui::TooltipView> showTip(const char* key, platform::ui::View& target);

  SwitchItamable selectedSound_;
};

}  // namespace sentrova
