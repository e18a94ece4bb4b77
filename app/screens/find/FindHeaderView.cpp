#include "screens/find/FindHeaderView.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/DetectionService.h"
#include "services/LocalizationManager.h"
#include "services/SoundRecognizer.h"
#include "views/BubbleButton.h"

namespace sentrova {

namespace ui = platform::ui;

FindHeaderView::FindHeaderView(SwitchItamable selectedType)
    : selectedImageView([](ui::ImageView& image) {
        image.setContentMode(ui::ContentMode::scaleAspectFill);
        image.setClipsToBounds(true);
      }),
      selectedType_(selectedType) {}

FindHeaderView::~FindHeaderView() { DetectionService::shared().setStopped(this, {}); }

MainSwitchView& FindHeaderView::switchView() {
  if (!switchView_)
    switchView_ =
        BaseView::create<MainSwitchView>(selectedType_, MainSwitchView::ColorScheme::second);
  return *switchView_;
}

BubbleButton& FindHeaderView::infoButton() {
  if (!infoButton_) {
    infoButton_ = std::make_shared<BubbleButton>();
    infoButton_->setTitle(LocalizationManager::shared().localized("text_clap_detection"));
    infoButton_->setTitleColor(colorFromHex("A1A1A1"));
    infoButton_->titleLabel().setFont(UIFont::font(UIFont::Onest::medium, 13));
  }
  return *infoButton_;
}

void FindHeaderView::setSelectedType(SwitchItamable type) {
  selectedType_ = type;
  switchView().selectedSound = type;
  updateSelectedType();
}

void FindHeaderView::setup() {
  setupAppearance();
  setupLayout();
  setupBindings();
  updateSelectedType();
}

void FindHeaderView::setupAppearance() { setBackgroundColor(ui::Color::white()); }

void FindHeaderView::setupLayout() {
  addSubview(switchView().shared_from_this());
  addSubview(infoButton().shared_from_this());
  addSubview(selectedImageView.ptr());
  switchView().makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(16);
    make.left().right().equalToSuperview().inset(18);
  });
  selectedImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    selectedImageViewRightPaddingConstraint =
        make.right().equalTo(switchView().rightAnchor()).constraint();
    selectedImageWidthConstraint = make.width().equalTo(0).constraint();
    selectedImageHeightConstraint = make.height().equalTo(0).constraint();
    selectedImageCenterYConstraint =
        make.centerY().equalTo(switchView().centerYAnchor()).constraint();
  });
  infoButton().makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(95);
    make.height().equalTo(20);
    make.centerX().equalToSuperview();
  });
}

void FindHeaderView::setupBindings() {
  std::weak_ptr<View> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<FindHeaderView>(weak.lock()); };
  auto& control = switchView();
  control.gestureStarted = [self] {
    if (auto header = self()) header->selectedImageView->setHidden(true);
  };
  control.gestureEnded = [self] {
    if (auto header = self())
      header->selectedImageView->setHidden(header->switchView().isActivated);
  };
  control.stateActivationStatusChanged = [self](bool active) {
    if (auto header = self()) header->activationChanged(active);
  };
  DetectionService::shared().setStopped(this, [self] {
    if (auto header = self()) header->alarmStopped();
  });
}

void FindHeaderView::updateSelectedType() {
  selectedImageView->setImage(selectedType_.selectedImage ? selectedType_.selectedImage->load()
                                                          : nullptr);
  auto placement = selectedType_.placement();
  // The picture's right edge lies that far inside the switch's right edge.
  if (selectedImageViewRightPaddingConstraint)
    selectedImageViewRightPaddingConstraint->setConstant(-placement.rightPadding);
  if (selectedImageWidthConstraint) selectedImageWidthConstraint->setConstant(placement.size.width);
  if (selectedImageHeightConstraint)
    selectedImageHeightConstraint->setConstant(placement.size.height);
  if (selectedImageCenterYConstraint)
    selectedImageCenterYConstraint->setConstant(placement.centerYOffset);
}

void FindHeaderView::activationChanged(bool active) {
  selectedImageView->setHidden(active);
  auto& recognizer = SoundRecognizer::shared();
  if (!active) {
    recognizer.stopListening();
    DetectionService::shared().stop(
        {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true}, kStopSource);
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  recognizer.startListening([weak](bool listening) {
    if (listening) return;
    // The answer may come inside the switch's own report: put it back once it has settled.
    platform::foundation::DispatchQueue::main().async([weak] {
      auto header = std::static_pointer_cast<FindHeaderView>(weak.lock());
      if (!header) return;
      if (header->switchView().isActivated) header->switchView().reset();
      if (header->listeningFailed) header->listeningFailed();
    });
  });
}

void FindHeaderView::alarmStopped() {
  if (switchView().isActivated) switchView().reset();
}

}  // namespace sentrova
