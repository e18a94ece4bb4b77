#pragma once
// The how-to-use guide under a title bar with a back button; pushed from the main screen (and
// the history screen), new each time. The back button and the edge swipe pop it. Its first
// appearance after installation shows the back-button tip.

#include <memory>

#include "extensions/Lazy.h"
#include "models/BaseViewModel.h"
#include "screens/howtouse/HowToUseGuideView.h"
#include "views/BaseNavBarView.h"
#include "views/BaseViewController.h"

namespace sentrova {

class HowToUseViewController : public BaseViewController<BaseViewModel> {
 public:
  static constexpr double kLeftInset = 30;
  static constexpr double kRightInset = 20;

  using BaseViewController::BaseViewController;

  Lazy<BaseNavBarView> navBarView{[this] { return makeNavBar(); }};
  Lazy<HowToUseGuideView> contentView{[] { return BaseView::create<HowToUseGuideView>(); }};

  void setupAppearance() override;
  void setupLayout() override;
  void viewDidAppear(bool animated) override;

 private:
  std::shared_ptr<BaseNavBarView> makeNavBar();
};

}  // namespace sentrova
