#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace platform::ui {

ScrollView::ScrollView() {
  setClipsToBounds(true);
  panGestureRecognizer_ = std::make_shared<PanGestureRecognizer>();
  panGestureRecognizer_->delaysTouchesEnded = false;
  // The recogniser belongs to this view, which outlives its calls.
  panGestureRecognizer_->addTarget(
      [this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); });
  addGestureRecognizer(panGestureRecognizer_);
}

void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
  setContentOffset(contentOffset());
}

Point ScrollView::minimumContentOffset() const { return {-contentInset.left, -contentInset.top}; }

Point ScrollView::maximumContentOffset() const {
  Size s = bounds().size;
  return {std::max(-contentInset.left, contentSize_.width + contentInset.right - s.width),
          std::max(-contentInset.top, contentSize_.height + contentInset.bottom - s.height)};
}

void ScrollView::setContentOffset(Point offset) {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  offset = {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
  Rect b = bounds();
  if (offset == b.origin) return;
  setBounds({offset, b.size});
  if (didScroll) didScroll(*this);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case GestureState::began:
      dragging_ = true;
      panStartOffset_ = contentOffset();
      [[fallthrough]];
    case GestureState::changed: {
      // Translation is measured in the superview's space: the content moves with the finger.
      Point t = pan.translation(superview());
      Point lo = minimumContentOffset(), hi = maximumContentOffset();
      bool canX = alwaysBounceHorizontal || hi.x > lo.x;
      bool canY = alwaysBounceVertical || hi.y > lo.y;
      setContentOffset(
          {panStartOffset_.x - (canX ? t.x : 0), panStartOffset_.y - (canY ? t.y : 0)});
      break;
    }
    case GestureState::ended:
    case GestureState::cancelled:
    case GestureState::failed:
      dragging_ = false;
      break;
    case GestureState::possible:
      break;
  }
}

}  // namespace platform::ui
