#pragma once
// A row with a 1-point line in "CECECE" along its top, 30 points in from both sides.

#include <any>

#include "extensions/Lazy.h"
#include "views/BaseTableViewCell.h"

namespace sentrova {

class BaseSeparatorTableViewCell : public BaseTableViewCell<std::any> {
 public:
  static constexpr const char* kReuseIdentifier = "BaseSeparatorTableViewCell";
  using BaseTableViewCell::BaseTableViewCell;

  Lazy<platform::ui::View> separatorViewView;

  void setupLayout() override;
};

}  // namespace sentrova
