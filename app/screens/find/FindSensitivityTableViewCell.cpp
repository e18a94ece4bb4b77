/*
 * Builds the sensitivity row: a title and a slider placed to its right. configure ignores its
 * model and shows `value`, so the owner sets `value` before handing the row a model. Each slider
 * value event is passed on through `valueChanged`.
 */
#include "screens/find/FindSensitivityTableViewCell.h"

#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

FindSensitivityTableViewCell::FindSensitivityTableViewCell(std::string reuseIdentifier)
    : BaseTableViewCell(std::move(reuseIdentifier)),
      sensitivityTitleLabel([](ui::Label& label) {
        label.setText(LocalizationManager::shared().localized("label_sensitivity"));
        label.setFont(UIFont::font(UIFont::Onest::extraBold, 14));
        label.setTextColor(ui::Color::black());
        label.setTextAlignment(platform::gfx::TextAlignment::left);
      }),
      sensitivitySliderView([this](CustomSlider& slider) {
        // The slider reports to this cell, and the cell forwards each value to the owner.
        slider.addTarget(*this, &FindSensitivityTableViewCell::sliderValueChanged,
                         ui::ControlEvent::valueChanged);
      }) {}

void FindSensitivityTableViewCell::setupLayout() {
  contentView().addSubview(sensitivityTitleLabel.ptr());
  contentView().addSubview(sensitivitySliderView());
  sensitivityTitleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.centerY().equalToSuperview();
    make.left().equalToSuperview().offset(30);
  });
  sensitivitySliderView().makeConstraints([&](ui::ConstraintMaker& make) {
    // The slider begins 17 points right of the title, so the title's width decides how long the
    // track is. It ends 30 points from the right edge.
    make.left().equalTo(sensitivityTitleLabel->rightAnchor()).offset(17);
    // The slider sits 4 points below the title's centre line.
    make.centerY().equalTo(sensitivityTitleLabel->centerYAnchor()).offset(4);
    make.right().equalToSuperview().inset(30);
  });
}

void FindSensitivityTableViewCell::configure(const std::any&) {
  // The model passed in is not used; the row shows the stored `value`.
  sensitivitySliderView().setValue(value);
}

void FindSensitivityTableViewCell::sliderValueChanged() {
  // With no handler set, dragging changes only the slider.
  if (valueChanged) valueChanged(sensitivitySliderView().value());
}

}  // namespace sentrova
