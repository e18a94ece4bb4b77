#pragma once
// The first screen of every launch: the splash picture, a "loading" caption and a progress bar
// on a blue gradient, shown while the translations and the remote onboarding configuration load.
// One second after it appears the bar moves to 0.3 and the screen starts checking the two loading
// flags, once then and again whenever either turns true. When both are true the bar fills and,
// half a second later, the screen leaves: to the tab bar when the onboarding was shown before,
// to the onboarding otherwise. It leaves once; checks after that do nothing. It has no time-out
// of its own: both loads always end.

#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/splash/SplashProgressView.h"
#include "screens/splash/SplashRouter.h"
#include "screens/splash/SplashViewModel.h"
#include "views/BaseViewController.h"

namespace sentrova {

class SplashViewController : public BaseViewController<SplashViewModel, SplashRouter> {
 public:
  static constexpr double kPictureSize = 356;
  static constexpr double kBarWidth = 290;
  // The bar's bottom above the screen's bottom, on a device with a notch and without one.
  static constexpr double kBarBottomNotched = 90;
  static constexpr double kBarBottomPlain = 50;
  static constexpr double kCaptionAboveBar = 10;
  static constexpr double kFirstCheckDelay = 1.0;
  static constexpr double kFirstProgress = 0.3;
  static constexpr double kLeaveDelay = 0.5;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::ImageView> imageView{styleImageView};
  Lazy<platform::ui::Label> label{styleLabel};
  Lazy<SplashProgressView> progressView{[] { return BaseView::create<SplashProgressView>(); }};
  // Set one second after the screen appeared; until then the flags' changes are ignored.
  bool loadingImitated = false;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::lightContent;
  }

  // A gradient layer behind every subview, `deep` at the bottom and `light` at the top.
  virtual void setGradientBackground(const char* light, const char* deep);
  // Logs both flags; when both are true, fills the bar and leaves half a second later.
  virtual void checkLoading();
  // The tab bar when "onboardingWasShowen" is true, the onboarding otherwise.
  virtual void openNextScreen();

  // Whether the screen has decided to leave.
  bool isLeaving() const { return leaving_; }

 private:
  static void styleImageView(platform::ui::ImageView& imageView);
  static void styleLabel(platform::ui::Label& label);
  bool leaving_ = false;
};

}  // namespace sentrova
