#pragma once
// One selectable option row of the settings screen: the option's title on the left and a check
// box on the right, 24 points high. A tap reports the row's option through `tapped`; the screen
// decides what is selected.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "extensions/Lazy.h"
#include "models/SettingsViewModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/BaseView.h"

namespace sentrova {

// An option of one of the three settings groups.
using SettingsOption = std::variant<SettingsViewModel::ActivatedByMode,
                                    SettingsViewModel::FlashMode, SettingsViewModel::VibrationMode>;
std::string title(const SettingsOption& option);

class SettingsStackViewItem : public BaseView {
 public:
  static constexpr double kHeight = 24;

  SettingsStackViewItem(SettingsOption item, bool selected) : item(item), selected(selected) {}

  Lazy<platform::ui::Label> titleLabel;
  Lazy<platform::ui::ImageView> checkBoxImageView;
  SettingsOption item;
  bool selected;
  std::function<void(const SettingsOption&)> tapped;

  void setup() override;
  void setupLayout() override;
  // The check box image for `selected`.
  void updateCheckbox();
  void tapGestureSelector();
};

}  // namespace sentrova
