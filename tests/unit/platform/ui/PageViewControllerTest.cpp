// Page view controllers: swiping between pages from the data source (by finger or by wheel),
// pages set in code, and the inner scroll view that can be switched off.

#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

// Writes its appearance calls into a shared record: "1+" will appear, "1*" did appear, "1-" will
// disappear, "1/" did disappear.
class Page : public ViewController {
 public:
  // The record is held by reference, so it must outlive every appearance call; here both it and
  // the pages live in one Pages object.
  Page(int number, std::string& record) : number_(number), record_(record) {}
  void viewWillAppear(bool) override { note('+'); }
  void viewDidAppear(bool) override { note('*'); }
  void viewWillDisappear(bool) override { note('-'); }
  void viewDidDisappear(bool) override { note('/'); }

 private:
  // Page 1 about to appear adds "1+ ".
  void note(char what) { record_ += std::to_string(number_) + what + " "; }
  int number_;
  std::string& record_;
};

// One object is both data source and delegate over pages 0 to 2, sharing one appearance record;
// finished counts completed transitions only.
class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate {
 public:
  std::vector<std::shared_ptr<ViewController>> pages;
  std::string record;
  int finished = 0;
  Pages() {
    for (int i = 0; i < 3; ++i) pages.push_back(std::make_shared<Page>(i, record));
  }
  // Matches by identity, not by value, and gives -1 for a controller that is not one of the pages.
  int index(ViewController& page) const {
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i].get() == &page) return static_cast<int>(i);
    return -1;
  }
  // Page 0 (index 0) and an unknown controller (index -1) both get null, meaning nothing before,
  // so a swipe that way springs back.
  std::shared_ptr<ViewController> viewControllerBefore(PageViewController&,
                                                       ViewController& page) override {
    int i = index(page);
    return i > 0 ? pages[static_cast<std::size_t>(i - 1)] : nullptr;
  }
  // Page 2 gets null, since 3 < 3 fails.
  std::shared_ptr<ViewController> viewControllerAfter(PageViewController&,
                                                      ViewController& page) override {
    int i = index(page);
    return i + 1 < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(i + 1)]
                                                  : nullptr;
  }
  // The previous controllers are ignored; a spring-back reports not completed and leaves the count
  // alone.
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
    // The same object fills both roles.
    pager->dataSource = pages;
    pager->delegate = pages;
    window = std::make_shared<Window>();
    window->setRootViewController(pager);
    window->makeKeyAndVisible();
    // Set unanimated, so page 0 is already settled with no slide pending when the tests begin.
    pager->setViewControllers({pages->pages[0]}, PageViewController::NavigationDirection::forward,
                              false);
    window->layoutIfNeeded();
  }
  void TearDown() override {
    window.reset();
    Simulation::reset();
  }
  // Drags through the given x positions, 16 ms apart, then lifts and lets the pager settle.
  void drag(std::initializer_list<double> xs, double settle = 1) {
    // Each leg between consecutive positions becomes six moves 16 ms apart; {300, 280} gives
    // 296.7, 293.3 … 280.
    TouchDispatcher touches(*window);
    auto x = xs.begin();
    touches.touchDown({*x, 400});
    double last = *x;
    for (++x; x != xs.end(); ++x) {
      for (int i = 1; i <= 6; ++i) {
        Simulation::advance(0.016);
        touches.touchMove({last + (*x - last) * i / 6, 400});
      }
      last = *x;
    }
    // Lifted straight after the last move, with no resting pause.
    touches.touchUp({last, 400});
    Simulation::advance(settle);
  }
  void swipe(double fromX, double toX) { drag({fromX, toX}); }
  // Index of the first shown controller; it needs viewControllers to be non-empty.
  int shown() { return pages->index(*pager->viewControllers().front()); }
  std::shared_ptr<Pages> pages;
  std::shared_ptr<PageViewController> pager;
  std::shared_ptr<Window> window;
};

