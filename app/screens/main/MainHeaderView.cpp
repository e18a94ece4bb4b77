/*
 * Lays out the header and ties its switch to the detection service. setup runs appearance, layout
 * and bindings, then draws the sound picture. Switch callbacks hide the picture during a drag and
 * start or stop the service; a stop handler, registered under this header's address, resets an
 * active switch. Each tip is recorded as shown when tapped, dismissed, or when the thing it points
 * at is used.
 */
#include "screens/main/MainHeaderView.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/DetectionService.h"
#include "services/LocalizationManager.h"
#include "services/TipFlags.h"
#include "views/Tip.h"

namespace sentrova {

namespace ui = platform::ui;

// Replaces this header's stop handler with an empty one, keyed by the same address it was
// registered under.
MainHeaderView::~MainHeaderView() { DetectionService::shared().setStopped(this, {}); }

void MainHeaderView::configureHowTo(BubbleButton& button) {
  button.setTitle(LocalizationManager::shared().localized("how_to_use") + "?");
  button.setTitleColor(colorFromHex("A1A1A1"));
  button.titleLabel().setFont(UIFont::font(UIFont::Onest::medium, 13));
  // Fires only when the finger lifts inside the button.
  button.addTarget(*this, &MainHeaderView::howToUseButtonTappedSelector,
                   ui::ControlEvent::touchUpInside);
}

void MainHeaderView::setSelectedSound(SwitchItamable sound) {
  selectedSound_ = std::move(sound);
  // The switch receives the same item as the picture.
  switchView().selectedSound = selectedSound_;
  updateSelectedSound();
}

void MainHeaderView::setup() {
  setupAppearance();
  setupLayout();
  setupBindings();
  // Must follow setupLayout, which creates the constraints updateSelectedSound writes; before it
  // they are still empty.
  updateSelectedSound();
}

void MainHeaderView::setupAppearance() { setBackgroundColor(ui::Color::white()); }

void MainHeaderView::setupLayout() {
  auto& sw = switchView();
  addSubview(switchView());
  addSubview(howToUseButton.ptr());
  addSubview(selectedImageView.ptr());
  sw.makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(16);
    make.left().right().equalToSuperview().inset(18);
  });
  selectedImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    // The picture's constraints start at zero and are kept, so updateSelectedSound can retune them
    // for each sound without rebuilding the layout.
    selectedImageViewRightPaddingConstraint = make.right().equalTo(sw.rightAnchor()).constraint();
    selectedImageWidthConstraint = make.width().equalTo(0).constraint();
    selectedImageHeightConstraint = make.height().equalTo(0).constraint();
    selectedImageCenterYConstraint = make.centerY().equalTo(sw.centerYAnchor()).constraint();
  });
  howToUseButton->makeConstraints([](ui::ConstraintMaker& make) {
    // The link spans 95 to 115 points within the 120-point header.
    make.top().equalToSuperview().offset(95);
    make.height().equalTo(20);
    make.centerX().equalToSuperview();
  });
}

void MainHeaderView::setupBindings() {
  auto& sw = switchView();
  sw.gestureStarted = weakly(*this, [](MainHeaderView& self) {
    // The picture hides while dragging; the first drag also records the swipe tip as shown and
    // dismisses it.
    self.selectedImageView->setHidden(true);
    if (self.swipeTipView) {
      storeTipShowed(Defaults::Key::swipeTipShowed);
      self.swipeTipView->dismiss();
    }
  });
  sw.gestureEnded = weakly(*this, [](MainHeaderView& self) {
    // After release, the picture shows again only when the switch ended inactive.
    self.selectedImageView->setHidden(self.switchView().isActivated);
  });
  sw.stateActivationStatusChanged = weakly(
      *this, [](MainHeaderView& self, bool isActivated) { self.activationChanged(isActivated); });
  DetectionService::shared().setStopped(
      this, weakly(*this, [](MainHeaderView& self) { self.alarmStopped(); }));
}

void MainHeaderView::updateSelectedSound() {
  // A sound without a picture clears the image view.
  selectedImageView->setImage(selectedSound_.selectedImage ? selectedSound_.selectedImage->load()
                                                           : nullptr);
  const auto placement = selectedSound_.placement();
  // The picture's right edge lies `rightPadding` to the left of the switch's.
  selectedImageViewRightPaddingConstraint->setConstant(-placement.rightPadding);
  selectedImageWidthConstraint->setConstant(placement.size.width);
  selectedImageHeightConstraint->setConstant(placement.size.height);
  selectedImageCenterYConstraint->setConstant(placement.centerYOffset);
}

// The picture shows only while the switch is off; switching off also asks the service to notify,
// reset activation and delay the torch off.
void MainHeaderView::activationChanged(bool isActivated) {
  selectedImageView->setHidden(isActivated);
  if (isActivated) {
    DetectionService::shared().start();
  } else {
    DetectionService::shared().stop(
        {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
        "main stateActivationStatusChanged");
  }
}

void MainHeaderView::alarmStopped() {
  // An already inactive switch is left alone, so a stop that follows sliding it off does not reset
  // it again.
  if (switchView().isActivated) switchView().reset();
}

void MainHeaderView::howToUseButtonTappedSelector() {
  // Using the link records the tip as shown and dismisses any tip on screen before passing the tap
  // on.
  storeTipShowed(Defaults::Key::howToTipShowed);
  if (howToTipView) howToTipView->dismiss();
  if (howToUseButtonTapped) howToUseButtonTapped();
}

std::shared_ptr<ui::TooltipView> MainHeaderView::showTip(const char* key, ui::View& target) {
  auto tip = std::make_shared<ui::TooltipView>(LocalizationManager::shared().localized(key),
                                               Tip::preferences(), *this);
  // The tip is shown in the header's superview; without one it is created but not shown, yet is
  // still stored, so later calls don't retry.
  if (auto* table = superview()) tip->show(target, *table);
  return tip;
}

void MainHeaderView::showHowToTip() {
  // Only one how-to tip per header while the pointer is held.
  if (!howToTipView) howToTipView = showTip("tooltip_how_to_use", howToUseButton.get());
}

void MainHeaderView::showSwipeTip() {
  if (!swipeTipView) swipeTipView = showTip("tooltip_activate", switchView());
}

void MainHeaderView::tooltipViewDidTap(ui::TooltipView& tooltip) {
  // Tips are told apart by address; tapping the how-to tip also acts like the link, while the
  // swipe tip is only recorded.
  if (&tooltip == howToTipView.get()) {
    storeTipShowed(Defaults::Key::howToTipShowed);
    if (howToUseButtonTapped) howToUseButtonTapped();
  } else if (&tooltip == swipeTipView.get()) {
    storeTipShowed(Defaults::Key::swipeTipShowed);
  }
}

void MainHeaderView::tooltipViewDidDismiss(ui::TooltipView& tooltip) {
  if (&tooltip == howToTipView.get()) {
    storeTipShowed(Defaults::Key::howToTipShowed);
  } else if (&tooltip == swipeTipView.get()) {
    storeTipShowed(Defaults::Key::swipeTipShowed);
  }
}

}  // namespace sentrova
