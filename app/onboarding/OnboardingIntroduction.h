#pragma once
// What the two introduction flows share (pictures, or videos): four pages in a pager over a blue
// gradient, the continue button and the page dots at the bottom. The user moves on with the
// button or by swiping. The first page, when the flow opens, and each page the button brings are
// reported to analytics, each at most once per screen; continue on the last page ends the
// onboarding (stored flag, tab bar) and reports nothing. The close button and the activity
// indicator exist but never show.

#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "models/BaseViewModel.h"
#include "onboarding/OnboardingPaging.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "services/AnalyticsManager.h"
#include "views/BaseViewController.h"
#include "views/ContinueButtonBody.h"
#include "views/PageIndicatorBody.h"

namespace sentrova {

class OnboardingIntroduction : public BaseViewController<BaseViewModel>, public OnboardingPaging {
 public:
  static constexpr double kCloseSize = 38.08, kCloseRight = 8, kCloseBelowSafeTop = 4;
  static constexpr double kButtonSideInset = 30, kButtonAboveDots = 22;
  static constexpr double kDotsBottomTall = 55, kDotsBottomShort = 31;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::View> containerView;
  Lazy<PageIndicatorBody> pageIndicatorView{
      [this] { return makePageIndicator(static_cast<int>(viewControllers().size())); }};
  Lazy<ContinueButtonBody> continueButtonView{[this] { return makeContinueButton(); }};
  Lazy<platform::ui::Button> closeButton{
      [this](platform::ui::Button& button) { makeCloseButton(button); }};
  Lazy<platform::ui::ActivityIndicatorView> activityIndicator{[] {
    auto spinner = std::make_shared<platform::ui::ActivityIndicatorView>(
        platform::ui::ActivityIndicatorView::Style::large);
    spinner->color = platform::ui::Color::white();
    return spinner;
  }};
  // The page events reported by this screen.
  std::vector<AnalyticsManager::Event> sendedEvents;

  virtual void setupPageViewController();
  virtual void continueButtonTapped();
  // Reports the event of `currentIndex` unless this screen did before.
  virtual void sendPageEvent();
  // The close button's action: dismisses the screen, or opens the tab bar when it is the root.
  void closeButtonTapped();

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::lightContent;
  }

 protected:
  virtual std::shared_ptr<PageIndicatorBody> makePageIndicator(int pages) const = 0;
  virtual std::shared_ptr<ContinueButtonBody> makeContinueButton() const = 0;
  // The button's width and place along the bottom (30 in from each side by default).
  virtual void placeContinueButton(platform::ui::View& button, platform::ui::View& dots);

  void showCurrentPageInDots(int index) override { pageIndicatorView().setCurrentPage(index); }

 private:
  void makeCloseButton(platform::ui::Button& button);
};

// The texts of an introduction page, already in its view: the title above the description, both
// 25 in from the sides, the description's bottom `bottom` above the page's.
void placeIntroductionTexts(platform::ui::View& title, platform::ui::View& description,
                            double bottom);

}  // namespace sentrova
