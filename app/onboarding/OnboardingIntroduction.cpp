/*
 * Builds the shared introduction screen: a gradient and a pager, lazily made controls laid out
 * along the bottom, and the page flow. viewDidLoad sets up the background, the pager and the first
 * page event; the button advances currentIndex, reports the new page and shows it, and on the last
 * page ends the onboarding instead. Subclasses supply the dots and the button, and may change the
 * button's placement.
 */
#include "onboarding/OnboardingIntroduction.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingFinish.h"
#include "onboarding/OnboardingLayout.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/ExperimentService.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
constexpr double kTextInset = 25, kTitleAboveDescription = 14;
}  // namespace

void OnboardingIntroduction::makeCloseButton(ui::Button& button) {
  button.setImage(Asset::closeIcon().load());
  button.setAlpha(ExperimentService::shared().xTransparency());
  button.addTarget(*this, &OnboardingIntroduction::closeButtonTapped,
                   ui::ControlEvent::touchUpInside);
  button.setHidden(true);
}

void OnboardingIntroduction::viewDidLoad() {
  BaseViewController::viewDidLoad();
  addGradientBackground(view(), colorFromHex("0057FF"), colorFromHex("3EA2FF"));
  setupPageViewController();
  sendPageEvent();
}

void OnboardingIntroduction::setupAppearance() { whiteAppearance(*this); }

void OnboardingIntroduction::setupLayout() {
  auto& container = containerView();
  auto& dots = pageIndicatorView();
  auto& close = closeButton();
  auto& spinner = activityIndicator();
  auto& button = continueButtonView();
  // Every control is added before any constraint, since each is pinned to the screen's view or to
  // a sibling.
  for (ui::View* v : {&container, static_cast<ui::View*>(&dots), static_cast<ui::View*>(&close),
                      static_cast<ui::View*>(&spinner), static_cast<ui::View*>(&button)})
    view().addSubview(*v);
  // The safe-area top is read once here; the close button sits 4 points below it.
  const double safeTop = firstWindowSafeAreaTop(className());
  close.makeConstraints([&](ui::ConstraintMaker& make) {
    make.size().equalTo(kCloseSize);
    make.right().equalToSuperview().inset(kCloseRight);
    make.top().equalToSuperview().offset(safeTop + kCloseBelowSafeTop);
  });
  container.makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  // Dots sit 55 points up on devices with a tall top, 31 otherwise.
  const double dotsBottom = hasTallTop(className().c_str()) ? kDotsBottomTall : kDotsBottomShort;
  dots.makeConstraints([&](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    make.bottom().equalToSuperview().inset(dotsBottom);
  });
  spinner.makeConstraints([](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
  placeContinueButton(button, dots);
}

void OnboardingIntroduction::placeContinueButton(ui::View& button, ui::View& dots) {
  button.makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kButtonSideInset);
    // Negative offset: the button's bottom ends 22 points above the dots' top.
    make.bottom().equalTo(dots.topAnchor()).offset(-kButtonAboveDots);
  });
}

void OnboardingIntroduction::setupBindings() {
  // The handler calls continueButtonTapped through weakly, which takes this screen and passes it
  // back.
  continueButtonView().tapped =
      weakly(*this, [](OnboardingIntroduction& self) { self.continueButtonTapped(); });
}

void OnboardingIntroduction::setupPageViewController() { setupPager(*this, containerView()); }

void OnboardingIntroduction::sendPageEvent() {
  using Event = AnalyticsManager::Event;
  static constexpr Event kEvents[] = {Event::onboarding1, Event::onboarding2, Event::onboarding3,
                                      Event::onboarding4};
  // Only indices 0 to 3 have an event; any other page reports nothing.
  if (currentIndex < 0 || currentIndex >= 4) return;
  const Event event = kEvents[currentIndex];
  // A linear scan: at most four events are ever stored.
  for (Event sent : sendedEvents)
    if (sent == event) return;
  sendedEvents.push_back(event);
  AnalyticsManager::log(event);
}

void OnboardingIntroduction::continueButtonTapped() {
  // With four pages, a tap on index 3 finishes; a tap on 0 to 2 moves one page on.
  if (currentIndex + 1 == static_cast<int>(viewControllers().size())) {
    finishOnboarding();
    return;
  }
  ++currentIndex;
  // The new page is reported before it is shown.
  sendPageEvent();
  showCurrentPage();
}

void OnboardingIntroduction::closeButtonTapped() {
  if (presentationStyle().is<BasePresentationStyle::Root>())
    BaseRouter::openTabBar();
  else
    dismiss(true);
}

void placeIntroductionTexts(ui::View& title, ui::View& description, double bottom) {
  description.makeConstraints([&](ui::ConstraintMaker& make) {
    // The description is fixed first; the title hangs 14 points above its top.
    make.left().right().equalToSuperview().inset(kTextInset);
    make.bottom().equalToSuperview().inset(bottom);
  });
  title.makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kTextInset);
    make.bottom().equalTo(description.topAnchor()).offset(-kTitleAboveDescription);
  });
}

}  // namespace sentrova
