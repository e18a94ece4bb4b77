/*
 * Hit testing that hands taps on the view's own area to views behind it.
 */
#include "navigation/PassthroughView.h"

namespace sentrova {

namespace ui = platform::ui;

ui::View* PassthroughView::hitTest(ui::Point point, const ui::Event* event) {
  ui::View* found = View::hitTest(point, event);
  // Subview hits, and every hit when passthrough is off, go through unchanged.
  if (found != this || !shouldPassthrough) return found;
  for (const auto& weak : passthroughViews) {
    auto view = weak.lock();
    if (!view) continue;
    if (ui::View* hit = view->hitTest(convert(point, view.get()), event)) return hit;
  }
  return nullptr;
}

}  // namespace sentrova
