// Page view controllers: swiping between pages from the data source, pages set in code, and the
// inner scroll view that can be switched off.

#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate {
 public:
  std::vector<std::shared_ptr<ViewController>> pages;
  int finished = 0;
  Pages() {
    for (int i = 0; i < 3; ++i) pages.push_back(std::make_shared<ViewController>());
  }
  int index(ViewController& page) const {
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i].get() == &page) return static_cast<int>(i);
    return -1;
  }
  std::shared_ptr<ViewController> viewControllerBefore(PageViewController&,
                                                       ViewController& page) override {
    int i = index(page);
    return i > 0 ? pages[static_cast<std::size_t>(i - 1)] : nullptr;
  }
  std::shared_ptr<ViewController> viewControllerAfter(PageViewController&,
                                                      ViewController& page) override {
    int i = index(page);
    return i + 1 < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(i + 1)]
                                                  : nullptr;
  }
  void didFinishAnimating(PageViewController&, bool,
                          const std::vector<std::shared_ptr<ViewController>>&,
                          bool completed) override {
    if (completed) ++finished;
  }
};

class PageViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    pages = std::make_shared<Pages>();
    pager = std::make_shared<PageViewController>();
    pager->dataSource = pages;
    pager->delegate = pages;
    window = std::make_shared<Window>();
    window->setRootViewController(pager);
    window->makeKeyAndVisible();
    pager->setViewControllers({pages->pages[0]}, PageViewController::NavigationDirection::forward,
                              false);
    window->layoutIfNeeded();
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  void swipe(double fromX, double toX) {
    TouchDispatcher touches(*window);
    touches.touchDown({fromX, 400});
    for (int i = 1; i <= 6; ++i) {
      Simulation::advance(0.016);
      touches.touchMove({fromX + (toX - fromX) * i / 6, 400});
    }
    touches.touchUp({toX, 400});
    Simulation::advance(1);
  }
  int shown() { return pages->index(*pager->viewControllers().front()); }
  std::shared_ptr<Pages> pages;
  std::shared_ptr<PageViewController> pager;
  std::shared_ptr<Window> window;
};

TEST_F(PageViewControllerTest, SwipesMoveBetweenNeighboursAndReportOnlyThen) {
  swipe(300, 100);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(pages->finished, 1);
  EXPECT_EQ(pages->pages[1]->view().convert(Point{0, 0}, nullptr).x, 0);
  swipe(100, 300);
  EXPECT_EQ(shown(), 0);
  swipe(100, 300);  // nothing before the first page: it springs back
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(pages->finished, 2);

  bool done = false;
  pager->setViewControllers({pages->pages[2]}, PageViewController::NavigationDirection::forward,
                            true, [&](bool) { done = true; });
  Simulation::advance(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(pages->finished, 2) << "a page set in code is not a finished swipe";
  EXPECT_EQ(pager->children().size(), 1u);
}

TEST_F(PageViewControllerTest, InnerScrollViewIsTheFirstSubviewAndCanBeSwitchedOff) {
  auto* scroll = dynamic_cast<ScrollView*>(pager->view().subviews().front().get());
  ASSERT_NE(scroll, nullptr);
  scroll->setScrollEnabled(false);
  swipe(300, 100);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(pages->finished, 0);
}

}  // namespace
