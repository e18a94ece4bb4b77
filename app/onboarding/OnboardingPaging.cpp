/*
 * Implements the pager's data source and delegate over the container's page list. A page's
 * neighbours are found from its position in `viewControllers`. A completed swipe moves the dots
 * and `currentIndex`, and the two show methods put a page on the pager.
 */
#include "onboarding/OnboardingPaging.h"

#include "extensions/PageViewControllerExtensions.h"
#include "extensions/ViewControllerExtensions.h"

namespace sentrova {

namespace ui = platform::ui;

// Pages are compared by address, so only the very object stored in the list is found; any other
// page gives -1.
int OnboardingPaging::indexOf(const ui::ViewController& page) {
  const Pages& list = viewControllers();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &page) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<ui::ViewController> OnboardingPaging::viewControllerBefore(
    ui::PageViewController&, ui::ViewController& page) {
  const int index = indexOf(page);
  // The first page (index 0) and an unknown page (-1) have no page before them; for example, index
  // 2 returns list[1].
  return index > 0 ? viewControllers()[static_cast<std::size_t>(index - 1)] : nullptr;
}

std::shared_ptr<ui::ViewController> OnboardingPaging::viewControllerAfter(
    ui::PageViewController&, ui::ViewController& page) {
  const int index = indexOf(page);
  const Pages& list = viewControllers();
  // There is no page after the last one or after an unknown page: with 5 pages, index 4 gives 4 +
  // 1 >= 5 and returns null.
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index) + 1];
}

void OnboardingPaging::didFinishAnimating(ui::PageViewController& pager, bool,
                                          const std::vector<std::shared_ptr<ui::ViewController>>&,
                                          bool completed) {
  // An abandoned swipe leaves the old page shown, so nothing changes; the page now shown is read
  // from the pager, not from the previous pages passed in.
  if (!completed || pager.viewControllers().empty()) return;
  const int index = indexOf(*pager.viewControllers().front());
  if (index < 0) return;
  showCurrentPageInDots(index);
  currentIndex = index;
}

void OnboardingPaging::showFirstPage(ui::ViewController& self, ui::View& container) {
  auto& pager = *pageViewController;
  pager.view().setBackgroundColor(ui::Color::clear());
  // With an empty list the pager is still embedded, just with no page set.
  if (!viewControllers().empty())
    pager.setViewControllers({viewControllers().front()},
                             ui::PageViewController::NavigationDirection::forward, false);
  embedChild(self, pageViewController, container);
}

void OnboardingPaging::showCurrentPage() {
  // `currentIndex` must lie within the list; it is not checked here.
  pageViewController->setViewControllers(
      {viewControllers()[static_cast<std::size_t>(currentIndex)]},
      ui::PageViewController::NavigationDirection::forward, true);
  showCurrentPageInDots(currentIndex);
}

}  // namespace sentrova
