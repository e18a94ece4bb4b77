// Tables: rows laid out from the delegate's heights, cells reused as rows scroll out of sight,
// deletion, headers, separators, and the cell base classes built on them.

#include <gtest/gtest.h>

#include <any>

#include "platform/foundation/Runtime.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "views/BaseSeparatorTableViewCell.h"
#include "views/BaseSpaceTableViewCell.h"

using namespace platform::ui;
using namespace sentrova;
using platform::foundation::Simulation;

namespace {

// Counts setupLayout calls and records every value passed to configure, so tests can tell
// creation-time set-up from per-model configuration.
class NumberCell : public BaseTableViewCell<int> {
 public:
  static constexpr const char* kReuseIdentifier = "NumberCell";
  using BaseTableViewCell::BaseTableViewCell;
  int setups = 0;
  std::vector<int> configured;
  void setupLayout() override { ++setups; }
  void configure(const int& value) override { configured.push_back(value); }
};

// Rows 0..n-1 in one section, every third row 80 points high, the others 40; a header of 30.
class Numbers : public TableViewDataSource, public TableViewDelegate {
 public:
  // The model. numberOfRows reports its size, so tests change it before reloadData or deleteRows
  // to keep the table and the data in step.
  std::vector<int> rows;
  std::vector<IndexPath> selected;
  bool grayRows = false;  // rows with the platform's gray selection highlight
  int numberOfRows(TableView&, int) override { return static_cast<int>(rows.size()); }
  // Dequeues a NumberCell under its reuse identifier and writes the row's number as its model. The
  // index into rows relies on the table asking only for rows below numberOfRows.
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath ip) override {
    auto cell = dequeueCell<NumberCell>(table, ip);
    cell->setModel(rows[static_cast<std::size_t>(ip.row)]);
    if (grayRows) cell->selectionStyle = TableViewCell::SelectionStyle::gray;
    return cell;
  }
  // The height depends on the row index, not the value. Of 100 rows, the indices divisible by 3
  // (0, 3, …, 99) make 34 rows of 80, and the other 66 are 40.
  double heightForRow(TableView&, IndexPath ip) override { return ip.row % 3 == 0 ? 80 : 40; }
  double heightForHeader(TableView&, int) override { return 30; }
  std::shared_ptr<View> viewForHeader(TableView&, int) override { return View::make(); }
  void didSelectRow(TableView&, IndexPath ip) override { selected.push_back(ip); }
};

class TableViewTest : public ::testing::Test {
 protected:
  // Resets the simulated clock and animations, then loads 100 rows into a 390 by 400 table. The
  // cell is registered before the data source is set, and layoutIfNeeded runs last so visible
  // cells exist before each test reads them.
  void SetUp() override {
    Simulation::reset();
    numbers = std::make_shared<Numbers>();
    for (int i = 0; i < 100; ++i) numbers->rows.push_back(i);
    table = std::make_shared<TableView>();
    table->setFrame({0, 0, 390, 400});
    registerCell<NumberCell>(*table);
    table->dataSource = numbers;
    table->delegate = numbers;
    table->layoutIfNeeded();
  }
  void TearDown() override { Simulation::reset(); }
  std::shared_ptr<Numbers> numbers;
  std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, RowsStackBelowTheHeaderAtTheDelegatesHeights) {
  // The header takes y 0 to 30. Row 0 starts at 30 and is 80 high, and row 1 starts at 30 + 80 =
  // 110 with 40.
  EXPECT_EQ(table->rectForHeader(0), (Rect{0, 0, 390, 30}));
  EXPECT_EQ(table->rectForRow({0, 0}), (Rect{0, 30, 390, 80}));
  EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 110, 390, 40}));
  // 30 + 2720 + 2640 = 5390 points of content.
  EXPECT_DOUBLE_EQ(table->contentSize().height, 30 + 34 * 80 + 66 * 40);
  // Only what the 400 points show has cells: row 6 starts at 350, row 7 at 430.
  auto visible = table->indexPathsForVisibleRows();
  ASSERT_EQ(visible.size(), 7u);
  EXPECT_EQ(visible.back(), (IndexPath{0, 6}));
  // Cells are placed in content coordinates, at exactly the rect the table computes for their row.
  EXPECT_EQ(table->cellForRow({0, 2})->frame(), table->rectForRow({0, 2}));
}

TEST_F(TableViewTest, ScrollingReusesCellsInsteadOfMakingNewOnes) {
  // The baseline is the count of cells created by the first layout, which made the seven visible
  // ones.
  int made = table->cellsMade();
  // Scrolls from 0 to 1998 in 37-point steps, each shorter than any row. The allowance of two
  // covers windows along the list that hold more rows than the first one did.
  for (double y = 0; y < 2000; y += 37) table->setContentOffset({0, y});
  EXPECT_LE(table->cellsMade(), made + 2) << "scrolled-out cells come back for new rows";
  // This front cell has been reused for many rows. Its model equals the first visible row's index
  // because each row's value is its index.
  auto cell = std::dynamic_pointer_cast<NumberCell>(table->visibleCells().front());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->setups, 1) << "set-up runs once per cell, not per use";
  auto first = table->indexPathsForVisibleRows().front();
  EXPECT_EQ(cell->model(), first.row);
}

