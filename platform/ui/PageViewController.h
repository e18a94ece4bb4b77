#pragma once
// Pages side by side in a paging scroll view: one page shows; a swipe brings the neighbour that
// the data source gives, and the delegate hears that a swipe finished (never after a page is set
// in code). The inner scroll view is the first subview of the view, so it can be found and
// switched off (pages then change only in code).

#include <functional>
#include <memory>
#include <vector>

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

  std::weak_ptr<PageViewControllerDataSource> dataSource;
  std::weak_ptr<PageViewControllerDelegate> delegate;

  // The page shown (one), empty before the first is set.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return shown_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                          NavigationDirection direction, bool animated,
                          std::function<void(bool finished)> completion = {});

  void loadView() override;
  void viewDidLoad() override;

 private:
  void place();
  void prepareNeighbours();
  void settled();
  void show(const std::shared_ptr<ViewController>& page, std::size_t slot);
  void drop(const std::shared_ptr<ViewController>& page);
  double pageLength() const;
  Point offsetOf(std::size_t slot) const;

  NavigationOrientation orientation_;
  std::shared_ptr<ScrollView> scroll_;
  std::vector<std::shared_ptr<ViewController>> shown_;
  std::shared_ptr<ViewController> before_, after_;
  bool settingInCode_ = false;
};

}  // namespace platform::ui
