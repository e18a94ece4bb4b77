#pragma once
// The bar at the bottom of the tab bar screen: four items side by side in its top 67 points; on a
// device with a home indicator the bar reaches down over it. A tap on an item selects that tab
// (all items recoloured), then hands it to `tapped`, also when it was selected already.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/StackView.h"
#include "screens/tabbar/TabBarItemView.h"
#include "screens/tabbar/TabBarViewModel.h"
#include "views/BaseView.h"

namespace sentrova {

class TabBarView : public BaseView {
 public:
  static constexpr double kItemsHeight = 67;

  explicit TabBarView(TabBarViewModel::ViewType viewType) : viewType(viewType) {}

  platform::ui::StackView& stackView();
  TabBarItemView& mainView();
  TabBarItemView& historyView();
  TabBarItemView& findView();
  TabBarItemView& settingsView();
  // The four items in the bar's order.
  const std::vector<std::shared_ptr<TabBarItemView>>& views();

  std::function<void(TabBarViewModel::ViewType)> tapped;
  TabBarViewModel::ViewType viewType;

  // 67, plus the bottom safe inset on a device whose safe area starts more than 20 points below
  // the top of the first window.
  static double barHeight();
  // The first window's bottom minus the bottom of its safe area.
  static double bottomSafeInset();

  void setupAppearance() override;
  void setupLayout() override;
  // Selects `viewType` in every item, then reports it.
  void updateItems();
  virtual void bindItemTaps();

 private:
  std::shared_ptr<TabBarItemView>& item(TabBarViewModel::ViewType type);

  std::shared_ptr<platform::ui::StackView> stackView_;
  std::shared_ptr<TabBarItemView> mainView_, historyView_, findView_, settingsView_;
  std::vector<std::shared_ptr<TabBarItemView>> views_;
};

}  // namespace sentrova
