#include "screens/tabbar/TabBarView.h"

#include "extensions/ViewControllerExtensions.h"
#include "platform/foundation/Check.h"
#include "platform/ui/ConstraintMaker.h"
#include "views/Weakly.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

namespace {
// A safe area that starts lower than this marks a device with a home indicator.
constexpr double kPlainStatusBarHeight = 20;
}  // namespace

std::shared_ptr<TabBarItemView>& TabBarView::item(ViewType type) {
  auto& slot = type == ViewType::main      ? mainView_
               : type == ViewType::history ? historyView_
               : type == ViewType::find    ? findView_
                                           : settingsView_;
  if (!slot) slot = BaseView::create<TabBarItemView>(type, type == viewType);
  return slot;
}

TabBarItemView& TabBarView::mainView() { return *item(ViewType::main); }
TabBarItemView& TabBarView::historyView() { return *item(ViewType::history); }
TabBarItemView& TabBarView::findView() { return *item(ViewType::find); }
TabBarItemView& TabBarView::settingsView() { return *item(ViewType::settings); }

const std::vector<std::shared_ptr<TabBarItemView>>& TabBarView::views() {
  if (views_.empty())
    for (const auto& c : EnumCases<ViewType>::table) views_.push_back(item(c.value));
  return views_;
}

ui::StackView& TabBarView::stackView() {
  if (!stackView_) {
    stackView_ = std::make_shared<ui::StackView>();
    for (const auto& view : views()) stackView_->addArrangedSubview(view);
    stackView_->setAxis(ui::StackView::Axis::horizontal);
    stackView_->setDistribution(ui::StackView::Distribution::fillEqually);
  }
  return *stackView_;
}

double TabBarView::bottomSafeInset() {
  ui::Window* window = firstWindow();
  SENTROVA_CHECK(window, "TabBarView: laid out before the application has a window");
  return window->safeAreaInsets().bottom;
}

double TabBarView::barHeight() {
  return firstWindowSafeAreaTop("TabBarView") > kPlainStatusBarHeight
             ? kItemsHeight + bottomSafeInset()
             : kItemsHeight;
}

void TabBarView::setupAppearance() { setBackgroundColor(ui::Color::white()); }

void TabBarView::setupLayout() {
  stackView();
  addSubview(stackView_);
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(barHeight()); });
  stackView_->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.height().equalTo(kItemsHeight);
  });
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
