#include "views/BaseViewController.h"

#include "platform/ui/NavigationController.h"

namespace sentrova {

KeyboardTracker& PresentableViewController::keyboardTracker() {
  if (!keyboardTracker_) keyboardTracker_ = std::make_unique<KeyboardTracker>();
  return *keyboardTracker_;
}

void PresentableViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  addObservers();
  setupAppearance();
  setupLayout();
  setupBindings();
  if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

}  // namespace sentrova
