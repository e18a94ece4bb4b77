#pragma once
// The application's root after the splash screen: one of the four tab screens above the tab bar.
// The alarm screen is built when the tab bar loads (which connects it to the alarm engine), each
// other screen the first time its tab is chosen; every screen is kept, and one chosen again comes
// back to the front as it was left. Changing the tab stops the find-my-phone listener and the
// alarm.

#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "screens/main/SettingsTabAnchoring.h"
#include "screens/tabbar/TabBarRouter.h"
#include "screens/tabbar/TabBarView.h"
#include "screens/tabbar/TabBarViewModel.h"
#include "views/BaseViewController.h"

namespace sentrova {

class TabBarViewController : public BaseViewController<TabBarViewModel, TabBarRouter>,
                             public SettingsTabAnchoring {
 public:
  // The bar's shadow.
  static constexpr float kShadowAlpha = 0.25f;
  static constexpr double kShadowBlur = 13.9;
  // The detection service's log names this source when a tab change stops the alarm.
  static constexpr const char* kStopSource = "tab bar changed";

  using BaseViewController::BaseViewController;

  // Holds the tab screens' views, the shown one on top.
  Lazy<platform::ui::View> containerView;
  Lazy<TabBarView> tabBarView{[this] { return BaseView::create<TabBarView>(viewType); }};
  TabBarViewModel::ViewType viewType = TabBarViewModel::ViewType::main;

  void loadView() override;
  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::darkContent;
  }
  // Only the shown tab's screen hears that the tab bar appears or disappears: the others wait in
  // the container, covered, and are not on screen when a screen pushed over the tab bar closes.
  std::vector<platform::ui::ViewController*> childrenForAppearance() const override;

  // The bar's `tapped`: shows the tab's screen unless it is shown already.
  void selectTab(TabBarViewModel::ViewType type);

  platform::ui::View& settingsItemView() override { return tabBarView->settingsView(); }

 private:
  // Runs after every layout pass of the screen's view.
  void viewDidLayoutSubviews();
};

}  // namespace sentrova
