#pragma once
// The pager of the onboarding containers: a horizontal page view controller whose data source,
// delegate and inner scroll view's delegate are the container, over the container's pages (built
// on first use). The neighbours of a page are the pages before and after it in the list (found
// by identity; no wrap-around); a completed swipe makes the page shown the current one and moves
// the dots; the scroll view's drag only raises and clears `isUserScrolling`.

#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "extensions/PageViewControllerExtensions.h"
#include "onboarding/PagingDelegate.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

class OnboardingPaging : public PagingDelegate,
                         public platform::ui::PageViewControllerDataSource,
                         public platform::ui::PageViewControllerDelegate,
                         public platform::ui::ScrollViewDelegate {
 public:
  const std::shared_ptr<platform::ui::PageViewController> pageViewController =
      std::make_shared<platform::ui::PageViewController>(
          platform::ui::PageViewController::TransitionStyle::scroll,
          platform::ui::PageViewController::NavigationOrientation::horizontal);
  using Pages = std::vector<std::shared_ptr<platform::ui::ViewController>>;
  // The container's pages, in order, built on first read (their texts are translated then, once).
  Lazy<Pages> viewControllers{[this] { return std::make_shared<Pages>(makePages()); }};
  bool isUserScrolling = false;
  int currentIndex = 0;

  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController& pager, platform::ui::ViewController& page) override;
  void didFinishAnimating(
      platform::ui::PageViewController& pager, bool finished,
      const std::vector<std::shared_ptr<platform::ui::ViewController>>& previousViewControllers,
      bool completed) override;
  void scrollViewWillBeginDragging(platform::ui::ScrollView&) override { isUserScrolling = true; }
  void scrollViewWillEndDragging(platform::ui::ScrollView&, platform::ui::Point) override {
    isUserScrolling = false;
  }
  void scrollViewDidEndDragging(platform::ui::ScrollView&, bool willDecelerate) override {
    if (!willDecelerate) isUserScrolling = false;
  }
  void scrollViewDidEndDecelerating(platform::ui::ScrollView&) override { isUserScrolling = false; }

 protected:
  // Builds the container's pages (at the first read of `viewControllers`).
  virtual Pages makePages() const = 0;
  // Shows `index` as the current page in the dots.
  virtual void showCurrentPageInDots(int index) = 0;

  // Clear pager view, the container as its data source and delegates, the first page shown
  // (not animated), the pager embedded in `container`. `self` is the container.
  template <class Container>
  void setupPager(Container& self, platform::ui::View& container) {
    auto& pager = *pageViewController;
    pager.dataSource = self;
    pager.delegate = self;
    if (auto* scroll = scrollView(pager)) scroll->delegate = self;
    showFirstPage(self, container);
  }
  void showFirstPage(platform::ui::ViewController& self, platform::ui::View& container);
  // Shows the page at `currentIndex`, forward, animated, and the dot with it.
  void showCurrentPage();
  // The position of `page` in the list, or -1.
  int indexOf(const platform::ui::ViewController& page);
};

}  // namespace sentrova
