/*
 * Supplies the dots of PaywallPageIndicatorView: each new dot is a ProgressViewItem styled with
 * the standard look, and isOwnDot recognizes a view as one of these by its type alone.
 */
#include "views/PaywallPageIndicatorView.h"

namespace sentrova {

namespace {

// One dot.
class ProgressViewItem : public BaseView {
 public:
  void setupAppearance() override { applyDotAppearance(*this, PageIndicatorLook::standard()); }
};

}  // namespace

std::shared_ptr<platform::ui::View> PaywallPageIndicatorView::makeDot() const {
  return BaseView::create<ProgressViewItem>();
}

bool PaywallPageIndicatorView::isOwnDot(const platform::ui::View& view) const {
  return dynamic_cast<const ProgressViewItem*>(&view) != nullptr;
}

}  // namespace sentrova
