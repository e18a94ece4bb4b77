/*
 * Draws the track, fixes its size, paints the initial state and wires taps to toggle. applyState
 * is rerun on every flip to move the thumb.
 */
#include "views/BaseSwitch.h"

#include "extensions/ColorExtensions.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;

void BaseSwitch::setup() {
  // A radius of half of 16, that is 8, makes both ends round; masking clips the thumb to the
  // track.
  layer().setCornerRadius(kHeight / 2);
  layer().setMasksToBounds(true);
  addSubview(thumbView());
  makeConstraints([](ui::ConstraintMaker& make) {
    make.width().equalTo(kWidth);
    make.height().equalTo(kHeight);
  });
  applyState();
  setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(*this, &BaseSwitch::tapGestureSelector);
  addGestureRecognizer(tap);
}

void BaseSwitch::applyState() {
  setBackgroundColor(colorFromHex(isOn ? "277DFF" : "CECECE"));
  // Remaking replaces the earlier pins; simply adding them would leave both a left and a right pin
  // after one flip.
  thumbView->remakeConstraints([this](ui::ConstraintMaker& make) {
    make.centerY().equalToSuperview();
    make.width().height().equalTo(kThumbSize);
    if (isOn)
      make.right().equalToSuperview().inset(kThumbInset);
    else
      make.left().equalToSuperview().inset(kThumbInset);
  });
}

void BaseSwitch::toggle() {
  isOn = !isOn;
  applyState();
  // The callback is copied first, so it may reassign `tapped` while it runs.
  if (auto handler = tapped) handler(isOn);
}

}  // namespace sentrova
