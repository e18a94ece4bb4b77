/*
 * Scrolls a view by moving its bounds origin. A pan or a run of wheel turns enters through
 * beginDragging. The drag then moves the offset, and endDragging picks a resting offset with
 * settledOffset and animates there. endSettling reports that the content has come to rest. The
 * flags dragging_, wheeling_ and settling_ track the drag, the wheel run and the settling. The
 * counters wheelTurns_ and settles_ let a delayed callback tell whether it is still current.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"

namespace platform::ui {

namespace {
// A release faster than this (points per second) moves a paging view one page on.
constexpr double kFlickSpeed = 300;
}  // namespace

// Clipping hides the content that lies outside the visible window of the bounds.
ScrollView::ScrollView() {
  setClipsToBounds(true);
  panGestureRecognizer_ = std::make_shared<PanGestureRecognizer>();
  panGestureRecognizer_->delaysTouchesEnded = false;
  // The recogniser belongs to this view, which outlives its calls.
  panGestureRecognizer_->addTarget(
      [this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); });
  addGestureRecognizer(panGestureRecognizer_);
}

// An explicit size turns off sizing to the subviews for good. The call re-clamps the current
// offset into the new range.
void ScrollView::setContentSize(Size size) {
  autoContentSize_ = false;
  contentSize_ = size;
  setContentOffset(contentOffset());
}

// The extent grows from a zero size, so content lying left of or above the origin adds nothing.
// Subviews ending at maxX 320 and maxY 900 give a content size of 320x900.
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
  // The offset is re-clamped only when the size actually changed, which avoids scroll callbacks on
  // every layout.
  if (extent == contentSize_) return;
  contentSize_ = extent;
  setContentOffset(contentOffset());
}

Point ScrollView::minimumContentOffset() const { return {-contentInset.left, -contentInset.top}; }

// With a content height of 900, a view height of 600 and no insets, the largest y is 300. Content
// 400 high gives max(0, -200) = 0, which equals the minimum, so that axis cannot scroll.
Point ScrollView::maximumContentOffset() const {
  Size s = bounds().size;
  return {std::max(-contentInset.left, contentSize_.width + contentInset.right - s.width),
          std::max(-contentInset.top, contentSize_.height + contentInset.bottom - s.height)};
}

void ScrollView::setContentOffset(Point offset) {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  applyOffset({std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)});
}

// The offset is applied unclamped, which lets rubber-banding go past the ends. An unchanged origin
// returns early, so no callbacks fire.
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
  // A weak pointer keeps the animation's completion from holding the view alive.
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
  // Paging example with a page width of 320 and an offset of 400, which is index 1.25. A slow
  // release rounds to 320, and v above 300 gives floor(2.25) = 2, so 640. A v below -300 gives
  // ceil(0.25) = 1, so 320. The result is clamped afterwards.
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  Point offset = contentOffset();
  if (isPagingEnabled) {
    Size page = bounds().size;
    auto snap = [](double value, double pageSize, double v) {
      // A view with no size along an axis keeps that axis's offset as it is.
      if (pageSize <= 0) return value;
      double index = value / pageSize;
      if (v < -kFlickSpeed)
        index = std::ceil(index - 1);
      else if (v > kFlickSpeed)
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

void ScrollView::beginDragging() {
  // Removing the bounds animation leaves the target offset that applyOffset already set.
  // endSettling then reports the end before willBeginDragging fires.
  if (settling_) {
    layer().removeAnimations(AnimatableProperty::bounds);
    endSettling();
  }
  dragging_ = true;
  if (willBeginDragging) willBeginDragging(*this);
  if (auto listener = delegate.lock()) listener->scrollViewWillBeginDragging(*this);
}

void ScrollView::endDragging(Point velocity) {
  dragging_ = false;
  if (auto listener = delegate.lock()) listener->scrollViewWillEndDragging(*this, velocity);
  // The target is computed after the delegate hears willEndDragging.
  Point target = settledOffset(velocity);
  bool moves = target != contentOffset();
  if (didEndDragging) didEndDragging(*this, moves);
  if (auto listener = delegate.lock()) listener->scrollViewDidEndDragging(*this, moves);
  if (!moves) return;
  settling_ = true;
  // Each settling gets a number. If settling 1 is cut short and a new release starts settling 2,
  // animation 1's completion finds settles_ equal to 2 and stays silent.
  const std::uint64_t settle = ++settles_;
  auto weak = std::weak_ptr<View>(shared_from_this());
  View::animate(
      kSettleDuration, [&] { applyOffset(target); },
      [weak, settle](bool) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (self && self->settling_ && self->settles_ == settle) self->endSettling();
      });
}

void ScrollView::endSettling() {
  settling_ = false;
  if (auto callback = didEndDecelerating) callback(*this);
  if (auto listener = delegate.lock()) listener->scrollViewDidEndDecelerating(*this);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case GestureState::began:
      // A finger takes over from the wheel: the run ends without settling.
      if (wheeling_) {
        wheeling_ = false;
        ++wheelTurns_;
        dragging_ = false;
      }
      beginDragging();
      // Read once the drag has begun: ending a settling may have moved the content.
      panStartOffset_ = contentOffset();
      // The drag begins by falling through, so the began translation is applied at once.
      [[fallthrough]];
    case GestureState::changed: {
      // Translation is measured in the superview's space: the content moves with the finger.
      Point t = pan.translation(superview());
      Point lo = minimumContentOffset(), hi = maximumContentOffset();
      // An axis that cannot scroll ignores the finger unless alwaysBounce is set for it.
      bool canX = alwaysBounceHorizontal || hi.x > lo.x;
      bool canY = alwaysBounceVertical || hi.y > lo.y;
      Point wanted{panStartOffset_.x - (canX ? t.x : 0), panStartOffset_.y - (canY ? t.y : 0)};
      if (!bounces) {
        setContentOffset(wanted);
        break;
      }
      // Past an edge the content follows at half the finger's speed.
      auto rubber = [](double v, double low, double high) {
        // With a low of 0, a wanted offset of -40 gives -20. With a high of 300, a wanted 360
        // gives 330.
        if (v < low) return low - (low - v) / 2;
        if (v > high) return high + (v - high) / 2;
        return v;
      };
      applyOffset({rubber(wanted.x, lo.x, hi.x), rubber(wanted.y, lo.y, hi.y)});
      break;
    }
    case GestureState::ended:
    case GestureState::cancelled:
    case GestureState::failed:
      // While a wheel run holds the drag, the run ends it and the pan does not.
      if (dragging_ && !wheeling_) endDragging(pan.velocity(superview()));
      break;
    case GestureState::possible:
      break;
  }
}

// --- The wheel ------------------------------------------------------------------------------

bool ScrollView::scrollsByWheel(bool horizontal) const {
  if (!isScrollEnabled()) return false;
  // During a run the view keeps taking its axis even at an end, so the turns do not jump to an
  // outer scroll view midway.
  if (wheeling_) return true;
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  return horizontal ? hi.x > lo.x : hi.y > lo.y;
}

void ScrollView::scrollWheel(View& root, Point windowPoint, Point delta) {
  Point rest = delta;
  View* hit = root.hitTest(root.convertFrom(windowPoint, nullptr), nullptr);
  // Each axis goes to the innermost ancestor that scrolls along it. Take a delta of (10, 30) over
  // a vertical list inside a horizontal pager: the list takes the 30, and the leftover (10, 0)
  // goes to the pager.
  for (View* view = hit; view && (rest.x != 0 || rest.y != 0); view = view->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(view);
    if (!scroll) continue;
    Point taken{rest.x != 0 && scroll->scrollsByWheel(true) ? rest.x : 0,
                rest.y != 0 && scroll->scrollsByWheel(false) ? rest.y : 0};
    if (taken.x == 0 && taken.y == 0) continue;
    // Keeps the view while its delegate reacts.
    auto held = scroll->shared_from_this();
    scroll->scrollByWheel(taken);
    rest = {rest.x - taken.x, rest.y - taken.y};
  }
}

void ScrollView::scrollByWheel(Point delta) {
  // A finger dragging the content keeps it.
  if (!isScrollEnabled() || (dragging_ && !wheeling_)) return;
  if (!wheeling_) {
    wheeling_ = true;
    wheelRunMoved_ = {};
    beginDragging();
  }
  const Point before = contentOffset();
  setContentOffset({before.x + delta.x, before.y + delta.y});
  const Point now = contentOffset();
  // The run totals the movement that survived clamping, so turns pressed against an end add
  // nothing to it.
  wheelRunMoved_ = {wheelRunMoved_.x + now.x - before.x, wheelRunMoved_.y + now.y - before.y};
  const std::uint64_t turn = ++wheelTurns_;
  auto weak = std::weak_ptr<View>(shared_from_this());
  // Every turn schedules its own end check, and only the check of the latest turn matches. The run
  // therefore ends kWheelPause after the last turn.
  foundation::DispatchQueue::main().asyncAfter(kWheelPause, [weak, turn] {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (self && self->wheeling_ && self->wheelTurns_ == turn) self->endWheelRun();
  });
}

void ScrollView::endWheelRun() {
  wheeling_ = false;
  // The finger moves against the content: on a paging view the run counts as a flick the way it
  // went, which turns one page.
  Point velocity;
  if (isPagingEnabled) {
    auto flick = [](double moved) {
      // A run that raised the offset gives a velocity of -600. settledOffset negates this to +600,
      // which is above kFlickSpeed, so it moves exactly one page on.
      return moved > 0 ? -2 * kFlickSpeed : moved < 0 ? 2 * kFlickSpeed : 0.0;
    };
    velocity = {flick(wheelRunMoved_.x), flick(wheelRunMoved_.y)};
  }
  // Without paging the velocity is zero, so the content settles at the clamped current offset.
  endDragging(velocity);
}

}  // namespace platform::ui
