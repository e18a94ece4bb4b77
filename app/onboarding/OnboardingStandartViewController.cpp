/*
 * Builds the pages of the picture introduction and the view that shows each one. makePages walks
 * the entries of kPages in order. For each entry it translates the title and description through
 * LocalizationManager, loads the tall or plain picture depending on hasTallTop for this class, and
 * wraps the results in a view model. That view model goes to one embed content controller per
 * page. Each content controller builds its picture and two labels lazily from its model and lays
 * the texts over a full-page picture. The page dots and continue button made here are for the base
 * introduction to place.
 */
#include "onboarding/OnboardingStandartViewController.h"

#include "assets/Asset.h"
#include "extensions/Fonts.h"
#include "onboarding/OnboardingLayout.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"
#include "views/ContionueButton.h"
#include "views/PaywallPageIndicatorView.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {

// Localization keys for one page's title and description, and two picture getters: tall is used
// where hasTallTop reports true for the class, plain otherwise.
struct PageText {
  const char* title;
  const char* description;
  const ImageResource& (*tall)();
  const ImageResource& (*plain)();
};

// Array order is display order: makePages numbers the pages 0, 1, 2, 3 in this sequence.
constexpr PageText kPages[] = {
    {"charge", "charge_desc", Asset::paywallChargeLongImage, Asset::paywallChargeImage},
    {"pocket_title", "pocket_desc", Asset::paywallPocketLongImage, Asset::paywallPocketImage},
    {"motion_sensor_title", "motion_sensor_desc", Asset::paywallMotionLongImage,
     Asset::paywallMotionImage},
    {"alert_title", "alert_desc", Asset::pawallAlertLongImage, Asset::pawallAlertImage},
};

}  // namespace

void OnboardingStandartEmbedContentViewController::makeImage(ui::ImageView& view) const {
  view.setContentMode(ui::ContentMode::scaleAspectFill);
  view.setImage(viewModel->model.image);
  // Aspect fill overflows the frame on one axis; clipping keeps the picture inside the page.
  view.setClipsToBounds(true);
}

void OnboardingStandartEmbedContentViewController::makeTitle(ui::Label& label) const {
  label.setText(viewModel->model.title);
  label.setFont(UIFont::font(UIFont::Onest::black, 36));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
  // Zero lines lets the title wrap to as many lines as its text needs.
  label.setNumberOfLines(0);
}

void OnboardingStandartEmbedContentViewController::makeDescription(ui::Label& label) const {
  label.setText(viewModel->model.descriptions);
  label.setFont(UIFont::font(UIFont::Onest::regular, 13));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
  label.setNumberOfLines(0);
}

void OnboardingStandartEmbedContentViewController::setupAppearance() { clearAppearance(*this); }

void OnboardingStandartEmbedContentViewController::setupLayout() {
  view().addSubview(imageView.ptr());
  view().addSubview(titleLabel.ptr());
  view().addSubview(descriptionLabel.ptr());
  // The description's bottom sits 173 points up on a tall-top device and 149 otherwise.
  placeIntroductionTexts(
      titleLabel(), descriptionLabel(),
      hasTallTop(className().c_str()) ? kDescriptionBottomTall : kDescriptionBottomShort);
  // The picture fills the whole page; it was added first, so the labels added after it are drawn
  // on top of it.
  imageView->makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

std::shared_ptr<PageIndicatorBody> OnboardingStandartViewController::makePageIndicator(
    int pages) const {
  return BaseView::create<PaywallPageIndicatorView>(pages);
}

std::shared_ptr<ContinueButtonBody> OnboardingStandartViewController::makeContinueButton() const {
  return BaseView::create<ContionueButton>(ContionueButton::Style::main);
}

std::vector<std::shared_ptr<ui::ViewController>> OnboardingStandartViewController::makePages()
    const {
  std::vector<std::shared_ptr<ui::ViewController>> pages;
  const auto& texts = LocalizationManager::shared();
  int index = 0;
  for (const PageText& page : kPages) {
    const bool tall = hasTallTop(className().c_str());
    // index++ numbers the pages from 0. The picture getter is picked first and then called, and
    // load() gives the image pointer stored in the model.
    OnboardingStandartEmbedViewModel::Model model{index++, texts.localized(page.title),
                                                  texts.localized(page.description),
                                                  (tall ? page.tall : page.plain)().load()};
    pages.push_back(makeScreen<OnboardingStandartEmbedContentViewController>(
        std::make_shared<OnboardingStandartEmbedViewModel>(std::move(model))));
  }
  return pages;
}

}  // namespace sentrova
