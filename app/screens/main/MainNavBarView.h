#pragma once
// The main screen's title bar: the product's two-line title at its bottom-left corner, the first
// line in black capitals, the second in the accent colour. It owns the settings tip, which
// points at the tab bar's settings item, outside the bar.

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/Label.h"
#include "platform/ui/TooltipView.h"
#include "views/BaseView.h"

namespace sentrova {

class MainNavBarView : public BaseView, public platform::ui::TooltipViewDelegate {
 public:
  // The bar is as tall as the first window's safe-area top plus this.
  static constexpr double kHeightBelowSafeAreaTop = 90;

  MainNavBarView() = default;

  Lazy<platform::ui::Label> titleLabel{[](platform::ui::Label& label) { configureTitle(label); }};
  std::function<void()> settingsButtonTapped;
  std::function<void()> settingsButtonTappedByTip;
  std::shared_ptr<platform::ui::TooltipView> tipView;

  void setupLayout() override;
  // Shows the settings tip once in the bar's life, pointing at `view`, in the view three levels
  // above the bar (the tab bar's own view).
  virtual void showSettingsTip(platform::ui::View& view);
  void settingsButtonTappedSelector();

  void tooltipViewDidTap(platform::ui::TooltipView& tooltip) override;
  void tooltipViewDidDismiss(platform::ui::TooltipView& tooltip) override;

 private:
  static void configureTitle(platform::ui::Label& label);
};

}  // namespace sentrova
