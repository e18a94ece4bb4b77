#include "views/BubbleView.h"

namespace sentrova {

namespace ui = platform::ui;

void BubbleView::touchesEnded(const ui::TouchList& touches, const ui::Event* event) {
  Bubbling::touchesEnded(touches, event);
  if (!bubble::isTouchEvent(event)) return;
  // The handler may replace itself (it runs from a copy) or let go of this view (the touch's
  // delivery holds the view it was sent to until it returns).
  if (auto handler = tapped) handler();
}

}  // namespace sentrova
