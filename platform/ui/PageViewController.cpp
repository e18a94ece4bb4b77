#include "platform/ui/PageViewController.h"

#include <cmath>

#include "platform/ui/DeviceProfile.h"

namespace platform::ui {

// Three slots along the axis: before (0), shown (1), after (2); the shown page sits in the middle
// and the offset rests on it.

PageViewController::PageViewController(TransitionStyle, NavigationOrientation orientation)
    : orientation_(orientation) {}

void PageViewController::loadView() {
  auto view = std::make_shared<View>(DeviceProfile::current().bounds());
  view->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  scroll_ = std::make_shared<ScrollView>();
  scroll_->setFrame(view->bounds());
  scroll_->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  scroll_->isPagingEnabled = true;
  scroll_->bounces = true;
  view->addSubview(scroll_);
  setView(view);
}

void PageViewController::viewDidLoad() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<PageViewController>(weak.lock()); };
  scroll_->willBeginDragging = [self](ScrollView&) {
    if (auto pager = self()) pager->prepareNeighbours();
  };
  scroll_->didEndDecelerating = [self](ScrollView&) {
    if (auto pager = self()) pager->settled();
  };
  place();
}

double PageViewController::pageLength() const {
  Rect b = scroll_ ? scroll_->bounds() : Rect{};
  return orientation_ == NavigationOrientation::horizontal ? b.width() : b.height();
}

Point PageViewController::offsetOf(std::size_t slot) const {
  double at = pageLength() * static_cast<double>(slot);
  return orientation_ == NavigationOrientation::horizontal ? Point{at, 0} : Point{0, at};
}

void PageViewController::show(const std::shared_ptr<ViewController>& page, std::size_t slot) {
  if (!page) return;
  if (page->parent() != this) addChild(page);
  Rect b = scroll_->bounds();
  Point origin = offsetOf(slot);
  page->view().setFrame({origin, b.size});
  if (page->view().superview() != scroll_.get()) {
    scroll_->addSubview(page->viewPtr());
    page->didMove(this);
  }
}

void PageViewController::drop(const std::shared_ptr<ViewController>& page) {
  if (!page || page->parent() != this) return;
  page->willMove(nullptr);
  page->view().removeFromSuperview();
  page->removeFromParent();
}

// Puts the shown page in the middle slot with the offset on it.
void PageViewController::place() {
  if (!scroll_) return;
  Size size = scroll_->bounds().size;
  bool horizontal = orientation_ == NavigationOrientation::horizontal;
  scroll_->setContentSize(horizontal ? Size{size.width * 3, size.height}
                                     : Size{size.width, size.height * 3});
  if (!shown_.empty()) show(shown_.front(), 1);
  scroll_->setContentOffset(offsetOf(1));
}

void PageViewController::prepareNeighbours() {
  auto source = dataSource.lock();
  if (!source || shown_.empty()) return;
  before_ = source->viewControllerBefore(*this, *shown_.front());
  after_ = source->viewControllerAfter(*this, *shown_.front());
  show(before_, 0);
  show(after_, 2);
  // No neighbour on a side: the content ends there (the drag only bounces).
  Size size = scroll_->bounds().size;
  bool horizontal = orientation_ == NavigationOrientation::horizontal;
  scroll_->contentInset = {};
  if (!before_) {
    if (horizontal)
      scroll_->contentInset.left = -size.width;
    else
      scroll_->contentInset.top = -size.height;
  }
  if (!after_) {
    if (horizontal)
      scroll_->contentInset.right = -size.width;
    else
      scroll_->contentInset.bottom = -size.height;
  }
}

void PageViewController::settled() {
  if (settingInCode_ || shown_.empty()) return;
  double length = pageLength();
  double at = orientation_ == NavigationOrientation::horizontal ? scroll_->contentOffset().x
                                                                : scroll_->contentOffset().y;
  long slot = length > 0 ? std::lround(at / length) : 1;
  auto previous = shown_;
  std::shared_ptr<ViewController> next;
  if (slot == 0) next = before_;
  if (slot == 2) next = after_;
  if (next) {
    if (auto del = delegate.lock()) del->willTransitionTo(*this, {next});
  }
  for (auto& page : {before_, after_})
    if (page != next) drop(page);
  before_.reset();
  after_.reset();
  scroll_->contentInset = {};
  if (next) {
    drop(previous.front());
    shown_ = {next};
  }
  place();
  if (next)
    if (auto del = delegate.lock()) del->didFinishAnimating(*this, true, previous, true);
}

void PageViewController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, NavigationDirection direction,
    bool animated, std::function<void(bool)> completion) {
  if (controllers.empty()) return;
  auto next = controllers.front();
  auto previous = shown_;
  shown_ = {next};
  if (!isViewLoaded()) {
    if (completion) completion(true);
    return;
  }
  if (!animated || previous.empty() || previous.front() == next) {
    if (!previous.empty() && previous.front() != next) drop(previous.front());
    place();
    if (completion) completion(true);
    return;
  }
  // Slide: the new page waits in the neighbouring slot and the offset moves onto it.
  std::size_t slot = direction == NavigationDirection::forward ? 2 : 0;
  show(next, slot);
  settingInCode_ = true;
  auto weak = std::weak_ptr<ViewController>(weak_from_this());
  auto old = previous.front();
  scroll_->didEndScrollingAnimation = [weak, old, completion](ScrollView& scroll) {
    scroll.didEndScrollingAnimation = nullptr;
    auto pager = std::static_pointer_cast<PageViewController>(weak.lock());
    if (!pager) return;
    pager->settingInCode_ = false;
    if (pager->shown_.empty() || pager->shown_.front() != old) pager->drop(old);
    pager->place();
    if (completion) completion(true);
  };
  scroll_->setContentOffset(offsetOf(slot), true);
}

}  // namespace platform::ui
