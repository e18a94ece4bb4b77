#include "views/BubbleView.h"

namespace sentrova {

namespace ui = platform::ui;

void BubbleView::touchesEnded(const ui::TouchList& touches, const ui::Event* event) {
  Bubbling::touchesEnded(touches, event);
  if (!bubble::isTouchEvent(event)) return;
  // The handler may replace itself or release the last reference to this view.
  auto keep = shared_from_this();
  if (auto handler = tapped) handler();
}

}  // namespace sentrova
