#pragma once
// The tab bar's router: it holds the four tab screens, each made the first time it is read and
// kept for the router's life.

#include <memory>

#include "navigation/BaseRouter.h"
#include "screens/main/MainViewController.h"
#include "screens/tabbar/TabBarViewModel.h"

namespace sentrova {

class TabBarRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;

  std::shared_ptr<MainViewController> mainVC();
  std::shared_ptr<platform::ui::ViewController> historyVC();
  std::shared_ptr<platform::ui::ViewController> findVC();
  std::shared_ptr<platform::ui::ViewController> settingsVC();
  // The screen of a tab, by the accessors above.
  std::shared_ptr<platform::ui::ViewController> screen(TabBarViewModel::ViewType type);

 private:
  std::shared_ptr<MainViewController> mainVC_;
  std::shared_ptr<platform::ui::ViewController> historyVC_, findVC_, settingsVC_;
};

}  // namespace sentrova