// A leftward swipe counts one finish and leaves page 1 at window x 0. A swipe before the first
// page springs back without counting. A page set in code runs its completion, adds no finish and
// leaves one child.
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

// Two small leftward moves of 10 and 20 points start the transition. Only the page after is asked
// to appear; page 2 is not.
TEST_F(PageViewControllerTest, APageAppearsAsItComesInAndOnceSettled) {
  pages->record.clear();
  TouchDispatcher touches(*window);
  touches.touchDown({300, 400});
  Simulation::advance(0.016);
  touches.touchMove({290, 400});
  touches.touchMove({280, 400});
  EXPECT_EQ(pages->record, "1+ 0- ") << "only the page coming in, not both neighbours";
  touches.touchMove({100, 400});
  touches.touchUp({100, 400});
  EXPECT_EQ(pages->record, "1+ 0- ") << "nothing more until it settles";
  Simulation::advance(1);
  // Both did-calls come only once the settle time has passed.
  EXPECT_EQ(pages->record, "1+ 0- 0/ 1* ");
  EXPECT_EQ(shown(), 1);
}

// Net 10 points left, so it springs back. The calls unwind in reverse: the incoming page will and
// did disappear, and page 0 will and did appear again.
TEST_F(PageViewControllerTest, ASwipeThatSpringsBackReversesTheCalls) {
  pages->record.clear();
  drag({300, 280, 250, 290});  // a little way, then back: the page stays
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(pages->record, "1+ 0- 1- 1/ 0+ 0* ");
  EXPECT_EQ(pages->finished, 0);
  EXPECT_EQ(pager->children().size(), 1u);

  swipe(300, 100);
  pages->record.clear();
  // Starting on page 1, the finger goes right towards page 0 and then past the start towards page
  // 2. Each abandoned candidate gets its disappear pair. Page 1 receives its single will-disappear
  // once, across both directions, before reappearing.
  drag({200, 230, 170, 200});  // towards the first page, then the third, then back
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(pages->record, "0+ 1- 0- 0/ 2+ 2- 2/ 1+ 1* ");
  EXPECT_EQ(pager->children().size(), 1u);
}

// The will-calls come as the slide starts; the did-calls come only after kSlideDuration.
TEST_F(PageViewControllerTest, APageSetInCodeSlidesInWithItsCallsAroundTheSlide) {
  pages->record.clear();
  pager->setViewControllers({pages->pages[1]}, PageViewController::NavigationDirection::forward,
                            true);
  EXPECT_EQ(pages->record, "1+ 0- ");
  Simulation::advance(PageViewController::kSlideDuration / 2);
  EXPECT_EQ(pages->record, "1+ 0- ");
  Simulation::advance(PageViewController::kSlideDuration);
  EXPECT_EQ(pages->record, "1+ 0- 0/ 1* ");
}

// The second request comes a third of the way into the first slide. The record shows the first
// slide's did-calls before the second's calls begin, and the completions run in request order.
TEST_F(PageViewControllerTest, ASecondSlideDuringTheFirstLeavesExactlyOnePage) {
  std::vector<int> completions;
  pages->record.clear();
  for (int i : {1, 2}) {
    pager->setViewControllers({pages->pages[static_cast<std::size_t>(i)]},
                              PageViewController::NavigationDirection::forward, true,
                              [&completions, i](bool) { completions.push_back(i); });
    Simulation::advance(PageViewController::kSlideDuration / 3);
  }
  Simulation::advance(1);
  window->layoutIfNeeded();
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(completions, (std::vector<int>{1, 2}));
  EXPECT_EQ(pages->record, "1+ 0- 0/ 1* 2+ 1- 1/ 2* ");
  ASSERT_EQ(pager->children().size(), 1u);
  EXPECT_EQ(pager->children().front(), pages->pages[2]);
  // The pager's first subview is its inner scroll view, which must end up holding one page view.
  auto& scroll = *pager->view().subviews().front();
  EXPECT_EQ(scroll.subviews().size(), 1u);
  EXPECT_EQ(pages->pages[2]->view().convert(Point{0, 0}, nullptr).x, 0);
  // isViewLoaded is checked first so that page 0's view is only asked for when it already exists;
  // either way it must not be in a view hierarchy.
  EXPECT_FALSE(pages->pages[0]->isViewLoaded() && pages->pages[0]->view().superview());
}

