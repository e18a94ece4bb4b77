/*
 * Builds and runs the video introduction. `makePages` turns the four `kPages` rows into content
 * pages with translated texts and a phone or tablet video. The container supplies its own dots,
 * continue button and tablet button placement. Each content page lays a full-screen player under
 * its title and description, plays on appearing, and pauses and rewinds on leaving; the
 * end-of-video callback replays only while the page is still shown.
 */
#include "onboarding/OnboardingStandartAnimatedViewController.h"

#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingLayout.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"
#include "views/ContionueButtonNew.h"
#include "views/PaywallPageIndicatorViewNew.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {

struct PageText {
  const char* title;
  const char* description;
  const char* tabletDescription;
  const char* phoneVideo;
  const char* tabletVideo;
};

// Each row holds the title key, phone description key, tablet description key, phone video and
// tablet video; only the fourth row uses different description keys for phone and tablet.
constexpr PageText kPages[] = {
    {"charge", "charge_desc", "charge_desc", "OnbPhone1", "OnbPad1"},
    {"pocket_title", "pocket_desc", "pocket_desc", "OnbPhone2", "OnbPad2"},
    {"motion_sensor_title", "motion_sensor_desc", "motion_sensor_desc", "OnbPhone3", "OnbPad3"},
    {"alert_title", "alert_desc_phone", "alert_desc", "OnbPhone4", "OnbPad4"},
};

// The description's bottom above the page's: tablet or phone, with or without a notch.
double descriptionBottom(const char* who) {
  // A tall top adds 24 points on either device: a tall tablet gives 228, a short phone 149.
  const bool tall = hasTallTop(who);
  if (isPad()) return tall ? 228 : 204;
  return tall ? 173 : 149;
}

}  // namespace

void OnboardingStandartAnimatedEmbedContentViewController::makeTitle(ui::Label& label) const {
  label.setText(viewModel->model.title);
  // Black weight, 58 on tablet and 37 on phone; unlimited lines so long titles wrap.
  label.setFont(UIFont::font(UIFont::Onest::black, isPad() ? 58 : 37));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
  label.setNumberOfLines(0);
}

void OnboardingStandartAnimatedEmbedContentViewController::makeDescription(ui::Label& label) const {
  label.setText(viewModel->model.descriptions);
  // Tablets cap the description at four lines; phones let it wrap freely. On both, the font
  // shrinks to fit the width.
  if (isPad()) {
    label.setFont(UIFont::font(UIFont::Onest::medium, 26));
    label.setNumberOfLines(4);
  } else {
    label.setFont(UIFont::font(UIFont::Onest::regular, 13));
    label.setNumberOfLines(0);
  }
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(platform::gfx::TextAlignment::center);
  label.setAdjustsFontSizeToFitWidth(true);
}

void OnboardingStandartAnimatedEmbedContentViewController::setupAppearance() {
  clearAppearance(*this);
}

void OnboardingStandartAnimatedEmbedContentViewController::setupLayout() {
  // The player is added first so it sits beneath both labels; the edges constraint below makes it
  // fill the whole view.
  view().addSubview(playerView());
  view().addSubview(titleLabel.ptr());
  view().addSubview(descriptionLabel.ptr());
  // The class name is passed as the `who` that `descriptionBottom` hands to `hasTallTop`.
  placeIntroductionTexts(titleLabel(), descriptionLabel(), descriptionBottom(className().c_str()));
  playerView().makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void OnboardingStandartAnimatedEmbedContentViewController::setupBindings() {
  // Each time the video ends the page calls `replayVideo`, which makes the video loop; `weakly`
  // hands the callback the page itself.
  playerView().videoDidEnd = weakly(
      *this,
      [](OnboardingStandartAnimatedEmbedContentViewController& self) { self.replayVideo(); });
}

void OnboardingStandartAnimatedEmbedContentViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Playback starts on every appearance; because `viewWillDisappear` rewound the player, it starts
  // from the beginning.
  playerView().play();
}

void OnboardingStandartAnimatedEmbedContentViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Runs only when a player exists; the rewind here makes the next appearance start over.
  if (auto& player = playerView().player) {
    player->pause();
    player->seekToStart();
  }
}

void OnboardingStandartAnimatedEmbedContentViewController::replayVideo() {
  // An end event that arrives after the page began leaving is ignored, so the rewound video does
  // not restart off screen.
  if (appearanceState() != ui::AppearanceState::appeared) return;
  playerView().play();
}

std::shared_ptr<PageIndicatorBody> OnboardingStandartAnimatedViewController::makePageIndicator(
    int pages) const {
  return BaseView::create<PaywallPageIndicatorViewNew>(pages);
}

std::shared_ptr<ContinueButtonBody> OnboardingStandartAnimatedViewController::makeContinueButton()
    const {
  return BaseView::create<ContionueButtonNew>(ContionueButtonNew::Style::main);
}

void OnboardingStandartAnimatedViewController::placeContinueButton(ui::View& button,
                                                                   ui::View& dots) {
  // Phones use the shared placement. Tablets get a fixed 600-point width, centred horizontally,
  // with the bottom `kButtonAboveDots` above the dots.
  if (!isPad()) {
    OnboardingIntroduction::placeContinueButton(button, dots);
    return;
  }
  button.makeConstraints([&](ui::ConstraintMaker& make) {
    make.width().equalTo(kTabletButtonWidth);
    make.centerX().equalToSuperview();
    make.bottom().equalTo(dots.topAnchor()).offset(-kButtonAboveDots);
  });
}

std::vector<std::shared_ptr<ui::ViewController>>
OnboardingStandartAnimatedViewController::makePages() const {
  std::vector<std::shared_ptr<ui::ViewController>> pages;
  const auto& texts = LocalizationManager::shared();
  int index = 0;
  // `index` runs from 0 to 3 along `kPages` and becomes each page's model index.
  for (const PageText& page : kPages) {
    const bool pad = isPad();
    // The title and the device's description are translated here, once, when the pages are built;
    // the device also picks the video name.
    OnboardingStandartEmbedAnimatedViewModel::Model model{
        index++, texts.localized(page.title),
        texts.localized(pad ? page.tabletDescription : page.description),
        pad ? page.tabletVideo : page.phoneVideo};
    pages.push_back(makeScreen<OnboardingStandartAnimatedEmbedContentViewController>(
        std::make_shared<OnboardingStandartEmbedAnimatedViewModel>(std::move(model))));
  }
  return pages;
}

}  // namespace sentrova
