/*
 * The view model keeps one const Model, filled once when the page is made, so a page's text and
 * picture never change afterwards. The content controller reads that model only inside its lazy
 * builders, so each view is configured the first time it is touched. The introduction controller
 * supplies the pages, dots and continue button for OnboardingIntroduction to lay out.
 */
#pragma once
// The introduction with pictures: four pages, each a full-screen picture (a taller one on a
// device with a notch) under a translated title and description.

#include <memory>
#include <string>
#include <utility>

#include "extensions/Lazy.h"
#include "onboarding/OnboardingIntroduction.h"
#include "onboarding/PagingDelegate.h"
#include "platform/foundation/WeakRef.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace sentrova {

class OnboardingStandartEmbedViewModel : public BaseViewModel {
 public:
  struct Model {
    int index = 0;
    std::string title;
    std::string descriptions;
    std::shared_ptr<const platform::gfx::Image> image;
  };
  explicit OnboardingStandartEmbedViewModel(Model model) : model(std::move(model)) {}
  const Model model;
};

class OnboardingStandartEmbedContentViewController
    : public BaseViewController<OnboardingStandartEmbedViewModel> {
 public:
  // Distances of the description's bottom from the page's bottom; setupLayout picks one with
  // hasTallTop.
  static constexpr double kDescriptionBottomTall = 173, kDescriptionBottomShort = 149;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::ImageView> imageView{
      [this](platform::ui::ImageView& view) { makeImage(view); }};
  Lazy<platform::ui::Label> titleLabel{[this](platform::ui::Label& label) { makeTitle(label); }};
  Lazy<platform::ui::Label> descriptionLabel{
      [this](platform::ui::Label& label) { makeDescription(label); }};
  platform::foundation::WeakRef<PagingDelegate> delegate;

  void setupAppearance() override;
  void setupLayout() override;

 private:
  void makeImage(platform::ui::ImageView& view) const;
  void makeTitle(platform::ui::Label& label) const;
  void makeDescription(platform::ui::Label& label) const;
};

class OnboardingStandartViewController : public OnboardingIntroduction {
 public:
  using OnboardingIntroduction::OnboardingIntroduction;

 protected:
  std::shared_ptr<PageIndicatorBody> makePageIndicator(int pages) const override;
  std::shared_ptr<ContinueButtonBody> makeContinueButton() const override;
  std::vector<std::shared_ptr<platform::ui::ViewController>> makePages() const override;
};

}  // namespace sentrova
