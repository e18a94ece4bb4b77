#include "extensions/PageViewControllerExtensions.h"

namespace sentrova {

namespace ui = platform::ui;

// Checks the page view controller's own view, then only its direct subviews, without searching
// deeper.
ui::ScrollView* scrollView(ui::PageViewController& pager) {
  if (auto* own = dynamic_cast<ui::ScrollView*>(&pager.view())) return own;
  for (const auto& view : pager.view().subviews())
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(view.get())) return scroll;
  return nullptr;
}

}  // namespace sentrova
