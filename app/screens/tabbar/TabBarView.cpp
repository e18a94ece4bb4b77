/*
 * Builds the bottom tab bar from four lazily made items and keeps their selection in step with
 * viewType. views() fills its cached list once, in the enum's case order, and the stack view, the
 * tap binding and updateItems all read that list. A tap sets viewType, restyles every item, then
 * reports the tab through tapped.
 */
#include "screens/tabbar/TabBarView.h"

#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "platform/foundation/Check.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

namespace {
// A safe area that starts lower than this marks a device with a home indicator.
constexpr double kPlainStatusBarHeight = 20;
}  // namespace

std::shared_ptr<TabBarItemView> TabBarView::makeItem(ViewType type) const {
  // Only the item for the bar's starting tab begins selected.
  return BaseView::create<TabBarItemView>(type, type == viewType);
}

Lazy<TabBarItemView>& TabBarView::item(ViewType type) {
  switch (type) {
    case ViewType::main:
      return mainView;
    case ViewType::history:
      return historyView;
    case ViewType::find:
      return findView;
    case ViewType::settings:
      break;
  }
  return settingsView;
}

const std::vector<std::shared_ptr<TabBarItemView>>& TabBarView::views() {
  // The list is filled on the first call and reused afterwards, so each item is created once and
  // keeps its place.
  if (views_.empty())
    for (const auto& c : EnumCases<ViewType>::table) views_.push_back(item(c.value).ptr());
  return views_;
}

double TabBarView::bottomSafeInset() {
  ui::Window* window = firstWindow();
  SENTROVA_CHECK(window, "TabBarView: laid out before the application has a window");
  return window->safeAreaInsets().bottom;
}

double TabBarView::barHeight() {
  // For example, a safe-area top of 47 and a bottom inset of 34 give 67 + 34 = 101. A safe-area
  // top of 20 or less gives 67.
  return firstWindowSafeAreaTop("TabBarView") > kPlainStatusBarHeight
             ? kItemsHeight + bottomSafeInset()
             : kItemsHeight;
}

void TabBarView::setupAppearance() { setBackgroundColor(ui::Color::white()); }

void TabBarView::setupLayout() {
  addSubview(stackView());
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(barHeight()); });
  stackView->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    // The items keep the top 67 points, and any extra bar height below them covers the home
    // indicator area.
    make.height().equalTo(kItemsHeight);
  });
  // Bound after the items exist, because bindItemTaps walks the same cached list.
  bindItemTaps();
}

void TabBarView::bindItemTaps() {
  for (const auto& view : views())
    view->tapped = weakly(*this, [](TabBarView& self, ViewType type) {
      self.viewType = type;
      self.updateItems();
    });
}

void TabBarView::updateItems() {
  for (const auto& view : views()) {
    view->selected = view->viewType == viewType;
    view->updateSelection();
  }
  if (tapped) tapped(viewType);
}

}  // namespace sentrova
