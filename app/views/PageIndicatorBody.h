#pragma once
// What the two page-dot indicators of the onboarding share: a row of hollow white dots, one per
// page, the current one filled white. The row is as wide as its dots and gaps; callers only
// position it. The fills are the only record of the current page.

#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/StackView.h"
#include "views/BaseView.h"

namespace sentrova {

struct PageIndicatorLook {
  double spacing = 5;
  double height = 13;
  double dotSize = 13;
  double dotCornerRadius = 6.5;

  static PageIndicatorLook standard() { return {}; }
  static PageIndicatorLook tablet() { return {10, 25, 25, 12.5}; }
};

class PageIndicatorBody : public BaseView {
 public:
  Lazy<platform::ui::StackView> stackView{
      [this](platform::ui::StackView& stack) { makeStack(stack); }};
  const int pagesCount;

  // Builds the dots (called by the set-up only).
  virtual void setupItems();
  // Fills the dot of `index`, empties the others; an index without a dot empties them all.
  virtual void setCurrentPage(int index);

  void setupLayout() override;
  void setup() override;

 protected:
  explicit PageIndicatorBody(int pagesCount) : pagesCount(pagesCount) {}
  virtual PageIndicatorLook look() const = 0;
  virtual std::shared_ptr<platform::ui::View> makeDot() const = 0;
  virtual bool isOwnDot(const platform::ui::View& view) const = 0;

 private:
  void makeStack(platform::ui::StackView& stack) const;
};

// The shared look of one dot.
void applyDotAppearance(platform::ui::View& dot, const PageIndicatorLook& look);

}  // namespace sentrova
