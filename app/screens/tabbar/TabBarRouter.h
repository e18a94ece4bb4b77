#pragma once
// The tab bar's router: it holds the four tab screens, each made the first time it is read and
// kept for the router's life.

#include <memory>

#include "extensions/Lazy.h"
#include "navigation/BaseRouter.h"
#include "screens/find/FindViewController.h"
#include "screens/history/HistoryViewController.h"
#include "screens/main/MainViewController.h"
#include "screens/settings/SettingsViewController.h"
#include "screens/tabbar/TabBarViewModel.h"

namespace sentrova {

class TabBarRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;

  Lazy<MainViewController> mainVC{
      [] { return makeScreen<MainViewController>(std::make_shared<MainViewModel>(Defaults())); }};
  Lazy<HistoryViewController> historyVC{[] {
    return makeScreen<HistoryViewController>(std::make_shared<HistoryViewModel>(Defaults()));
  }};
  Lazy<FindViewController> findVC{
      [] { return makeScreen<FindViewController>(std::make_shared<FindViewModel>(Defaults())); }};
  Lazy<SettingsViewController> settingsVC{[] {
    return makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>(Defaults()));
  }};
  // The screen of a tab, from the members above.
  std::shared_ptr<platform::ui::ViewController> screen(TabBarViewModel::ViewType type);
};

}  // namespace sentrova
