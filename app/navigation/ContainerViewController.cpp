#include "navigation/ContainerViewController.h"

#include "extensions/ViewControllerExtensions.h"

namespace sentrova {

namespace ui = platform::ui;

ContainerViewController::ContainerViewController(
    std::shared_ptr<ui::ViewController> rootViewController,
    std::shared_ptr<ui::NavigationController> nc)
    : nc(std::move(nc)), rootViewController(std::move(rootViewController)) {}

void ContainerViewController::viewDidLoad() {
  embedChild(*this, nc, view());
  nc->setNavigationBarHidden(true, false);
}

ui::ViewController* ContainerViewController::childForStatusBarStyle() const {
  return nc ? nc->visibleViewController() : nullptr;
}

}  // namespace sentrova
