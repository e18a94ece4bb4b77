#pragma once
// The page dots of the onboarding flows with pictures and questions: 13-point dots 5 apart on
// every device.
//
//   auto dots = BaseView::create<PaywallPageIndicatorView>(4);   // 67 x 13
//   dots->setCurrentPage(2);

#include "views/PageIndicatorBody.h"

namespace sentrova {

class PaywallPageIndicatorView : public PageIndicatorBody {
 public:
  explicit PaywallPageIndicatorView(int pagesCount) : PageIndicatorBody(pagesCount) {}

 protected:
  PageIndicatorLook look() const override { return PageIndicatorLook::standard(); }
  std::shared_ptr<platform::ui::View> makeDot() const override;
  bool isOwnDot(const platform::ui::View& view) const override;
};

}  // namespace sentrova
