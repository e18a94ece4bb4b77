/*
 * Runs a screen's set-up hooks once its view has loaded.
 */
#include "views/BaseViewController.h"

#include "platform/ui/NavigationController.h"

namespace sentrova {

void PresentableViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  addObservers();
  setupAppearance();
  setupLayout();
  setupBindings();
  // With no navigation controller nothing is hidden; false means no animation.
  if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

}  // namespace sentrova
