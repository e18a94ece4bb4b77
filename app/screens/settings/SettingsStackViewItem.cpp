/*
 * Lays out a settings row and turns a tap anywhere on it into the tapped callback, carrying the
 * row's option. The check box reflects `selected` only after updateCheckbox runs. setup runs it
 * once, and the screen sets `selected` and calls it again on later changes.
 */
#include "screens/settings/SettingsStackViewItem.h"

#include "assets/Asset.h"
#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;

std::string title(const SettingsOption& option) {
  // std::visit calls the title overload for whichever mode type the option holds.
  return std::visit([](auto mode) { return sentrova::title(mode); }, option);
}

void SettingsStackViewItem::setup() {
  setupLayout();
  setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(*this, &SettingsStackViewItem::tapGestureSelector);
  addGestureRecognizer(tap);
  updateCheckbox();
}

void SettingsStackViewItem::setupLayout() {
  auto& label = titleLabel.get();
  label.setText(title(item));
  label.setFont(UIFont::font(UIFont::Onest::bold, 14));
  label.setTextColor(ui::Color::black());
  label.setTextAlignment(platform::gfx::TextAlignment::left);
  auto& checkBox = checkBoxImageView.get();
  checkBox.setContentMode(ui::ContentMode::scaleAspectFill);
  checkBox.setClipsToBounds(true);

  addSubview(titleLabel.ptr());
  addSubview(checkBoxImageView.ptr());
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  label.makeConstraints([](ui::ConstraintMaker& make) {
    make.left().equalToSuperview();
    make.centerY().equalToSuperview();
  });
  checkBox.makeConstraints([](ui::ConstraintMaker& make) {
    make.size().equalTo(16);
    make.right().equalToSuperview();
    make.centerY().equalToSuperview();
  });
}

void SettingsStackViewItem::updateCheckbox() {
  checkBoxImageView->setImage(selected ? Asset::checkboxSelectedIcon().load()
                                       : Asset::checkboxIcon().load());
}

void SettingsStackViewItem::tapGestureSelector() {
  // Without a tapped callback, a tap does nothing.
  if (tapped) tapped(item);
}

}  // namespace sentrova
