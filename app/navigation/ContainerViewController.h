#pragma once
// The window's root after the splash screen: it embeds a navigation controller whose root is the
// wrapped screen, hides its bar and lets the visible screen choose the status-bar style.

#include <memory>

#include "navigation/BasePresentationStyle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

class ContainerViewController : public platform::ui::ViewController {
 public:
  ContainerViewController(std::shared_ptr<platform::ui::ViewController> rootViewController,
                          std::shared_ptr<platform::ui::NavigationController> nc);

  // The navigation controller whose root is the wrapped screen.
  std::shared_ptr<platform::ui::NavigationController> nc;
  // The wrapped screen itself (a `Presentable` screen).
  std::shared_ptr<platform::ui::ViewController> rootViewController;

  void viewDidLoad() override;
  platform::ui::ViewController* childForStatusBarStyle() const override;
};

// The screen on top of everything shown in the key window: down through presented screens,
// navigation stacks and root containers; null without a key window.
platform::ui::ViewController* topViewController();

// An empty type that nothing uses.
class ContainerViewComposer {};

}  // namespace sentrova
