/*
 * Builds the splash screen, waits for the translations and the experiment configuration, then
 * picks the next screen; it also defines BaseRouter's two onboarding methods. viewDidAppear starts
 * a one-second timer that sets loadingImitated and runs the first checkLoading. The two
 * loaded-flag subscriptions from setupBindings call checkLoading only once that flag is set.
 * checkLoading sets leaving_ when both flags hold, fills the bar and schedules openNextScreen.
 * openNextScreen reads the onboarding flag from the model's defaults and asks the router for the
 * tab bar or the onboarding.
 */
#include "screens/splash/SplashViewController.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "onboarding/OnboardingStandartViewController.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalizedStringTable.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/GradientLayer.h"
#include "services/ExperimentService.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;
using platform::foundation::DispatchQueue;

namespace {
// A safe area that starts lower than this marks a device with a notch.
constexpr double kPlainStatusBarHeight = 20;
constexpr double kCaptionFontSize = 27;

// Spells a flag for the log line in checkLoading.
const char* text(bool flag) { return flag ? "true" : "false"; }
}  // namespace

void SplashViewController::styleImageView(ui::ImageView& imageView) {
  imageView.setImage(Asset::splashAlarmImage().load());
  imageView.setContentMode(ui::ContentMode::scaleAspectFit);
  imageView.setClipsToBounds(true);
}

void SplashViewController::styleLabel(ui::Label& label) {
  // The translations are not there yet: the application's own text.
  label.setText(platform::foundation::LocalizedStringTable::main().localizedString("loading"));
  label.setFont(UIFont::font(UIFont::Onest::black, kCaptionFontSize));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
}

void SplashViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setGradientBackground("3EA2FF", "0057FF");
}

void SplashViewController::setupAppearance() { clearAppearance(*this); }

void SplashViewController::setupLayout() {
  auto& picture = imageView();
  auto& bar = progressView();
  auto& caption = label();
  view().addSubview(picture);
  view().addSubview(bar);
  view().addSubview(caption);
  // The picture's top sits a fifth of the screen height down; on a screen 844 high that is 168.8
  // points.
  const double pictureTop = ui::DeviceProfile::current().screenSize.height / 5;
  picture.makeConstraints([&](ui::ConstraintMaker& make) {
    make.size().equalTo(kPictureSize);
    make.centerX().equalToSuperview();
    make.top().equalToSuperview().offset(pictureTop);
  });
  // The comparison is strict. A safe area starting at 47 gives a bar bottom 90 points above the
  // screen's bottom, while a start at exactly 20 counts as plain and gives 50.
  const double barBottom = firstWindowSafeAreaTop("SplashViewController") > kPlainStatusBarHeight
                               ? kBarBottomNotched
                               : kBarBottomPlain;
  bar.makeConstraints([&](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    make.width().equalTo(kBarWidth);
    // The negative offset raises the bar's bottom edge above the superview's bottom.
    make.bottom().equalToSuperview().offset(-barBottom);
  });
  caption.makeConstraints([&](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    // The caption is tied to the bar's top rather than to the screen, so it moves with the bar.
    make.bottom().equalTo(bar.topAnchor()).offset(-kCaptionAboveBar);
  });
}

void SplashViewController::setupBindings() {
  // One handler serves both flags. A true value that arrives before loadingImitated is set is
  // ignored here; the timer in viewDidAppear then checks both flags itself, so that value is not
  // lost.
  auto onTrue = weakly(*this, [](SplashViewController& self, const bool& loaded) {
    if (loaded && self.loadingImitated) self.checkLoading();
  });
  // The translations' flag replays its value to a new subscriber; the configuration's does not.
  LocalizationManager::shared().isLoadedPublisher().sink(onTrue).store(viewModel->cancellables);
  // Both subscriptions are stored in the model's cancellables.
  ExperimentService::shared().isLoaded.sink(onTrue).store(viewModel->cancellables);
}

