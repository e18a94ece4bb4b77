#pragma once
// The splash screen's progress bar: a white-bordered rounded track, 21 high, whose white fill
// grows from the left. The fill starts 20 wide.

#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/LayoutConstraint.h"
#include "views/BaseView.h"

namespace sentrova {

class SplashProgressView : public BaseView {
 public:
  static constexpr double kHeight = 21;
  static constexpr double kInitialFillWidth = 20;
  static constexpr double kAnimationDuration = 0.3;

  // The fill.
  Lazy<platform::ui::View> progressView{
      [](platform::ui::View& fill) { fill.setBackgroundColor(platform::ui::Color::white()); }};
  // Sets the fill's width; absent until the layout made it.
  std::shared_ptr<platform::ui::LayoutConstraint> progressViewWidthConstraint;

  void setupAppearance() override;
  void setupLayout() override;
  // The fill becomes min(progress, 1) of the bar's width, growing there over 0.3 s from where it
  // is now.
  virtual void setProgress(double progress);
};

}  // namespace sentrova
