/*
 * Builds the two-run title label 17 points from the left and 10 up from the bottom, and manages
 * the settings tip. The tip is made at most once while tipView holds it. Using the settings button
 * dismisses it; tapping or dismissing it records its flag, and a tap on it calls
 * settingsButtonTappedByTip instead of settingsButtonTapped.
 */
#include "screens/main/MainNavBarView.h"

#include "extensions/Atributted.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"
#include "services/TipFlags.h"
#include "views/Tip.h"

namespace sentrova {

namespace ui = platform::ui;

void MainNavBarView::configureTitle(ui::Label& label) {
  auto& texts = LocalizationManager::shared();
  const auto font = UIFont::font(UIFont::Onest::black, 27);
  label.setAttributedText(
      Atributted::compose({{platform::gfx::uppercased(texts.localized("title_sentrova_1")) + "\n",
                            font, ui::Color::black()},
                           {texts.localized("title_sentrova_2"), font, colorFromHex("277DFF")}},
                          platform::gfx::TextAlignment::left, 1));
  label.setNumberOfLines(0);
}

void MainNavBarView::setupLayout() {
  addSubview(titleLabel.ptr());
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.bottom().equalToSuperview().inset(10);
    make.left().equalToSuperview().inset(17);
  });
}

void MainNavBarView::showSettingsTip(ui::View& view) {
  // tipView stays set after dismissal, so later calls do nothing.
  if (tipView) return;
  tipView = std::make_shared<ui::TooltipView>(
      LocalizationManager::shared().localized("tooltip_modes"), Tip::preferences(), *this);
  ui::View* container = superview();
  // Climbs three levels: the superview, then two more; if the chain is shorter the tip is made but
  // never shown, and still blocks later attempts.
  for (int level = 0; level < 2 && container; ++level) container = container->superview();
  if (container) tipView->show(view, *container);
}

void MainNavBarView::settingsButtonTappedSelector() {
  if (tipView) tipView->dismiss();
  if (settingsButtonTapped) settingsButtonTapped();
}

void MainNavBarView::tooltipViewDidTap(ui::TooltipView&) {
  // Recording comes before the callback, so the flag is stored even if the callback moves to
  // another screen.
  storeTipShowed(Defaults::Key::settingsTopTipShowed);
  if (settingsButtonTappedByTip) settingsButtonTappedByTip();
}

void MainNavBarView::tooltipViewDidDismiss(ui::TooltipView&) {
  storeTipShowed(Defaults::Key::settingsTopTipShowed);
}

}  // namespace sentrova