void SplashViewController::setGradientBackground(const char* light, const char* deep) {
  auto gradient = ui::GradientLayer::make();
  // The colours are listed bottom-first because the gradient runs from start point (0.5, 1), the
  // bottom centre in unit coordinates, to end point (0.5, 0), the top.
  gradient->setColors({colorFromHex(deep), colorFromHex(light)});
  gradient->setStartPoint({0.5, 1});
  gradient->setEndPoint({0.5, 0});
  // The frame is copied once from the current bounds and is not tied to later size changes.
  gradient->setFrame(view().bounds());
  // Index 0 places the gradient beneath every subview's layer.
  view().layer().insertSublayer(gradient, 0);
}

void SplashViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // After kFirstCheckDelay (1 s) the bar moves to 0.3 and the first check runs. From then on, each
  // flag turning true can also trigger a check.
  DispatchQueue::main().asyncAfter(kFirstCheckDelay, weakly(*this, [](SplashViewController& self) {
                                     self.progressView().setProgress(kFirstProgress);
                                     self.loadingImitated = true;
                                     self.checkLoading();
                                   }));
}

void SplashViewController::checkLoading() {
  // Once leaving, every later check stops here, so flags turning true again cannot schedule the
  // next screen twice.
  if (leaving_) return;
  const bool texts = LocalizationManager::shared().isLoaded();
  const bool configuration = ExperimentService::shared().isLoaded.wrappedValue();
  platform::foundation::log(std::string("Splash: LocalizationManager.isLoaded ") + text(texts) +
                            ", ExperimentService.isLoaded " + text(configuration));
  // If either flag is still false, the screen waits for the next change.
  if (!texts || !configuration) return;
  // leaving_ is set before the delay is scheduled, so checks arriving in the half second before
  // openNextScreen are already turned away.
  leaving_ = true;
  progressView().setProgress(1.0);
  DispatchQueue::main().asyncAfter(
      kLeaveDelay, weakly(*this, [](SplashViewController& self) { self.openNextScreen(); }));
}

void SplashViewController::openNextScreen() {
  // An absent value counts as false, so a launch with no stored flag goes to the onboarding.
  if (viewModel->defaults.get<bool>(Defaults::Key::onboardingWasShowen).value_or(false))
    router->openTabBar();
  else
    router->openOnboarding();
}

// The onboarding variant comes from the experiment configuration that the splash waited for.
void BaseRouter::openOnboarding() { openOnboarding(ExperimentService::shared().onboardingType()); }

void BaseRouter::openOnboarding(OnboardingType type) {
  // The four questionnaire variants share one screen class and differ only in the view type handed
  // to its model.
  auto questions = [](OnboardingViewModel::ViewType flow) -> std::shared_ptr<ui::ViewController> {
    return makeScreen<OnboardingViewController>(std::make_shared<OnboardingViewModel>(flow));
  };
  std::shared_ptr<ui::ViewController> screen;
  switch (type) {
    case OnboardingType::standart:
      screen = makeScreen<OnboardingStandartViewController>(std::make_shared<BaseViewModel>());
      break;
    case OnboardingType::nineScreensDark:
      screen = questions(OnboardingViewModel::ViewType::twoTwo);
      break;
    case OnboardingType::thirteenScreensDark:
      screen = questions(OnboardingViewModel::ViewType::twoOne);
      break;
    case OnboardingType::nineScreensBlue:
      screen = questions(OnboardingViewModel::ViewType::oneOne);
      break;
    case OnboardingType::thirteenScreensBlue:
      screen = questions(OnboardingViewModel::ViewType::oneTwo);
      break;
    case OnboardingType::standartAnimated:
      screen =
          makeScreen<OnboardingStandartAnimatedViewController>(std::make_shared<BaseViewModel>());
      break;
  }
  // This reference cast throws std::bad_cast for a screen that isn't Presentable.
  dynamic_cast<Presentable&>(*screen).setPresentationStyle(BasePresentationStyle::root(true));
  setRoot(screen, true);
}

}  // namespace sentrova
