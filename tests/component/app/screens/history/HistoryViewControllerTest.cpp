// The history screen on the simulated device: the stored instants as rows (oldest first, in the
// pinned time zone), deleting one, clearing all, reloading on the engine's notification, the
// selection highlight, and a clear-all that only a release on it fires.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/NavigationController.h"
#include "screens/history/HistoryItemTableViewCell.h"
#include "screens/history/HistoryViewController.h"
#include "screens/howtouse/HowToUseViewController.h"
#include "services/NotificationManager.h"
#include "support/Golden.h"
#include "support/ScreenTest.h"
#include "views/BubbleButton.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace fd = platform::foundation;

namespace {

// Builds a date from seconds since 1970. Fractions and negatives pass through as given: at(-0.5)
// is half a second before 1970, and at(std::nan("")) is a date no calendar can place.
fd::Date at(double since1970) { return fd::Date::fromTimeIntervalSince1970(since1970); }

// Each test runs with the process time zone pinned to UTC, so the row texts do not depend on the
// machine's zone. The previous zone is put back afterwards.
class HistoryScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Saves TZ before it is overwritten. When TZ was unset, oldZone_ stays empty, so TearDown
    // unsets it again rather than setting it to some value.
    if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
    // "UTC0" is the POSIX form for the zone UTC at offset zero. tzset() makes the C library
    // re-read TZ; without it, local-time conversions could keep using the old zone.
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    // Restores the zone before the base fixture tears down, so nothing in the base teardown sees
    // the pinned zone.
    if (oldZone_)
      setenv("TZ", oldZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    ScreenTest::TearDown();
  }
  std::shared_ptr<HistoryViewController> open() {
    return show(makeScreen<HistoryViewController>(std::make_shared<HistoryViewModel>()));
  }
  static void store(std::vector<fd::Date> dates) {
    Defaults().set(std::move(dates), Defaults::Key::history);
  }
  static std::optional<std::vector<fd::Date>> stored() {
    return Defaults().get<std::vector<fd::Date>>(Defaults::Key::history);
  }
  // The texts of the visible rows, top to bottom.
  static std::vector<std::string> texts(HistoryViewController& screen) {
    std::vector<std::string> out;
    // Only rows laid out on screen are read; rows scrolled out of view are not listed.
    for (auto ip : screen.tableView().indexPathsForVisibleRows()) {
      auto cell =
          std::dynamic_pointer_cast<HistoryItemTableViewCell>(screen.tableView().cellForRow(ip));
      out.push_back(cell->titleLabel->text());
    }
    return out;
  }

 private:
  // Empty when TZ was unset at SetUp.
  std::optional<std::string> oldZone_;
};

TEST_F(HistoryScreenTest, EmptyShowsThePlaceholderAndNoClearAll) {
  // The same fixture serves both passes. In the second pass, a float stored under the history key
  // must still read as no history: no rows, the placeholder shown and clear-all hidden.
  for (bool otherType : {false, true}) {
    SCOPED_TRACE(otherType ? "history of another type" : "nothing stored");
    if (otherType) Defaults().set(3.5f, Defaults::Key::history);
    auto screen = open();
    EXPECT_EQ(screen->tableView().numberOfRows(0), 0);
    EXPECT_FALSE(screen->emptyLabel->isHidden());
    EXPECT_TRUE(screen->clearAllButton().isHidden());
    if (!otherType) {
      EXPECT_TRUE(matchesGolden(draw(), "history_empty"));
    }
  }
}

TEST_F(HistoryScreenTest, RowsShowTheStoredInstantsOldestFirstInTheLocalTimeZone) {
  // Worked values in UTC: 1734911999.999 is 22/12/2024 23:59:59 once the .999 is dropped;
  // 1735084800 is exactly 25/12/2024 00:00:00; -0.5 rounds down to 31/12/1969 23:59:59. The rows
  // keep the stored order, not sorted order.
  store({at(1734911999.999), at(1735084800), at(-0.5), at(std::nan(""))});
  auto screen = open();
  EXPECT_EQ(texts(*screen), (std::vector<std::string>{"22/12/2024 23:59:59", "25/12/2024 00:00:00",
                                                      "31/12/1969 23:59:59", ""}))
      << "stored order, rounded down, before 1970; a date no calendar places is an empty row";
  EXPECT_TRUE(screen->emptyLabel->isHidden());
  EXPECT_FALSE(screen->clearAllButton().isHidden());
  // The list is stored again without the NaN entry and reloaded, so the golden image shows three
  // dated rows.
  store({at(1734911999.999), at(1735084800), at(-0.5)});
  screen->reloadHistory();
  settle();
  EXPECT_TRUE(matchesGolden(draw(), "history_three_rows"));
}

