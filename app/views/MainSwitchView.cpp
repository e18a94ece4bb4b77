/*
 * Implements the slide-to-arm switch. setup builds the track, the thumb and its caption, then
 * attaches the drag recogniser to the thumb. Drags move the thumb through leftConstraint, with
 * currentPosition as the record of its offset. A flip runs applyState, which reports, restyles
 * through applyLook and starts animateState. That animation's completion clears stateIsChanging
 * and re-enables the recogniser.
 */
#include "views/MainSwitchView.h"

#include <algorithm>

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/ViewExtensions.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {

const char* const kActiveCaption = "btn_swipe_active";
const char* const kStopCaption = "btn_swipe_stop";

// Made on the first call and reused by every later flip to active.
const ui::Color& activeColor() {
  static const ui::Color color = colorFromHex("47CA64");
  return color;
}

}  // namespace

// Serves the inactive thumb, the border at set-up and every return to the inactive look.
ui::Color MainSwitchView::color(ColorScheme scheme) {
  return colorFromHex(scheme == ColorScheme::first ? "277DFF" : "FF8A01");
}

void MainSwitchView::configureThumb(ui::View& thumb) {
  thumb.setBackgroundColor(color(colorScheme));
  thumb.layer().setCornerRadius(18);
}

void MainSwitchView::configureTitle(ui::Label& label) {
  label.setText(LocalizationManager::shared().localized(kActiveCaption));
  label.setFont(UIFont::font(UIFont::Onest::extraBold, 16));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
}

// Order matters: setupLayout makes the thumb and stores leftConstraint, which moveThumb needs
// before any drag can arrive.
void MainSwitchView::setup() {
  setupAppearance();
  setupLayout();
  addPanGesture();
}

void MainSwitchView::setupAppearance() {
  layer().setBorderColor(color(colorScheme));
  layer().setBorderWidth(2);
  layer().setCornerRadius(18);
  layer().setMasksToBounds(true);
}

void MainSwitchView::setupLayout() {
  addSubview(activatedImageView());
  addSubview(swipeView());
  swipeView->addSubview(titleLabel());
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  swipeView->makeConstraints([&](ui::ConstraintMaker& make) {
    leftConstraint = make.left().equalToSuperview().constraint();
    make.top().bottom().equalToSuperview();
    make.width().equalTo(kThumbWidth);
  });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
  activatedImageView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void MainSwitchView::addPanGesture() {
  panGesture = std::make_shared<ui::PanGestureRecognizer>(
      weakly(*this, [](MainSwitchView& self, ui::GestureRecognizer& recognizer) {
        self.handlePanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
      }));
  panGesture->delaysTouchesBegan = false;
  panGesture->delaysTouchesEnded = false;
  swipeView->addGestureRecognizer(panGesture);
}

// This is the thumb's left offset at the right end: a 345-wide track with the 145-wide thumb gives
// 200.
double MainSwitchView::farPosition() { return bounds().width() - swipeView->frame().width(); }

void MainSwitchView::moveThumb(double position) {
  leftConstraint->setConstant(position);
  currentPosition = position;
}

// Laying out the parent applies the constraint change, and inside an animation block that change
// is animated; a switch without a parent lays out itself.
void MainSwitchView::layoutTrackSuperview() {
  if (auto* parent = superview()) {
    parent->layoutIfNeeded();
  } else {
    layoutIfNeeded();
  }
}

void MainSwitchView::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
  // The translation is zeroed after each change, so it holds only the step since the last report.
  // Clamping at 0 turns the left-end test into an equality. From 190, a step of 15 with far at 200
  // gives p = 205, and the switch flips.
  const double p = std::max(0.0, currentPosition + recognizer.translation(this).x);
  const double far = farPosition();
  bool flip = false;
  if (p > far) {
    currentPosition = far;
    flip = true;
  } else if (p <= 0) {
    currentPosition = p;
    flip = true;
  }
  if (flip) {
    // Marked before the recogniser is switched off: switching it off reports the cancelled drag
    // at once, and that report must find the flip under way.
    const bool wasChanging = stateIsChanging;
    stateIsChanging = true;
    if (panGesture) panGesture->setEnabled(false);
    if (!wasChanging) {
      isActivated = !isActivated;
      applyState();
    }
    return;
  }
  switch (recognizer.state()) {
    case ui::GestureState::began:
      activatedImageView->setHidden(true);
      break;
    case ui::GestureState::changed:
      if (gestureStarted) gestureStarted();
      moveThumb(p);
      layoutTrackSuperview();
      // Zeroing keeps the next step relative to the thumb's new place.
      recognizer.setTranslation({0, 0}, this);
      break;
    case ui::GestureState::ended:
    case ui::GestureState::cancelled: {
      // A release exactly at the far end is a release like any other: the thumb goes back.
      if (gestureEnded) gestureEnded();
      moveThumb(isActivated ? far : 0);
      ui::View::animate(kAnimationDuration, weakly(*this, [](MainSwitchView& self) {
                          self.layoutTrackSuperview();
                          self.activatedImageView->setHidden(!self.isActivated);
                        }));
      break;
    }
    default:
      break;
  }
}

void MainSwitchView::applyLook() {
  // Snaps the thumb to the end of the current state; the callers then animate the layout.
  moveThumb(isActivated ? farPosition() : 0);
  const ui::Color schemeColor = color(colorScheme);
  swipeView->setBackgroundColor(isActivated ? activeColor() : schemeColor);
  layer().setBorderColor(isActivated ? activeColor() : schemeColor);
  setBackgroundColor(isActivated ? colorFromHex("0E4219") : ui::Color::white());
  // The picture shows only when the switch is active and the chosen item has one; otherwise the
  // image is cleared.
  activatedImageView->setImage(
      isActivated && selectedSound.activatedImage ? selectedSound.activatedImage->load() : nullptr);
}

void MainSwitchView::applyState() {
  // The owner hears of the flip before the caption, shake and look change.
  if (stateActivationStatusChanged) stateActivationStatusChanged(isActivated);
  titleLabel->setText(
      LocalizationManager::shared().localized(isActivated ? kStopCaption : kActiveCaption));
  shake(*this, false);
  applyLook();
  animateState();
  ui::View::animate(kAnimationDuration,
                    weakly(*this, [](MainSwitchView& self) { self.layoutTrackSuperview(); }));
}

// Unlike applyState, there is no report and no shake, but animateState still re-enables the
// recogniser and calls gestureEnded.
void MainSwitchView::reset() {
  isActivated = false;
  titleLabel->setText(LocalizationManager::shared().localized(kActiveCaption));
  applyLook();
  animateState();
}

void MainSwitchView::animateState() {
  // The end of a state animation always hands the switch back to the user, also when another
  // animation cut it short: otherwise the recogniser would stay off for good.
  ui::View::animate(
      kAnimationDuration, weakly(*this, [](MainSwitchView& self) { self.layoutTrackSuperview(); }),
      weakly(*this, [](MainSwitchView& self, bool) { self.stateAnimationCompleted(); }));
}

// gestureEnded is called here as well as on a release, so owners may hear it twice around a flip.
void MainSwitchView::stateAnimationCompleted() {
  if (panGesture) panGesture->setEnabled(true);
  stateIsChanging = false;
  if (gestureEnded) gestureEnded();
  activatedImageView->setHidden(!isActivated);
}

}  // namespace sentrova
