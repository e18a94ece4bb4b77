#include "screens/howtouse/HowToUseViewController.h"

#include "platform/gfx/Text.h"
#include "platform/ui/ConstraintMaker.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

BaseNavBarView& HowToUseViewController::navBarView() {
  if (!navBarView_) {
    navBarView_ = BaseView::create<BaseNavBarView>(
        platform::gfx::uppercased(LocalizationManager::shared().localized("how_to_use")), false);
    navBarView_->navigator = router;
  }
  return *navBarView_;
}

HowToUseGuideView& HowToUseViewController::contentView() {
  if (!contentView_) contentView_ = BaseView::create<HowToUseGuideView>();
  return *contentView_;
}

void HowToUseViewController::setupAppearance() { whiteAppearance(*this); }

void HowToUseViewController::setupLayout() {
  auto& bar = navBarView();
  auto& guide = contentView();
  view().addSubview(navBarView_);
  view().addSubview(contentView_);
  bar.makeConstraints(
      [](ui::ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });
  guide.makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(bar.bottomAnchor());
    make.left().equalToSuperview().inset(kLeftInset);
    make.right().equalToSuperview().inset(kRightInset);
  });
}

void HowToUseViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  navBarView().showBackTipIfNeeded();
}

}  // namespace sentrova