TEST_F(TableViewTest, DeletingARowFadesItsCellAndMovesTheRowsBelowUp) {
  // Keeps the actual cell objects of rows 1 and 2, so the checks afterwards concern the same
  // instances.
  auto doomed = table->cellForRow({0, 1});
  auto below = table->cellForRow({0, 2});
  // The model shrinks first, so the table's new count of 99 agrees with the data source when
  // deleteRows asks it.
  numbers->rows.erase(numbers->rows.begin() + 1);
  table->deleteRows({{0, 1}}, true);
  // The index changes at once, even though the cell's movement is animated.
  EXPECT_EQ(table->cellForRow({0, 1}), below);
  EXPECT_EQ(table->numberOfRows(0), 99);
  Simulation::advance(TableView::kDeleteDuration / 2);
  // The layer position is the cell's centre, so arriving at row 1 would put it at 110 + 20 = 130.
  // A value strictly above that shows the move is still under way halfway through.
  double midway = below->layer().presentation().position.y;
  EXPECT_LT(midway, 150 + 40 + 20) << "moving up from its old row";
  EXPECT_GT(midway, 110 + 20);
  Simulation::advance(TableView::kDeleteDuration);
  // The full duration has passed. The faded cell is detached and its alpha is back at 1, so a
  // later reuse shows it opaque.
  EXPECT_EQ(doomed->superview(), nullptr) << "back in the pool";
  EXPECT_DOUBLE_EQ(doomed->alpha(), 1);
  EXPECT_EQ(below->frame(), (Rect{0, 110, 390, 40})) << "row 2 became row 1";
}

TEST_F(TableViewTest, ReloadTakesTheNewDataAndTapsSelectRows) {
  numbers->rows = {7, 8};
  table->reloadData();
  EXPECT_EQ(table->visibleCells().size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<NumberCell>(table->cellForRow({0, 1}))->model(), 8);
  TouchDispatcher touches(*table);
  // With two rows, row 0 spans 30 to 110 and row 1 spans 110 to 150, so y 130 hits row 1.
  touches.touchDown({100, 30 + 80 + 20});
  touches.touchUp({100, 30 + 80 + 20});
  touches.touchDown({100, 15});  // the header is no row
  touches.touchUp({100, 15});
  EXPECT_EQ(numbers->selected, (std::vector<IndexPath>{{0, 1}}));
  // The separator style takes effect on the next reloadData, which hides every visible cell's
  // separator.
  table->separatorStyle = TableView::SeparatorStyle::none;
  table->reloadData();
  for (auto& cell : table->visibleCells()) EXPECT_TRUE(cell->separatorView().isHidden());
}

// Where each view lies among the table's subviews (bottom first).
std::size_t depth(const TableView& table, const View* view) {
  // A lower index is drawn beneath a higher one. When the view is missing, the function records a
  // failure and returns 0 so the caller can go on.
  const auto& subs = table.subviews();
  for (std::size_t i = 0; i < subs.size(); ++i)
    if (subs[i].get() == view) return i;
  ADD_FAILURE() << "not in the table";
  return 0;
}

// A table header view, an extra subview and a raised row 2 together check the stacking order: the
// raised cell sits above all other rows but below the header and the extra view.
TEST_F(TableViewTest, ARaisedRowLiesOverTheOtherRowsAndUnderEverythingElse) {
  auto header = View::make({0, 0, 390, 20});
  table->setTableHeaderView(header);
  table->layoutIfNeeded();
  auto tip = View::make({0, 100, 200, 40});
  table->addSubview(tip);
  table->cellForRow({0, 2})->setRaised(true);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    auto raised = table->cellForRow({0, 2});
    ASSERT_TRUE(raised);
    EXPECT_TRUE(raised->isRaised());
    // Tracks the previous non-raised row's index, so the unraised rows must appear in ascending
    // order by row.
    std::size_t previous = 0;
    for (auto ip : table->indexPathsForVisibleRows()) {
      auto at = depth(*table, table->cellForRow(ip).get());
      if (ip.row != 2) {
        EXPECT_LT(at, depth(*table, raised.get())) << "row " << ip.row;
        EXPECT_GE(at, previous) << "a later row lies over an earlier one";
        previous = at;
      }
      EXPECT_LT(at, depth(*table, header.get()));
      EXPECT_LT(at, depth(*table, tip.get()));
    }
  };
  check("raised");
  // Scrolling creates or reuses cells for rows newly in view, and these must still be inserted
  // below the raised cell and beneath the header and the extra view.
  table->setContentOffset({0, 60});  // rows come in below
  check("scrolled");
  // Once lowered, row 2 goes back into row order, beneath row 3.
  table->cellForRow({0, 2})->setRaised(false);
  EXPECT_LT(depth(*table, table->cellForRow({0, 2}).get()),
            depth(*table, table->cellForRow({0, 3}).get()));
}

