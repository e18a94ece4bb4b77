/*
 * Runs a question flow container. Its pages come from makeQuestionFlowPages for the model's flow
 * type, and setupPager places them in the container view. Backgrounds differ by flow: a blue
 * gradient, or the second back image pinned to all edges. currentIndex is the shared state:
 * continueButtonTapped checks the page at that index, and showNextPage increments it before
 * showCurrentPage. On the last page the index stays put while a final screen replaces the root.
 */
#include "onboarding/OnboardingViewController.h"

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "extensions/PageViewControllerExtensions.h"
#include "extensions/ViewExtensions.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingLayout.h"
#include "onboarding/OnboardingPages.h"
#include "onboarding/OnboardingQuestionSets.h"
#include "onboarding/Validatable.h"
#include "platform/gfx/Text.h"
#include "platform/outside/StoreReviewController.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/ExperimentService.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

OnboardingPaging::Pages OnboardingViewController::makePages() const {
  return makeQuestionFlowPages(viewModel->viewType);
}

void OnboardingViewController::setupAppearance() { whiteAppearance(*this); }

void OnboardingViewController::setupLayout() {
  if (viewModel->isBlue()) {
    addGradientBackground(view(), colorFromHex("0057FF"), colorFromHex("3EA2FF"));
  } else {
    view().addSubview(secondBackImageView());
    secondBackImageView().makeConstraints(
        [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  }
  // The three lazy views are fetched once and added in this order, so the dots and the button are
  // drawn above the pager's container.
  auto& container = containerView();
  auto& dots = pageIndicatorView();
  auto& button = continueButtonView();
  view().addSubview(container);
  view().addSubview(dots);
  view().addSubview(button);
  container.makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  // The dots sit 55 points above the bottom on a tall-top device and 31 otherwise. The button's
  // bottom is 22 above the dots' top, so it moves with them.
  const double dotsBottom = hasTallTop(className().c_str()) ? kDotsBottomTall : kDotsBottomShort;
  dots.makeConstraints([&](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    make.bottom().equalToSuperview().inset(dotsBottom);
  });
  button.makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kButtonSideInset);
    make.bottom().equalTo(dots.topAnchor()).offset(-kButtonAboveDots);
  });
}

void OnboardingViewController::setupBindings() {
  continueButtonView().tapped =
      weakly(*this, [](OnboardingViewController& self) { self.continueButtonTapped(); });
}

void OnboardingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Runs before the scroll view lookup below, which dereferences pageViewController.
  setupPageViewController();
  auto& button = continueButtonView();
  button.titleLabel->setText(
      viewModel->isBlue()
          ? std::string(kFirstTitle)
          : platform::gfx::capitalized(LocalizationManager::shared().localized("btn_continue")));
  button.nextImageView->setHidden(true);
  // Swiping is turned off, so only continueButtonTapped changes the page and the validity check
  // cannot be bypassed by a swipe.
  if (auto* scroll = scrollView(*pageViewController)) scroll->setScrollEnabled(false);
}

void OnboardingViewController::setupPageViewController() { setupPager(*this, containerView()); }

void OnboardingViewController::continueButtonTapped() {
  const auto& pages = viewControllers();
  // An out-of-range index skips the check and goes straight to showNextPage. A page that is not
  // Validatable is always let through.
  if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < pages.size()) {
    auto* page = dynamic_cast<Validatable*>(pages[static_cast<std::size_t>(currentIndex)].get());
    if (page && !page->isValid) {
      shake(continueButtonView(), true);
      return;
    }
  }
  showNextPage(currentIndex);
}

void OnboardingViewController::showNextPage(int index) {
  // index 1 means the second page is being left. The review request is made each time that happens
  // while showRate allows it.
  if (index == 1 && ExperimentService::shared().showRate())
    platform::outside::StoreReviewController::requestReview();
  // Example with four pages: from index 3, 3 + 1 >= 4, so the final screen is shown instead of a
  // fifth page.
  if (index + 1 >= static_cast<int>(viewControllers().size())) {
    std::shared_ptr<ui::ViewController> finalPage;
    if (viewModel->isBlue())
      finalPage =
          makeScreen<OnbordingTypeOneFinalViewController>(std::make_shared<BaseViewModel>());
    else
      finalPage =
          makeScreen<OnbordingTypeTwoFinalViewController>(std::make_shared<BaseViewModel>());
    // A cast to a reference throws std::bad_cast if the final screen is not Presentable.
    dynamic_cast<Presentable&>(*finalPage).setPresentationStyle(BasePresentationStyle::root(true));
    BaseRouter::setRoot(finalPage, true);
    return;
  }
  ++currentIndex;
  // Only the blue flows switch to the NEXT title and reveal the arrow. The dark flows keep the
  // text set in viewDidLoad.
  if (viewModel->isBlue()) {
    continueButtonView().titleLabel->setText(kNextTitle);
    continueButtonView().nextImageView->setHidden(false);
  }
  showCurrentPage();
}

}  // namespace sentrova
