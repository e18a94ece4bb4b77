/*
 * Builds the bar's back button and title through the lazy members' set-up callbacks. It lays both
 * out against the first window's safe-area top and sends back taps to the weakly held navigator.
 * It also shows the once-only back tip. setupLayout is the first to add both views, so their
 * configuration is in place before any constraint is made.
 */
#include "views/BaseNavBarView.h"

#include <cstdlib>

#include "assets/Asset.h"
#include "extensions/Fonts.h"
#include "extensions/ViewControllerExtensions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Window.h"
#include "services/Defaults.h"
#include "services/LocalizationManager.h"
#include "views/Tip.h"

namespace sentrova {

namespace ui = platform::ui;

void BaseNavBarView::configureBackButton(BubbleButton& button) {
  button.name = "backButton";
  button.setBackgroundColor(ui::Color::clear());
  button.setImage(Asset::backIcon().load(), ui::ControlState::normal);
  button.addTarget(*this, &BaseNavBarView::backButtonTappedSelector,
                   ui::ControlEvent::touchUpInside);
  // Hidden rather than removed, so it still has a frame and the title can centre on it vertically
  // either way.
  button.setHidden(hideBackButton);
}

void BaseNavBarView::configureTitle(ui::Label& label) const {
  label.name = "titleLabel";
  label.setText(text);
  label.setFont(UIFont::font(UIFont::Onest::black, 27));
  label.setTextColor(ui::Color::black());
  label.setTextAlignment(platform::gfx::TextAlignment::left);
}

void BaseNavBarView::setupLayout() {
  addSubview(backButton());
  addSubview(titleLabel());
  // The bar's text names this bar in the report made when no window exists.
  const double safeTop = firstWindowSafeAreaTop("BaseNavBarView \"" + text + "\"");
  makeConstraints(
      [&](ui::ConstraintMaker& make) { make.height().equalTo(safeTop + kHeightBelowSafeArea); });
  backButton->makeConstraints([&](ui::ConstraintMaker& make) {
    make.size().equalTo(kBackSize);
    make.left().equalToSuperview().offset(kBackLeft);
    // Example: with a safe top of 47, the 44-point button spans 51 to 95, 8 points from the left.
    make.top().equalToSuperview().offset(safeTop + kBackBelowSafeArea);
  });
  titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    // With the button hidden, the title still follows its invisible centre line.
    make.centerY().equalTo(backButton->centerYAnchor());
    if (hideBackButton)
      make.left().equalToSuperview().offset(kTitleLeftWithoutBack);
    else
      make.left().equalTo(backButton->rightAnchor()).offset(kTitleAfterBack);
  });
}

void BaseNavBarView::backButtonTappedSelector(ui::Control&) {
  // Once the router is gone, the tap does nothing.
  if (auto router = navigator.lock()) router->back();
}

void BaseNavBarView::showBackTipIfNeeded() {
  Defaults defaults;
  if (defaults.get<bool>(Defaults::Key::backTipShowed).value_or(false)) return;
  // A tip already held blocks a second tooltip on the same bar.
  if (tipView) return;
  // Stored and synchronised before anything is shown, so the tip counts as shown even when it
  // cannot be displayed below.
  defaults.set(true, Defaults::Key::backTipShowed);
  platform::foundation::UserDefaults::standard().synchronize();
  tipView = std::make_shared<ui::TooltipView>(
      LocalizationManager::shared().localized("tooltip_back"), Tip::preferences());
  // Without a superview the tip is made but never displayed. tipView stays set, so later calls
  // also return early.
  if (!superview()) {
    platform::foundation::log("BaseNavBarView \"" + text + "\": no superview for the back tip");
    return;
  }
  tipView->show(backButton(), *superview());
}

}  // namespace sentrova
