#pragma once
// The tab bar's router: it holds the four tab screens, each made the first time it is read and
// kept for the router's life.

#include <memory>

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

  std::shared_ptr<MainViewController> mainVC();
  std::shared_ptr<HistoryViewController> historyVC();
  std::shared_ptr<FindViewController> findVC();
  std::shared_ptr<SettingsViewController> settingsVC();
  // The screen of a tab, by the accessors above.
  std::shared_ptr<platform::ui::ViewController> screen(TabBarViewModel::ViewType type);

 private:
  std::shared_ptr<MainViewController> mainVC_;
  std::shared_ptr<HistoryViewController> historyVC_;
  std::shared_ptr<FindViewController> findVC_;
  std::shared_ptr<SettingsViewController> settingsVC_;
};

}  // namespace sentrova
