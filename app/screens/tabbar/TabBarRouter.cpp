/*
 * Maps each tab to its lazily made screen, so a tab's screen is built the first time it is picked
 * and the same screen is returned after that.
 */
#include "screens/tabbar/TabBarRouter.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

std::shared_ptr<ui::ViewController> TabBarRouter::screen(ViewType type) {
  switch (type) {
    case ViewType::main:
      return mainVC.ptr();
    case ViewType::history:
      return historyVC.ptr();
    case ViewType::find:
      return findVC.ptr();
    case ViewType::settings:
      break;
  }
  return settingsVC.ptr();
}

}  // namespace sentrova
