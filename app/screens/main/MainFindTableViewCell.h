#pragma once
// A row with the single wide find button; its tap goes to `tapped`. The button is 52 points
// high, 8 points below the row's top and 18 points in from each side.

#include <any>
#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "screens/main/FindButtonView.h"
#include "views/BaseTableViewCell.h"

namespace sentrova {

class MainFindTableViewCell : public BaseTableViewCell<std::any> {
 public:
  static constexpr const char* kReuseIdentifier = "MainFindTableViewCell";
  static constexpr double kRowHeight = 74;
  using BaseTableViewCell::BaseTableViewCell;

  Lazy<FindButtonView> buttonView{[] { return BaseView::create<FindButtonView>(); }};
  std::function<void()> tapped;

  void setupLayout() override;
  void setupBindings() override;
};

}  // namespace sentrova