TEST_F(HistoryScreenTest, DeleteRemovesTheFirstEqualInstantAndClearStoresAnEmptyList) {
  store({at(100), at(200), at(200), at(300)});
  auto screen = open();
  auto row = [&](int i) {
    return std::dynamic_pointer_cast<HistoryItemTableViewCell>(
        screen->tableView().cellForRow({0, i}));
  };
  // Rows 1 and 2 both hold at(200). Deleting row 2 removes the first equal entry, which leaves
  // {100, 200, 300} either way.
  tap(*row(2)->deleteButton);  // the second of the two equal instants
  EXPECT_EQ(stored(), (std::vector<fd::Date>{at(100), at(200), at(300)}));
  tap(*row(0)->deleteButton);
  EXPECT_EQ(stored(), (std::vector<fd::Date>{at(200), at(300)}));
  EXPECT_EQ(screen->tableView().numberOfRows(0), 2);
  // An instant that is not in the list leaves the stored list untouched.
  screen->deleteEntry(at(999));  // no longer stored: nothing
  EXPECT_EQ(stored()->size(), 2u);

  tap(screen->clearAllButton());
  EXPECT_EQ(stored(), std::vector<fd::Date>{}) << "an empty list, not a removed key";
  EXPECT_FALSE(screen->emptyLabel->isHidden());
  EXPECT_TRUE(screen->clearAllButton().isHidden());
}

TEST_F(HistoryScreenTest, AReleaseOffClearAllKeepsTheHistory) {
  store({at(100), at(200)});
  auto screen = open();
  ui::Point from = centre(screen->clearAllButton());
  // The press starts on clear-all but is released 90 points below it, so the button never fires.
  drag(from, {from.x, from.y + 90});
  EXPECT_EQ(stored()->size(), 2u);
  EXPECT_EQ(screen->tableView().numberOfRows(0), 2);
}

TEST_F(HistoryScreenTest, ScrolledToTheEndTheLastRowShowsWholeAboveClearAll) {
  std::vector<fd::Date> dates;
  for (int i = 0; i < 20; ++i) dates.push_back(at(1000.0 * i));
  store(dates);
  auto screen = open();
  auto& table = screen->tableView();
  // Scrolling to the maximum offset brings row 19 into the bottom of the table, next to the
  // clear-all button.
  table.setContentOffset(table.maximumContentOffset());
  settle();
  auto last = std::dynamic_pointer_cast<HistoryItemTableViewCell>(table.cellForRow({0, 19}));
  ASSERT_TRUE(last);
  ui::Rect row = last->convert(last->bounds(), nullptr);
  ui::Rect button = screen->clearAllButton().convert(screen->clearAllButton().bounds(), nullptr);
  EXPECT_LE(row.maxY(), button.minY()) << "the whole row, its date and delete button, above it";
  // Deleting through the last row's button drops exactly the last stored date.
  tap(*last->deleteButton);
  dates.pop_back();
  EXPECT_EQ(stored(), dates);
}

TEST_F(HistoryScreenTest, TheEnginesNotificationReloadsAndATapSelectsUntilThen) {
  store({at(100), at(200), at(300)});
  auto screen = open();
  // Tapping the content view selects the row; the two-second wait below shows the selection is not
  // cleared by a timer.
  tapAt(centre(*screen->tableView().cellForRow({0, 1})->contentViewPtr()));
  EXPECT_EQ(screen->tableView().indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  EXPECT_FALSE(screen->tableView().cellForRow({0, 1})->selectedBackgroundView().isHidden());
  settle(2);
  EXPECT_EQ(screen->tableView().indexPathForSelectedRow(), (ui::IndexPath{0, 1})) << "kept";
  EXPECT_EQ(stored()->size(), 3u) << "a tap on the row deletes nothing";
  EXPECT_TRUE(matchesGolden(draw(), "history_one_selected"));

  // An alarm recorded while the tab is covered: the list has grown when it shows again.
  screen->view().setHidden(true);
  store({at(100), at(200), at(300), at(400)});
  NotificationManager<>::historyWasUpdated().post();
  screen->view().setHidden(false);
  settle();
  EXPECT_EQ(screen->tableView().numberOfRows(0), 4);
  EXPECT_EQ(screen->tableView().indexPathForSelectedRow(), std::nullopt);
}

TEST_F(HistoryScreenTest, TheHowToLinkPushesTheGuide) {
  auto screen = open();
  tap(screen->howToUseButton());
  settle();
  EXPECT_NE(dynamic_cast<HowToUseViewController*>(container->nc->topViewController()), nullptr);
}

TEST_F(HistoryScreenTest, DefaultOnTheClassicPhoneAndTheTablet) {
  for (const auto* profile : {&ui::DeviceProfile::classic(), &ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile->name);
    ui::DeviceProfile::setCurrent(*profile);
    auto screen = open();
    // The navigation bar is 90 points tall plus the profile's top safe-area inset.
    EXPECT_EQ(screen->navBarView().frame().height(), profile->safeAreaInsets.top + 90);
    EXPECT_TRUE(matchesGolden(draw(), "history_default_" + profile->name));
  }
}

}  // namespace
