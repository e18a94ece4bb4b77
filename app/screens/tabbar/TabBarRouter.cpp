#include "screens/tabbar/TabBarRouter.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

std::shared_ptr<MainViewController> TabBarRouter::mainVC() {
  if (!mainVC_)
    mainVC_ = makeScreen<MainViewController>(std::make_shared<MainViewModel>(Defaults()));
  return mainVC_;
}

std::shared_ptr<HistoryViewController> TabBarRouter::historyVC() {
  if (!historyVC_)
    historyVC_ = makeScreen<HistoryViewController>(std::make_shared<HistoryViewModel>(Defaults()));
  return historyVC_;
}

std::shared_ptr<FindViewController> TabBarRouter::findVC() {
  if (!findVC_)
    findVC_ = makeScreen<FindViewController>(std::make_shared<FindViewModel>(Defaults()));
  return findVC_;
}

std::shared_ptr<SettingsViewController> TabBarRouter::settingsVC() {
  if (!settingsVC_)
    settingsVC_ =
        makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>(Defaults()));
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
