#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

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
  autoContentSize_ = false;
  contentSize_ = size;
  setContentOffset(contentOffset());
}

void ScrollView::layoutSubviews() {
  View::layoutSubviews();
  if (!autoContentSize_) return;
  Size extent;
  for (const auto& view : subviews()) {
    if (view->isHidden()) continue;
    Rect f = view->frame();
    extent.width = std::max(extent.width, f.maxX());
    extent.height = std::max(extent.height, f.maxY());
  }
  if (extent == contentSize_) return;
  contentSize_ = extent;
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
  applyOffset({std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)});
}

void ScrollView::applyOffset(Point offset) {
  Rect b = bounds();
  if (offset == b.origin) return;
  setBounds({offset, b.size});
  contentOffsetChanged();
  if (didScroll) didScroll(*this);
  if (auto listener = delegate.lock()) listener->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  auto weak = std::weak_ptr<View>(shared_from_this());
  View::animate(
      kSettleDuration, [&] { setContentOffset(offset); },
      [weak](bool) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock()))
          // A copy: the callback may replace itself.
          if (auto callback = self->didEndScrollingAnimation) callback(*self);
      });
}

// Where a release comes to rest: inside the range, on a page boundary when paging.
Point ScrollView::settledOffset(Point velocity) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  Point offset = contentOffset();
  if (isPagingEnabled) {
    Size page = bounds().size;
    auto snap = [](double value, double pageSize, double v) {
      if (pageSize <= 0) return value;
      double index = value / pageSize;
      if (v < -300)
        index = std::ceil(index - 1);
      else if (v > 300)
        index = std::floor(index + 1);
      else
        index = std::round(index);
      return index * pageSize;
    };
    // A positive finger velocity moves the content towards lower offsets.
    offset = {snap(offset.x, page.width, -velocity.x), snap(offset.y, page.height, -velocity.y)};
  }
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case GestureState::began:
      dragging_ = true;
      panStartOffset_ = contentOffset();
      if (willBeginDragging) willBeginDragging(*this);
      if (auto listener = delegate.lock()) listener->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    case GestureState::changed: {
      // Translation is measured in the superview's space: the content moves with the finger.
      Point t = pan.translation(superview());
      Point lo = minimumContentOffset(), hi = maximumContentOffset();
      bool canX = alwaysBounceHorizontal || hi.x > lo.x;
      bool canY = alwaysBounceVertical || hi.y > lo.y;
      Point wanted{panStartOffset_.x - (canX ? t.x : 0), panStartOffset_.y - (canY ? t.y : 0)};
      if (!bounces) {
        setContentOffset(wanted);
        break;
      }
      // Past an edge the content follows at half the finger's speed.
      auto rubber = [](double v, double low, double high) {
        if (v < low) return low - (low - v) / 2;
        if (v > high) return high + (v - high) / 2;
        return v;
      };
      applyOffset({rubber(wanted.x, lo.x, hi.x), rubber(wanted.y, lo.y, hi.y)});
      break;
    }
    case GestureState::ended:
    case GestureState::cancelled:
    case GestureState::failed: {
      if (!dragging_) break;
      dragging_ = false;
      const Point velocity = pan.velocity(superview());
      if (auto listener = delegate.lock()) listener->scrollViewWillEndDragging(*this, velocity);
      Point target = settledOffset(velocity);
      bool moves = target != contentOffset();
      if (didEndDragging) didEndDragging(*this, moves);
      if (auto listener = delegate.lock()) listener->scrollViewDidEndDragging(*this, moves);
      if (!moves) break;
      auto weak = std::weak_ptr<View>(shared_from_this());
      View::animate(
          kSettleDuration, [&] { applyOffset(target); },
          [weak](bool) {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self) return;
            if (auto callback = self->didEndDecelerating) callback(*self);
            if (auto listener = self->delegate.lock())
              listener->scrollViewDidEndDecelerating(*self);
          });
      break;
    }
    case GestureState::possible:
      break;
  }
}

}  // namespace platform::ui