TEST_F(TableViewTest, ASelectedRowKeepsItsHighlightUntilTheTableReloads) {
  // The gray style applies only to cells produced after this, hence the reload.
  numbers->grayRows = true;
  table->reloadData();
  TouchDispatcher touches(*table);
  // No table header is set here, so rows start at 30 and y 130 lies in row 1 (110 to 150).
  touches.touchDown({100, 130});  // row 1
  touches.touchUp({100, 130});
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
  EXPECT_EQ(numbers->selected, (std::vector<IndexPath>{{0, 1}}));
  auto highlighted = [&] {
    std::vector<int> rows;
    for (auto ip : table->indexPathsForVisibleRows()) {
      auto cell = table->cellForRow(ip);
      // Each visible cell's selected state must match whether its selected background is shown.
      // The rows that are selected are collected.
      EXPECT_EQ(cell->isSelected(), !cell->selectedBackgroundView().isHidden());
      if (cell->isSelected()) rows.push_back(ip.row);
    }
    return rows;
  };
  EXPECT_EQ(highlighted(), (std::vector<int>{1}));

  // At offset 1500, row 1 is out of view. The cells now showing were reused from earlier rows,
  // including row 1's.
  table->setContentOffset({0, 1500});
  EXPECT_TRUE(highlighted().empty()) << "the reused cells come back unselected";
  table->setContentOffset({0, 0});
  EXPECT_EQ(highlighted(), (std::vector<int>{1})) << "kept while out of sight";

  // Deleting row 0 without animation moves the selected row from index 1 to index 0.
  numbers->rows.erase(numbers->rows.begin());
  table->deleteRows({{0, 0}}, false);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0})) << "follows its row up";

  table->reloadData();
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_TRUE(highlighted().empty());

  // Without the gray style a selected row shows no highlight.
  table->selectRow(IndexPath{0, 3});
  auto cell = table->cellForRow({0, 3});
  cell->selectionStyle = TableViewCell::SelectionStyle::none;
  cell->setSelected(true);
  EXPECT_TRUE(cell->selectedBackgroundView().isHidden());
}

TEST_F(TableViewTest, CellOfAnotherClassStopsTheProgram) {
  // The "Other" factory builds a plain TableViewCell. Dequeuing it as NumberCell must abort with
  // "another class", and an unregistered identifier must abort with "no cell registered".
  table->registerCell("Other", [] { return std::make_shared<TableViewCell>("Other"); });
  EXPECT_DEATH(table->dequeue<NumberCell>("Other", {0, 0}), "another class");
  EXPECT_DEATH(table->dequeueReusableCell("Missing", {0, 0}), "no cell registered");
}

TEST(BaseTableViewCell, ModelWritesConfigureEachTimeAndReuseCancelsSubscriptions) {
  // create runs setupLayout once, and configure waits for the first model write.
  auto cell = NumberCell::create<NumberCell>();
  EXPECT_EQ(cell->setups, 1);
  EXPECT_TRUE(cell->configured.empty());
  // Each non-null write configures, even when it repeats the same value. Writing nullopt
  // configures nothing.
  cell->setModel(5);
  cell->setModel(5);
  cell->setModel(std::nullopt);
  EXPECT_EQ(cell->configured, (std::vector<int>{5, 5}));
  bool cancelled = false;
  // prepareForReuse runs each stored cancellable, which flips the flag.
  cell->cancellables.emplace_back([&] { cancelled = true; });
  cell->setModel(9);
  cell->prepareForReuse();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(cell->model(), 9) << "the old model stays until the next write";
  // Defaults of the base cell after prepareForReuse.
  EXPECT_EQ(cell->selectionStyle, TableViewCell::SelectionStyle::none);
  EXPECT_DOUBLE_EQ(cell->separatorInset.left, 390);
}

TEST(BaseTableViewCell, SeparatorCellDrawsItsLineAtTheTopInsetThirty) {
  auto cell = BaseSeparatorTableViewCell::create<BaseSeparatorTableViewCell>();
  // A 390-point-wide cell gives a line at x 30 that is 330 = 390 − 30 − 30 wide and 1 high, at the
  // top.
  cell->setFrame({0, 0, 390, 20});
  cell->layoutIfNeeded();
  const View& line = cell->separatorViewView.get();
  EXPECT_EQ(line.frame(), (Rect{30, 0, 330, 1}));
  ASSERT_TRUE(line.backgroundColor());
  EXPECT_NEAR(line.backgroundColor()->red, 0xCE / 255.0, 1e-9);
  // Both reuse identifiers equal their class names. The space cell reports its identifier and
  // turns selection highlighting off.
  EXPECT_EQ(std::string(BaseSeparatorTableViewCell::kReuseIdentifier),
            "BaseSeparatorTableViewCell");
  EXPECT_EQ(std::string(BaseSpaceTableViewCell::kReuseIdentifier), "BaseSpaceTableViewCell");
  auto space = BaseSpaceTableViewCell::create<BaseSpaceTableViewCell>();
  EXPECT_EQ(space->reuseIdentifier(), "BaseSpaceTableViewCell");
  EXPECT_EQ(space->selectionStyle, TableViewCell::SelectionStyle::none);
}

}  // namespace
