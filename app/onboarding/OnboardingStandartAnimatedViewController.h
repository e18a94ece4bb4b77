#pragma once
// The introduction with videos, the default onboarding: the four pages of the introduction with
// pictures, each with a looping video behind its texts, sized for phones and for tablets. Only
// the page on screen plays: from the beginning each time it comes into view, paused and rewound
// as it starts to leave.

#include <memory>
#include <string>
#include <utility>

#include "extensions/Lazy.h"
#include "onboarding/OnboardingIntroduction.h"
#include "onboarding/PagingDelegate.h"
#include "platform/foundation/WeakRef.h"
#include "platform/ui/Label.h"
#include "views/PlayerView.h"

namespace sentrova {

class OnboardingStandartEmbedAnimatedViewModel : public BaseViewModel {
 public:
  struct Model {
    int index = 0;
    std::string title;
    std::string descriptions;
    std::string videoName;
  };
  explicit OnboardingStandartEmbedAnimatedViewModel(Model model) : model(std::move(model)) {}
  const Model model;
};

class OnboardingStandartAnimatedEmbedContentViewController
    : public BaseViewController<OnboardingStandartEmbedAnimatedViewModel> {
 public:
  using BaseViewController::BaseViewController;

  Lazy<PlayerView> playerView{
      [this] { return BaseView::create<PlayerView>(viewModel->model.videoName); }};
  Lazy<platform::ui::Label> titleLabel{[this](platform::ui::Label& label) { makeTitle(label); }};
  Lazy<platform::ui::Label> descriptionLabel{
      [this](platform::ui::Label& label) { makeDescription(label); }};
  platform::foundation::WeakRef<PagingDelegate> delegate;

  // Plays the video again from its beginning, while the page is shown: an end that arrives
  // after the page started to leave does nothing.
  void replayVideo();

  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void makeTitle(platform::ui::Label& label) const;
  void makeDescription(platform::ui::Label& label) const;
};

class OnboardingStandartAnimatedViewController : public OnboardingIntroduction {
 public:
  static constexpr double kTabletButtonWidth = 600;

  using OnboardingIntroduction::OnboardingIntroduction;

 protected:
  std::shared_ptr<PageIndicatorBody> makePageIndicator(int pages) const override;
  std::shared_ptr<ContinueButtonBody> makeContinueButton() const override;
  std::vector<std::shared_ptr<platform::ui::ViewController>> makePages() const override;
  void placeContinueButton(platform::ui::View& button, platform::ui::View& dots) override;
};

}  // namespace sentrova
