#pragma once
// The find screen's sensitivity row: a title and a slider from 0 to 1 that reports every value
// while it is dragged.

#include <any>
#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/Label.h"
#include "views/BaseTableViewCell.h"
#include "views/CustomSlider.h"

namespace sentrova {

class FindSensitivityTableViewCell : public BaseTableViewCell<std::any> {
 public:
  static constexpr const char* kReuseIdentifier = "FindSensitivityTableViewCell";
  static constexpr double kRowHeight = 30;

  explicit FindSensitivityTableViewCell(std::string reuseIdentifier);

  Lazy<platform::ui::Label> sensitivityTitleLabel;
  Lazy<CustomSlider> sensitivitySliderView;
  float value = 0;
  std::function<void(float)> valueChanged;

  void setupLayout() override;
  void configure(const std::any&) override;
  void sliderValueChanged();
};

}  // namespace sentrova
