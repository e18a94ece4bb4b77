#include "screens/tabbar/TabBarRouter.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

namespace {

// Stands in for a tab whose screen is not part of the program yet: a white page naming the tab.
class PendingTabViewController : public BaseViewController<BaseViewModel> {
 public:
  PendingTabViewController(std::shared_ptr<BaseViewModel> model, ViewType type)
      : BaseViewController(std::move(model)), type_(type) {}
  std::string className() const override { return "PendingTabViewController"; }
  void setupAppearance() override { whiteAppearance(*this); }
  void setupLayout() override {
    auto label = std::make_shared<ui::Label>();
    label->setText(std::string(caseName(type_)));
    view().addSubview(label);
    label->makeConstraints([](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
  }

 private:
  ViewType type_;
};

// The one place that makes the history, find and settings screens.
std::shared_ptr<ui::ViewController> makeTabScreen(ViewType type) {
  return makeScreen<PendingTabViewController>(std::make_shared<BaseViewModel>(), type);
}

}  // namespace

std::shared_ptr<MainViewController> TabBarRouter::mainVC() {
  if (!mainVC_)
    mainVC_ = makeScreen<MainViewController>(std::make_shared<MainViewModel>(Defaults()));
  return mainVC_;
}

std::shared_ptr<ui::ViewController> TabBarRouter::historyVC() {
  if (!historyVC_) historyVC_ = makeTabScreen(ViewType::history);
  return historyVC_;
}

std::shared_ptr<ui::ViewController> TabBarRouter::findVC() {
  if (!findVC_) findVC_ = makeTabScreen(ViewType::find);
  return findVC_;
}

std::shared_ptr<ui::ViewController> TabBarRouter::settingsVC() {
  if (!settingsVC_) settingsVC_ = makeTabScreen(ViewType::settings);
  return settingsVC_;
}

std::shared_ptr<ui::ViewController> TabBarRouter::screen(ViewType type) {
  switch (type) {
    case ViewType::main:
      return mainVC();
    case ViewType::history:
      return historyVC();
    case ViewType::find:
      return findVC();
    case ViewType::settings:
      break;
  }
  return settingsVC();
}

}  // namespace sentrova
