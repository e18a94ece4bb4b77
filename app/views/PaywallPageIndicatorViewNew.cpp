/*
 * Supplies the dots of PaywallPageIndicatorViewNew. On a pad it uses the tablet look, and
 * elsewhere the standard look, both for the indicator and for each dot it makes; isOwnDot tells
 * its own dots apart by their type.
 */
#include "views/PaywallPageIndicatorViewNew.h"

#include "platform/ui/DeviceProfile.h"

namespace sentrova {

namespace {

// The device profile is read at each call, so the indicator's look and its dots' look come from
// the same device idiom.
PageIndicatorLook currentLook() {
  return platform::ui::DeviceProfile::current().idiom == platform::ui::InterfaceIdiom::pad
             ? PageIndicatorLook::tablet()
             : PageIndicatorLook::standard();
}

// One dot.
class ProgressViewItemNew : public BaseView {
 public:
  void setupAppearance() override { applyDotAppearance(*this, currentLook()); }
};

}  // namespace

PageIndicatorLook PaywallPageIndicatorViewNew::look() const { return currentLook(); }

std::shared_ptr<platform::ui::View> PaywallPageIndicatorViewNew::makeDot() const {
  return BaseView::create<ProgressViewItemNew>();
}

bool PaywallPageIndicatorViewNew::isOwnDot(const platform::ui::View& view) const {
  return dynamic_cast<const ProgressViewItemNew*>(&view) != nullptr;
}

}  // namespace sentrova
