/*
 * Places the title bar along the top and the guide directly under it, inset 30 points on the left
 * and 20 on the right, on a white appearance. The bar is made with the uppercased "how_to_use"
 * title and navigates through this controller's router.
 */
#include "screens/howtouse/HowToUseViewController.h"

#include "platform/gfx/Text.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

std::shared_ptr<BaseNavBarView> HowToUseViewController::makeNavBar() {
  auto bar = BaseView::create<BaseNavBarView>(
      platform::gfx::uppercased(LocalizationManager::shared().localized("how_to_use")), false);
  // The bar's navigation goes through this screen's router.
  bar->navigator = router;
  return bar;
}

void HowToUseViewController::setupAppearance() { whiteAppearance(*this); }

void HowToUseViewController::setupLayout() {
  auto& bar = navBarView();
  auto& guide = contentView();
  view().addSubview(bar);
  view().addSubview(guide);
  bar.makeConstraints(
      [](ui::ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });
  // Only top, left and right are set; the guide's own content gives its height.
  guide.makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(bar.bottomAnchor());
    make.left().equalToSuperview().inset(kLeftInset);
    make.right().equalToSuperview().inset(kRightInset);
  });
}

void HowToUseViewController::viewDidAppear(bool animated) {
  // The base handling runs first; then the bar decides whether its back tip is shown.
  BaseViewController::viewDidAppear(animated);
  navBarView().showBackTipIfNeeded();
}

}  // namespace sentrova
