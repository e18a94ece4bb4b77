#pragma once
// A plain table: sections of rows, each row a cell, stacked top to bottom in a scroll view, with
// optional section header and footer views and a table header and footer. Heights come from the
// delegate (default `rowHeight`). Cells are registered by a reuse identifier and dequeued: a cell
// that scrolls out of sight goes back to its identifier's pool and is handed out again
// (`prepareForReuse` first) instead of a new one being made. Only the visible rows have cells.
//
// Drawing order: rows lie below the table's header and footer, the section views and anything
// else added to the table (tips); among themselves a later row lies over an earlier one and a
// raised row (`TableViewCell::setRaised`) over all the others.
//
// Selection: a tap on a row (not on a control in it) selects it, with its cell's highlight, then
// tells the delegate. The selection stays, also while its row scrolls out of sight and back,
// until another row is selected, `deselectRow`, or `reloadData`, which clears it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Check.h"
#include "platform/foundation/WeakRef.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {

class TapGestureRecognizer;

struct IndexPath {
  int section = 0;
  int row = 0;
  auto operator<=>(const IndexPath&) const = default;
};

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRows(TableView& table, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) = 0;
};

// Every answer is optional.
class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // Below 0: the table's rowHeight.
  virtual double heightForRow(TableView&, IndexPath) { return -1; }
  virtual double heightForHeader(TableView&, int /*section*/) { return 0; }
  virtual double heightForFooter(TableView&, int /*section*/) { return 0; }
  virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
  virtual void willDisplay(TableView&, TableViewCell&, IndexPath) {}
  virtual void didSelectRow(TableView&, IndexPath) {}
};

class TableView : public ScrollView {
 public:
  enum class Style { plain };
  enum class SeparatorStyle { none, singleLine };
  static constexpr double kDeleteDuration = 0.3;

  explicit TableView(Style style = Style::plain);
  ~TableView() override;

  Style style() const { return style_; }
  // Held weakly.
  foundation::WeakRef<TableViewDataSource> dataSource;
  foundation::WeakRef<TableViewDelegate> delegate;

  double rowHeight = 44;
  SeparatorStyle separatorStyle = SeparatorStyle::singleLine;
  Color separatorColor = Color::rgba(0.78, 0.78, 0.8);
  bool allowsSelection = true;

  // Whole-table header and footer (laid out at their own heights, full width).
  std::shared_ptr<View> tableHeaderView() const { return tableHeader_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  // The view itself, which must already live in a std::shared_ptr (checked).
  void setTableHeaderView(View& view) {
    setTableHeaderView(detail::owning(view, "setTableHeaderView"));
  }
  std::shared_ptr<View> tableFooterView() const { return tableFooter_; }
  void setTableFooterView(std::shared_ptr<View> view);

  // Registration: the factory makes a new cell for the identifier.
  void registerCell(const std::string& identifier,
                    std::function<std::shared_ptr<TableViewCell>()> factory);
  template <class Cell>
  void registerClass(const std::string& identifier) {
    registerCell(identifier, [identifier] { return std::make_shared<Cell>(identifier); });
  }
  // A cell from the identifier's pool, or a new one; an unregistered identifier stops the
  // program.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                     IndexPath indexPath);
  // The same, taken as `Cell`: a cell of another class stops the program.
  template <class Cell>
  std::shared_ptr<Cell> dequeue(const std::string& identifier, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, indexPath));
    SENTROVA_CHECK(cell, "The cell dequeued for the identifier " + identifier +
                             " is of another class than the one it was taken as");
    return cell;
  }

  // Asks the data source and delegate again for everything; clears the selection.
  void reloadData();

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  // Selects the row (none: clears the selection) without telling the delegate.
  void selectRow(std::optional<IndexPath> indexPath);
  void deselectRow(IndexPath indexPath);
  // The data source has removed these rows already: their cells fade out and the rows below
  // move up, over kDeleteDuration when animated.
  void deleteRows(const std::vector<IndexPath>& indexPaths, bool animated);

  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRows(int section) const;
  Rect rectForRow(IndexPath indexPath) const;
  Rect rectForHeader(int section) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  // The cell of a visible row, or null.
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
  // The row at a point in the table's content, or none.
  std::optional<IndexPath> indexPathForRow(Point point) const;
  void scrollToRow(IndexPath indexPath, bool animated);

  void layoutSubviews() override;

  // How many cells were ever made (for checks of reuse).
  int cellsMade() const { return cellsMade_; }

 protected:
  void contentOffsetChanged() override;

 private:
  struct Section {
    double headerY = 0, headerHeight = 0;
    double footerY = 0, footerHeight = 0;
    std::vector<double> rowY, rowHeight;
    std::shared_ptr<View> header, footer;
  };
  void measure();
  void tile();
  void recycle(const std::shared_ptr<TableViewCell>& cell);
  void placeSectionViews();
  void tapped(TapGestureRecognizer& tap);
  // Puts the visible cells in drawing order at the bottom of the table's subviews.
  friend class TableViewCell;
  void orderCells();

  Style style_;
  std::vector<Section> sections_;
  double contentHeight_ = 0;
  bool needsReload_ = true;
  std::shared_ptr<View> tableHeader_, tableFooter_;
  std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::shared_ptr<TapGestureRecognizer> tap_;
  std::optional<IndexPath> selected_;
  int cellsMade_ = 0;
  bool tiling_ = false;
};

}  // namespace platform::ui
