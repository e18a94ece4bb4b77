#pragma once
// The bar at the bottom of the tab bar screen: four items side by side in its top 67 points; on a
// device with a home indicator the bar reaches down over it. A tap on an item selects that tab
// (all items recoloured), then hands it to `tapped`, also when it was selected already.

#include <functional>
#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "platform/ui/StackView.h"
#include "screens/tabbar/TabBarItemView.h"
#include "screens/tabbar/TabBarViewModel.h"
#include "views/BaseView.h"

namespace sentrova {

class TabBarView : public BaseView {
 public:
  static constexpr double kItemsHeight = 67;

  explicit TabBarView(TabBarViewModel::ViewType viewType) : viewType(viewType) {}

  Lazy<TabBarItemView> mainView{[this] { return makeItem(TabBarViewModel::ViewType::main); }};
  Lazy<TabBarItemView> historyView{[this] { return makeItem(TabBarViewModel::ViewType::history); }};
  Lazy<TabBarItemView> findView{[this] { return makeItem(TabBarViewModel::ViewType::find); }};
  Lazy<TabBarItemView> settingsView{
      [this] { return makeItem(TabBarViewModel::ViewType::settings); }};
  Lazy<platform::ui::StackView> stackView{[this](platform::ui::StackView& stack) {
    for (const auto& view : views()) stack.addArrangedSubview(view);
    stack.setAxis(platform::ui::StackView::Axis::horizontal);
    stack.setDistribution(platform::ui::StackView::Distribution::fillEqually);
  }};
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
  std::shared_ptr<TabBarItemView> makeItem(TabBarViewModel::ViewType type) const;
  Lazy<TabBarItemView>& item(TabBarViewModel::ViewType type);

  std::vector<std::shared_ptr<TabBarItemView>> views_;
};

}  // namespace sentrova
