#pragma once
// The title bar of the secondary screens: a back button at the top left and a large left-aligned
// title below the status bar. The back button asks the screen's router (held weakly) to go back.
// Once per installation the bar can show a tip under the back button.
//
//   auto bar = BaseView::create<BaseNavBarView>(uppercased(localized("how_to_use")), false);
//   bar->navigator = router;

#include <memory>
#include <string>

#include "extensions/Lazy.h"
#include "navigation/Navigatable.h"
#include "platform/foundation/WeakRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/TooltipView.h"
#include "views/BaseView.h"
#include "views/BubbleButton.h"
#include "views/LazyButton.h"

namespace sentrova {

class BaseNavBarView : public BaseView {
 public:
  BaseNavBarView(std::string text, bool hideBackButton)
      : hideBackButton(hideBackButton), text(std::move(text)) {}

  LazyButton backButton{[this](BubbleButton& button) { configureBackButton(button); }};
  Lazy<platform::ui::Label> titleLabel{
      [this](platform::ui::Label& label) { configureTitle(label); }};
  platform::foundation::WeakRef<Navigatable> navigator;
  // The back tip once shown; kept for the bar's life.
  std::shared_ptr<platform::ui::TooltipView> tipView;
  bool hideBackButton;
  std::string text;

  // The back button's action: the navigator goes back, when it is still there.
  void backButtonTappedSelector(platform::ui::Control& sender);
  // Shows the back tip unless it was ever shown on this installation.
  void showBackTipIfNeeded();

  // Stops the program when the application has no window (the bar's height needs its safe area).
  void setupLayout() override;

  static constexpr double kHeightBelowSafeArea = 63, kBackSize = 44, kBackLeft = 8,
                          kBackBelowSafeArea = 4, kTitleLeftWithoutBack = 17, kTitleAfterBack = 1;

 private:
  void configureBackButton(BubbleButton& button);
  void configureTitle(platform::ui::Label& label) const;
};

}  // namespace sentrova
