#pragma once
// The page dots of the video introduction: as PaywallPageIndicatorView on a phone; on a tablet
// 25-point dots 10 apart.

#include "views/PageIndicatorBody.h"

namespace sentrova {

class PaywallPageIndicatorViewNew : public PageIndicatorBody {
 public:
  explicit PaywallPageIndicatorViewNew(int pagesCount) : PageIndicatorBody(pagesCount) {}

 protected:
  PageIndicatorLook look() const override;
  std::shared_ptr<platform::ui::View> makeDot() const override;
  bool isOwnDot(const platform::ui::View& view) const override;
};

}  // namespace sentrova
