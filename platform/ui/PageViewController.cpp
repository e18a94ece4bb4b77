#include "platform/ui/PageViewController.h"

#include <cmath>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Layer.h"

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
  scroll_->didScroll = [self](ScrollView&) {
    if (auto pager = self()) pager->scrolled();
  };
  scroll_->didEndDragging = [self](ScrollView&, bool willDecelerate) {
    if (auto pager = self(); pager && !willDecelerate) pager->settled();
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

// A page starts coming in at `slot`: will-appear (while shown) before its view goes in, so that
// the move into the window sends nothing more; `leaving` starts to leave.
void PageViewController::comeIn(const std::shared_ptr<ViewController>& page, std::size_t slot,
                                const std::shared_ptr<ViewController>& leaving) {
  if (isShowing()) {
    if (page->parent() != this) addChild(page);
    page->beginAppearanceTransition(true, true);
    if (leaving && leaving != page && leaving->appearanceState() == AppearanceState::appeared)
      leaving->beginAppearanceTransition(false, true);
  }
  show(page, slot);
}

// A page that was coming in goes back out: will- and did-disappear, then its view goes.
void PageViewController::turnBack(const std::shared_ptr<ViewController>& page) {
  if (!page) return;
  if (page->appearanceState() == AppearanceState::appearing) {
    page->beginAppearanceTransition(false, true);
    page->endAppearanceTransition();
  }
  drop(page);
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
  if (slide_) {
    // A drag that begins while a slide runs ends the slide where it was going, and goes on from
    // there (finishing the slide prepares the neighbours).
    finishSlide();
    return;
  }
  auto source = dataSource.lock();
  if (!source || shown_.empty()) return;
  swiping_ = true;
  before_ = source->viewControllerBefore(*this, *shown_.front());
  after_ = source->viewControllerAfter(*this, *shown_.front());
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

// During a swipe: the neighbour on the side the content moved to comes in; one that was coming
// from the other side turns back.
void PageViewController::scrolled() {
  if (!swiping_) return;
  double length = pageLength();
  double at = orientation_ == NavigationOrientation::horizontal ? scroll_->contentOffset().x
                                                                : scroll_->contentOffset().y;
  double toward = at - length;
  std::shared_ptr<ViewController> heading;
  if (toward > 0) heading = after_;
  if (toward < 0) heading = before_;
  if (!heading || heading == incoming_) return;
  turnBack(incoming_);
  incoming_ = heading;
  if (auto del = delegate.lock()) del->willTransitionTo(*this, {heading});
  comeIn(heading, heading == after_ ? 2 : 0, shown_.front());
}

void PageViewController::settled() {
  if (!swiping_ || shown_.empty()) return;
  swiping_ = false;
  double length = pageLength();
  double at = orientation_ == NavigationOrientation::horizontal ? scroll_->contentOffset().x
                                                                : scroll_->contentOffset().y;
  long slot = length > 0 ? std::lround(at / length) : 1;
  auto previous = shown_;
  std::shared_ptr<ViewController> next;
  if (slot == 0) next = before_;
  if (slot == 2) next = after_;
  auto incoming = std::move(incoming_);
  incoming_.reset();
  before_.reset();
  after_.reset();
  scroll_->contentInset = {};
  if (next && next == incoming) {
    shown_ = {next};
    previous.front()->endAppearanceTransition();
    drop(previous.front());
    next->endAppearanceTransition();
  } else {
    next.reset();
    turnBack(incoming);
    // The page that stayed: its leaving is reversed.
    auto& stayed = *previous.front();
    if (stayed.appearanceState() == AppearanceState::disappearing) {
      stayed.beginAppearanceTransition(true, true);
      stayed.endAppearanceTransition();
    }
  }
  place();
  if (next)
    if (auto del = delegate.lock()) del->didFinishAnimating(*this, true, previous, true);
}

// Ends the running slide where it is going.
void PageViewController::finishSlide() {
  if (!slide_) return;
  Slide slide = std::move(*slide_);
  slide_.reset();
  scroll_->layer().removeAnimations(AnimatableProperty::bounds);
  slide.from->endAppearanceTransition();
  if (shown_.empty() || shown_.front() != slide.from) drop(slide.from);
  slide.to->endAppearanceTransition();
  place();
  // A drag under way (a run of wheel turns the slide cut into) goes on as a swipe from this page.
  if (scroll_->isDragging()) prepareNeighbours();
  if (slide.completion) slide.completion(true);
}

void PageViewController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, NavigationDirection direction,
    bool animated, std::function<void(bool)> completion) {
  if (controllers.empty()) return;
  auto next = controllers.front();
  finishSlide();
  if (swiping_) {
    // A page set in code takes over from the finger: what was coming in goes back.
    swiping_ = false;
    turnBack(incoming_);
    incoming_.reset();
    for (auto& page : {before_, after_})
      if (page != next) drop(page);
    before_.reset();
    after_.reset();
    scroll_->contentInset = {};
  }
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
  comeIn(next, slot, previous.front());
  slide_ = Slide{previous.front(), next, std::move(completion), ++slides_};
  auto weak = std::weak_ptr<ViewController>(weak_from_this());
  const unsigned token = slides_;
  const Point target = offsetOf(slot);
  View::animate(
      kSlideDuration, [&] { scroll_->setContentOffset(target); },
      [weak, token](bool) {
        auto pager = std::static_pointer_cast<PageViewController>(weak.lock());
        if (pager && pager->slide_ && pager->slide_->token == token) pager->finishSlide();
      });
}

}  // namespace platform::ui
