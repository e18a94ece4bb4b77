#pragma once
// The container of the four question flows: one page at a time in a pager that only the continue
// button moves (swiping is off), the page dots and the continue button. Continue on a page that
// is not yet valid shakes the button; on the last page the flow's final page becomes the
// window's root. Leaving the second page asks the store for a review when the remote
// configuration allows it. The blue flows read "LET’S GO!" on the first page and "NEXT" with the
// arrow from the first accepted press on; the dark flows read the translated continue text with
// each word capitalised and never show the arrow.

#include <memory>
#include <vector>

#include "assets/Asset.h"
#include "extensions/Lazy.h"
#include "onboarding/OnboardingPaging.h"
#include "onboarding/OnboardingRouter.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/ui/ImageView.h"
#include "views/BaseViewController.h"
#include "views/ContionueButton.h"
#include "views/PaywallPageIndicatorView.h"

namespace sentrova {

class OnboardingViewController : public BaseViewController<OnboardingViewModel, OnboardingRouter>,
                                 public OnboardingPaging {
 public:
  static constexpr double kButtonSideInset = 30, kButtonAboveDots = 22;
  static constexpr double kDotsBottomTall = 55, kDotsBottomShort = 31;
  static constexpr const char* kFirstTitle = "LET\u2019S GO!";
  static constexpr const char* kNextTitle = "NEXT";

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::ImageView> secondBackImageView{[](platform::ui::ImageView& image) {
    image.setContentMode(platform::ui::ContentMode::scaleAspectFill);
    image.setClipsToBounds(true);
    image.setImage(Asset::asset2BackImage().load());
  }};
  Lazy<platform::ui::View> containerView;
  Lazy<PaywallPageIndicatorView> pageIndicatorView{[this] {
    return BaseView::create<PaywallPageIndicatorView>(static_cast<int>(viewControllers().size()));
  }};
  Lazy<ContionueButton> continueButtonView{[this] {
    return BaseView::create<ContionueButton>(viewModel->isBlue() ? ContionueButton::Style::main
                                                                 : ContionueButton::Style::dark);
  }};
  virtual void setupPageViewController();
  virtual void continueButtonTapped();
  // Moves on from the page at `index`: the review request after the second page, the final page
  // after the last, else the next page.
  virtual void showNextPage(int index);

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::lightContent;
  }

 protected:
  // The pages of this container's flow.
  Pages makePages() const override;
  void showCurrentPageInDots(int index) override { pageIndicatorView().setCurrentPage(index); }
};

}  // namespace sentrova