// The inner scroll view's delegate is the owner's, while the pager keeps working.
class ScrollRecord : public ScrollViewDelegate {
 public:
  std::string calls;
  void scrollViewWillBeginDragging(ScrollView&) override { calls += "begin "; }
  void scrollViewWillEndDragging(ScrollView&, Point) override { calls += "willEnd "; }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    calls += decelerate ? "end+ " : "end ";
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { calls += "settled "; }
  // Runs of scroll callbacks collapse to one word, so the expected string does not depend on how
  // many frames scrolled; 7 is the length of "scroll ".
  void scrollViewDidScroll(ScrollView&) override {
    if (calls.size() < 7 || calls.substr(calls.size() - 7) != "scroll ") calls += "scroll ";
  }
};

// Replacing the inner scroll view's delegate must not stop the pager from changing pages and
// counting the finish.
TEST_F(PageViewControllerTest, TheScrollViewsDelegateHearsTheDragWithoutTakingThePagersPart) {
  auto* scroll = dynamic_cast<ScrollView*>(pager->view().subviews().front().get());
  ASSERT_NE(scroll, nullptr);
  auto record = std::make_shared<ScrollRecord>();
  scroll->delegate = record;
  swipe(300, 100);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(pages->finished, 1);
  // Dragging, a release that decelerates, then scrolling while it settles.
  EXPECT_EQ(record->calls, "begin scroll willEnd end+ scroll settled ");
}

// With scrolling off, the swipe moves nothing and reports no finish.
TEST_F(PageViewControllerTest, InnerScrollViewIsTheFirstSubviewAndCanBeSwitchedOff) {
  auto* scroll = dynamic_cast<ScrollView*>(pager->view().subviews().front().get());
  ASSERT_NE(scroll, nullptr);
  scroll->setScrollEnabled(false);
  swipe(300, 100);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(pages->finished, 0);
}

// A sideways turn of the wheel or touchpad turns one page, as a swipe does; the pager's own
// calls come around it. With its scrolling off (the question flows) the wheel changes nothing.
TEST_F(PageViewControllerTest, ASidewaysWheelTurnsOnePageUnlessScrollingIsOff) {
  // Each turn is followed by a wait of kWheelPause plus a second, so it ends and settles before
  // the next.
  auto wheel = [&](double dx, double dy) {
    ScrollView::scrollWheel(*window, {200, 400}, {dx, dy});
    Simulation::advance(ScrollView::kWheelPause + 1);
  };
  pages->record.clear();
  wheel(40, 0);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(pages->record, "1+ 0- 0/ 1* ");
  EXPECT_EQ(pages->finished, 1);
  EXPECT_EQ(pages->pages[1]->view().convert(Point{0, 0}, nullptr).x, 0);
  wheel(0, 40);
  EXPECT_EQ(shown(), 1) << "the pager does not scroll up and down";
  // Even half a point sideways turns a whole page back.
  wheel(-0.5, 0);
  EXPECT_EQ(shown(), 0);
  // Page 0 has nothing before it, so the count stays at two finishes.
  wheel(-40, 0);
  EXPECT_EQ(shown(), 0) << "nothing before the first page";
  EXPECT_EQ(pages->finished, 2);

  auto* scroll = dynamic_cast<ScrollView*>(pager->view().subviews().front().get());
  ASSERT_NE(scroll, nullptr);
  // With scrolling off, a forward wheel turn leaves page 0 and a single child.
  scroll->setScrollEnabled(false);
  wheel(40, 0);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(pages->finished, 2);
  EXPECT_EQ(pager->children().size(), 1u);
}

}  // namespace
