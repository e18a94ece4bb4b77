/*
 * Header of the find screen: a switch for the chosen detection sound, a picture of that sound
 * beside the switch, and a translated info button. setSelectedType updates the stored type, the
 * switch and the picture. updateSelectedType moves the picture through four constraints saved in
 * setupLayout, so its full effect needs setup to have run. Turning the switch on starts
 * SoundRecognizer listening; turning it off stops listening and the detection service. A failed
 * start or a stop reported by the service resets the switch. The view registers a stop handler
 * keyed on itself and replaces it with an empty one when destroyed.
 */
#include "screens/find/FindHeaderView.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/DetectionService.h"
#include "services/LocalizationManager.h"
#include "services/SoundRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;

FindHeaderView::FindHeaderView(SwitchItamable selectedType)
    : switchView([this] {
        // The switch builder reads selectedType_ only when first called, after the constructor
        // body has set it, although selectedType_ is initialised after the lazy members.
        return BaseView::create<MainSwitchView>(selectedType_, MainSwitchView::ColorScheme::second);
      }),
      selectedImageView([](ui::ImageView& image) {
        image.setContentMode(ui::ContentMode::scaleAspectFill);
        image.setClipsToBounds(true);
      }),
      infoButton([](BubbleButton& button) {
        button.setTitle(LocalizationManager::shared().localized("text_clap_detection"));
        button.setTitleColor(colorFromHex("A1A1A1"));
        button.titleLabel().setFont(UIFont::font(UIFont::Onest::medium, 13));
      }),
      selectedType_(selectedType) {}

// Replaces this view's stop handler with an empty one, so the service keeps nothing bound to a
// destroyed header.
FindHeaderView::~FindHeaderView() { DetectionService::shared().setStopped(this, {}); }

void FindHeaderView::setSelectedType(SwitchItamable type) {
  selectedType_ = type;
  switchView().selectedSound = type;
  updateSelectedType();
}

void FindHeaderView::setup() {
  setupAppearance();
  setupLayout();
  setupBindings();
  // Runs after setupLayout so the saved constraints exist. Before that, the null checks in
  // updateSelectedType leave only the image change.
  updateSelectedType();
}

void FindHeaderView::setupAppearance() { setBackgroundColor(ui::Color::white()); }

void FindHeaderView::setupLayout() {
  addSubview(switchView());
  addSubview(infoButton());
  addSubview(selectedImageView());
  switchView().makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(16);
    make.left().right().equalToSuperview().inset(18);
  });
  selectedImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    // The width, height, right offset and centre-Y offset start at 0 or at the switch's edges;
    // updateSelectedType fills them from the type's placement.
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
  auto& control = switchView();
  // While the switch is being dragged the picture is hidden; when the drag ends it reappears only
  // if the switch is off.
  control.gestureStarted =
      weakly(*this, [](FindHeaderView& self) { self.selectedImageView->setHidden(true); });
  control.gestureEnded = weakly(*this, [](FindHeaderView& self) {
    self.selectedImageView->setHidden(self.switchView().isActivated);
  });
  control.stateActivationStatusChanged =
      weakly(*this, [](FindHeaderView& self, bool active) { self.activationChanged(active); });
  DetectionService::shared().setStopped(
      this, weakly(*this, [](FindHeaderView& self) { self.alarmStopped(); }));
}

void FindHeaderView::updateSelectedType() {
  // A type with no selected image clears the picture instead of keeping the previous one.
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
  // Turning off stops listening first, then asks the detection service to stop with its notify,
  // reset and delayed-torch-off flags, tagged with kStopSource.
  if (!active) {
    recognizer.stopListening();
    DetectionService::shared().stop(
        {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true}, kStopSource);
    return;
  }
  // If listening cannot start, the switch is reset only when it is still on, and listeningFailed
  // is called only when it is set.
  auto putBack = weakly(*this, [](FindHeaderView& self) {
    if (self.switchView().isActivated) self.switchView().reset();
    if (self.listeningFailed) self.listeningFailed();
  });
  recognizer.startListening([putBack](bool listening) {
    // The answer may come inside the switch's own report: put it back once it has settled.
    if (!listening) platform::foundation::DispatchQueue::main().async(putBack);
  });
}

void FindHeaderView::alarmStopped() {
  // Only a switch that is still on is reset, so a stop that arrives after the user has turned it
  // off changes nothing.
  if (switchView().isActivated) switchView().reset();
}

}  // namespace sentrova
