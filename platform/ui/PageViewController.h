#pragma once
// Pages side by side in a paging scroll view: one page shows; a swipe brings the neighbour that
// the data source gives, and the delegate hears that a swipe finished (never after a page is set
// in code). The inner scroll view is the first subview of the view, so it can be found and
// switched off (pages then change only in code); its delegate is free for the owner.
//
// While the pager is shown, a page that starts coming in (the finger moving towards it, or a
// slide in code starting) gets will-appear and the page leaving will-disappear; did-appear and
// did-disappear follow once the move has settled. A swipe that springs back reverses both: the
// page that was coming gets will- and did-disappear, the page that stays will- and did-appear.
// A page set in code while a slide runs ends that slide at once: one page is left. So does a drag
// (a finger, or the wheel) that begins while a slide runs; a drag under way when a slide ends goes
// on from the page the slide brought.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/WeakRef.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class PageViewController;

class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;
  virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController& pager,
                                                               ViewController& page) = 0;
  virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController& pager,
                                                              ViewController& page) = 0;
};

class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;
  virtual void willTransitionTo(PageViewController&,
                                const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
  virtual void didFinishAnimating(
      PageViewController&, bool /*finished*/,
      const std::vector<std::shared_ptr<ViewController>>& /*previousViewControllers*/,
      bool /*completed*/) {}
};

class PageViewController : public ViewController {
 public:
  enum class TransitionStyle { scroll };
  enum class NavigationOrientation { horizontal, vertical };
  enum class NavigationDirection { forward, reverse };

  explicit PageViewController(
      TransitionStyle style = TransitionStyle::scroll,
      NavigationOrientation orientation = NavigationOrientation::horizontal);

  foundation::WeakRef<PageViewControllerDataSource> dataSource;
  foundation::WeakRef<PageViewControllerDelegate> delegate;

  // The page shown (one), empty before the first is set.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return shown_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                          NavigationDirection direction, bool animated,
                          std::function<void(bool finished)> completion = {});

  void loadView() override;
  void viewDidLoad() override;

  static constexpr double kSlideDuration = ScrollView::kSettleDuration;

 private:
  struct Slide {
    std::shared_ptr<ViewController> from, to;
    std::function<void(bool)> completion;
    unsigned token = 0;
  };

  void place();
  void prepareNeighbours();
  void scrolled();
  void settled();
  void finishSlide();
  void comeIn(const std::shared_ptr<ViewController>& page, std::size_t slot,
              const std::shared_ptr<ViewController>& leaving);
  void turnBack(const std::shared_ptr<ViewController>& page);
  void show(const std::shared_ptr<ViewController>& page, std::size_t slot);
  void drop(const std::shared_ptr<ViewController>& page);
  bool isShowing() const { return appearanceState() == AppearanceState::appeared; }
  double pageLength() const;
  Point offsetOf(std::size_t slot) const;

  NavigationOrientation orientation_;
  std::shared_ptr<ScrollView> scroll_;
  std::vector<std::shared_ptr<ViewController>> shown_;
  // During a swipe: the neighbours, and the one coming in (its appearance begun).
  std::shared_ptr<ViewController> before_, after_, incoming_;
  bool swiping_ = false;
  std::optional<Slide> slide_;
  unsigned slides_ = 0;
};

}  // namespace platform::ui
