#pragma once
// A view that scrolls its content by dragging: the content offset is the origin of its bounds,
// kept between zero and contentSize minus the view's size (plus contentInset). Its pan
// recogniser cancels the touches of the content once a scroll begins, so a row that was pressed
// is released without being tapped. With `bounces`, a drag may pull the content past its edges
// (at half the finger's speed) and it springs back when released; with paging, a release settles
// on the nearest page (a flick moves one page on).
//
// A mouse wheel or a touchpad scrolls the scroll view under the pointer (`scrollWheel`): each turn
// moves the content as a drag would, stopping at the ends without bouncing. A run of turns is one
// drag to the delegate; it ends kWheelPause after the last turn, and a paging view then turns one
// page in the direction the run went. A view whose scrolling is off ignores the wheel.
//
// A drag (a finger or a run of wheel turns) that begins while the content still settles after a
// release puts the content where it was going and ends that settling first: the delegate hears
// that it ended before it hears that the new drag begins.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/WeakRef.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ScrollView;

// What a screen hears of a scroll view, beside the closures its owner (a pager, say) may take.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // After every change of the content offset.
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // The finger lifts, moving at `velocity` (points per second).
  virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  // Once the content has settled after a release that moved it.
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

class ScrollView : public View {
 public:
  ScrollView();

  Size contentSize() const { return contentSize_; }
  // Until a size is set, the content size follows the content: after each layout it is the
  // extent of the subviews (the furthest right and bottom edges). Lay the content out from the
  // top and sides and give it its own height rather than pinning it to the bottom edge.
  void setContentSize(Size size);
  bool sizesContentToSubviews() const { return autoContentSize_; }
  void layoutSubviews() override;
  EdgeInsets contentInset;
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  // Animated: slides there in kSettleDuration, then calls didEndScrollingAnimation.
  void setContentOffset(Point offset, bool animated);
  static constexpr double kSettleDuration = 0.3;
  bool bounces = true;
  bool isPagingEnabled = false;
  bool isScrollEnabled() const { return panGestureRecognizer_->isEnabled(); }
  void setScrollEnabled(bool enabled) { panGestureRecognizer_->setEnabled(enabled); }
  bool alwaysBounceVertical = false;
  bool alwaysBounceHorizontal = false;
  bool isDragging() const { return dragging_; }

  // A turn of the wheel at `windowPoint` in the view tree under `root` (points of `root`): each
  // axis of `delta` (content offset points: positive moves the content up or left) goes to the
  // innermost scroll view under the point that scrolls along it.
  static void scrollWheel(View& root, Point windowPoint, Point delta);
  // A turn of the wheel on this view, as above.
  void scrollByWheel(Point delta);
  // Whether the wheel moves this view along x (`horizontal`) or y: its scrolling is on and its
  // content is longer than the view along that axis (or a run of turns is under way).
  bool scrollsByWheel(bool horizontal) const;
  static constexpr double kWheelPause = 0.2;

  PanGestureRecognizer& panGestureRecognizer() { return *panGestureRecognizer_; }
  // Told of the same moments as the closures below, after them.
  foundation::WeakRef<ScrollViewDelegate> delegate;
  // Called after every change of the content offset.
  std::function<void(ScrollView&)> didScroll;
  std::function<void(ScrollView&)> willBeginDragging;
  std::function<void(ScrollView&, bool willDecelerate)> didEndDragging;
  // After a release, once the content has settled (springing back or moving to a page).
  std::function<void(ScrollView&)> didEndDecelerating;
  std::function<void(ScrollView&)> didEndScrollingAnimation;

  // The offset range allowed along each axis.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

 protected:
  // Called after every change of the content offset, before didScroll.
  virtual void contentOffsetChanged() {}

 private:
  void handlePan(PanGestureRecognizer& pan);
  void beginDragging();
  // The drag ends with the finger (or the wheel) moving at `velocity`: the content settles.
  void endDragging(Point velocity);
  void endWheelRun();
  // The settling after a release has ended (or was cut short by a new drag).
  void endSettling();
  void applyOffset(Point offset);
  Point settledOffset(Point velocity) const;

  Size contentSize_;
  bool autoContentSize_ = true;
  std::shared_ptr<PanGestureRecognizer> panGestureRecognizer_;
  Point panStartOffset_;
  bool dragging_ = false;
  // A run of wheel turns is the drag under way; each turn starts a new wait for its end.
  bool wheeling_ = false;
  std::uint64_t wheelTurns_ = 0;
  Point wheelRunMoved_;
  // A release's settling under way; each one has its number, so that one cut short is not
  // reported again when its animation stops.
  bool settling_ = false;
  std::uint64_t settles_ = 0;
};

}  // namespace platform::ui
