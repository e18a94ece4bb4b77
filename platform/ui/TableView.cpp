/*
 * Runs a table inside a scroll view. measure asks the data source and delegate for each section's
 * header, row and footer heights and stacks them into offsets. tile keeps one cell for each row in
 * sight and returns the others to per-identifier pools, and orderCells keeps the cells in drawing
 * order below the other subviews. layoutSubviews reloads when a reload is pending or the width has
 * changed, and otherwise tiles; scrolling tiles through contentOffsetChanged. Both visible_ and
 * selected_ are keyed by index path, so deleteRows renumbers them before measuring again.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <set>

#include "platform/foundation/Check.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {

namespace fd = platform::foundation;

TableView::TableView(Style style) : style_(style) {
  alwaysBounceVertical = true;
  setBackgroundColor(Color::white());
  tap_ = std::make_shared<TapGestureRecognizer>();
  // Touches still reach the views under the tap while it is being recognised.
  tap_->cancelsTouchesInView = false;
  tap_->addTarget([this](GestureRecognizer& g) { tapped(static_cast<TapGestureRecognizer&>(g)); });
  addGestureRecognizer(tap_);
}

TableView::~TableView() = default;

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (tableHeader_) tableHeader_->removeFromSuperview();
  tableHeader_ = std::move(view);
  if (tableHeader_) addSubview(tableHeader_);
  // The header's height shifts every section, so offsets are measured again at the next layout.
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooter_) tableFooter_->removeFromSuperview();
  tableFooter_ = std::move(view);
  if (tableFooter_) addSubview(tableFooter_);
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::registerCell(const std::string& identifier,
                             std::function<std::shared_ptr<TableViewCell>()> factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              IndexPath) {
  // Pools hand back the most recently recycled cell first. Only reused cells get prepareForReuse;
  // new ones come from the registered factory and are counted in cellsMade_.
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  SENTROVA_CHECK(factory != factories_.end() && factory->second,
                 "Unable to dequeue a cell with identifier " + identifier +
                     ": no cell registered for it (register one first)");
  ++cellsMade_;
  return factory->second();
}

int TableView::numberOfRows(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowY.size());
}

Rect TableView::rectForRow(IndexPath ip) const {
  if (ip.row < 0 || ip.row >= numberOfRows(ip.section)) return {};
  const auto& s = sections_[static_cast<std::size_t>(ip.section)];
  auto r = static_cast<std::size_t>(ip.row);
  return {0, s.rowY[r], bounds().width(), s.rowHeight[r]};
}

Rect TableView::rectForHeader(int section) const {
  if (section < 0 || section >= numberOfSections()) return {};
  const auto& s = sections_[static_cast<std::size_t>(section)];
  return {0, s.headerY, bounds().width(), s.headerHeight};
}

void TableView::measure() {
  // Old section views are removed first, because sections_ is rebuilt and the delegate may hand
  // back other views.
  for (auto& s : sections_) {
    if (s.header) s.header->removeFromSuperview();
    if (s.footer) s.footer->removeFromSuperview();
  }
  sections_.clear();
  auto source = dataSource.lock();
  auto del = delegate.lock();
  double width = bounds().width();
  double y = 0;
  if (tableHeader_) {
    tableHeader_->setFrame({0, 0, width, tableHeader_->frame().height()});
    y = tableHeader_->frame().height();
  }
  int count = source ? source->numberOfSections(*this) : 0;
  for (int section = 0; section < count; ++section) {
    Section s;
    s.headerY = y;
    // Negative heights count as 0, and a section view is asked for only when its height is above
    // 0.
    s.headerHeight = del ? std::max(0.0, del->heightForHeader(*this, section)) : 0;
    if (del && s.headerHeight > 0) s.header = del->viewForHeader(*this, section);
    y += s.headerHeight;
    int rows = source->numberOfRows(*this, section);
    for (int row = 0; row < rows; ++row) {
      double h = del ? del->heightForRow(*this, {section, row}) : -1;
      if (h < 0) h = rowHeight;
      s.rowY.push_back(y);
      s.rowHeight.push_back(h);
      y += h;
    }
    s.footerY = y;
    s.footerHeight = del ? std::max(0.0, del->heightForFooter(*this, section)) : 0;
    if (del && s.footerHeight > 0) s.footer = del->viewForFooter(*this, section);
    y += s.footerHeight;
    sections_.push_back(std::move(s));
  }
  if (tableFooter_) {
    tableFooter_->setFrame({0, y, width, tableFooter_->frame().height()});
    y += tableFooter_->frame().height();
  }
  contentHeight_ = y;
  // The content width records the bounds width at measure time; layoutSubviews compares the two to
  // detect a resize.
  setContentSize({width, contentHeight_});
  placeSectionViews();
}

void TableView::placeSectionViews() {
  double width = bounds().width();
  for (auto& s : sections_) {
    if (s.header) {
      s.header->setFrame({0, s.headerY, width, s.headerHeight});
      addSubview(s.header);
    }
    if (s.footer) {
      s.footer->setFrame({0, s.footerY, width, s.footerHeight});
      addSubview(s.footer);
    }
  }
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setSelected(false);
  // The selection look is cleared before pooling, so a reused cell shows no stale highlight.
  pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::tile() {
  // While tiling_ is set, nested calls return at once; deleteRows also sets it so no cells come in
  // during its animation set-up.
  if (tiling_) return;
  tiling_ = true;
  auto source = dataSource.lock();
  Rect visibleRect = bounds();
  std::set<IndexPath> wanted;
  for (int section = 0; section < numberOfSections(); ++section) {
    const auto& s = sections_[static_cast<std::size_t>(section)];
    // Rows are in order: start at the first one that ends below the top of what shows.
    auto first = std::upper_bound(s.rowY.begin(), s.rowY.end(), visibleRect.minY());
    // upper_bound finds the first row starting below the top, and the row before it may still
    // reach into sight. With rows of 44 at 0, 44, 88 and 132 and a visible range of 50 to 150, it
    // lands on 88. The scan then starts at row 1, which ends at 88 > 50, and takes rows 1, 2 and
    // 3.
    auto row = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, first - s.rowY.begin() - 1));
    for (; row < s.rowY.size() && s.rowY[row] < visibleRect.maxY(); ++row)
      if (s.rowY[row] + s.rowHeight[row] > visibleRect.minY())
        wanted.insert({section, static_cast<int>(row)});
  }
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (!wanted.count(it->first)) {
      recycle(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  auto del = delegate.lock();
  for (const IndexPath& ip : wanted) {
    auto found = visible_.find(ip);
    if (found != visible_.end()) {
      // A row already shown keeps its cell; only its frame is reset, since heights above it may
      // have changed.
      found->second->setFrame(rectForRow(ip));
      continue;
    }
    if (!source) break;
    auto cell = source->cellForRow(*this, ip);
    if (!cell) continue;
    cell->setFrame(rectForRow(ip));
    cell->setSeparator(separatorStyle == SeparatorStyle::singleLine, separatorColor);
    cell->setSelected(selected_ == ip);
    // Index 0 puts the new cell at the bottom; orderCells then sorts all the cells.
    insertSubview(cell, 0);
    visible_[ip] = cell;
    if (del) del->willDisplay(*this, *cell, ip);
  }
  orderCells();
  tiling_ = false;
}

void TableView::orderCells() {
  std::vector<TableViewCell*> order;
  for (auto& [ip, cell] : visible_)
    if (!cell->isRaised()) order.push_back(cell.get());
  for (auto& [ip, cell] : visible_)
    if (cell->isRaised()) order.push_back(cell.get());
  // Cells on their way out (a deletion fading) stay below the rest.
  std::size_t index = 0;
  // index skips cells in the subviews that are not in visible_, such as fading deleted ones, so
  // the ordered cells start just above them. A cell already at its index is not inserted again.
  for (const auto& sub : subviews())
    if (dynamic_cast<TableViewCell*>(sub.get()) &&
        std::find(order.begin(), order.end(), sub.get()) == order.end())
      ++index;
  for (TableViewCell* cell : order) {
    if (index >= subviews().size() || subviews()[index].get() != cell)
      insertSubview(cell->shared_from_this(), index);
    ++index;
  }
}

void TableView::selectRow(std::optional<IndexPath> indexPath) {
  // A path outside the rows becomes no selection.
  if (indexPath && (indexPath->row < 0 || indexPath->row >= numberOfRows(indexPath->section)))
    indexPath.reset();
  selected_ = indexPath;
  for (auto& [ip, cell] : visible_) cell->setSelected(selected_ == ip);
}

void TableView::deselectRow(IndexPath indexPath) {
  if (selected_ == indexPath) selectRow(std::nullopt);
}

void TableView::reloadData() {
  for (auto& [ip, cell] : visible_) recycle(cell);
  visible_.clear();
  selected_.reset();
  needsReload_ = false;
  measure();
  tile();
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // measure set the content width to the bounds width, so a mismatch means a resize: everything is
  // measured and tiled again, and the selection is cleared.
  if (needsReload_ || (!sections_.empty() && contentSize().width != bounds().width())) {
    reloadData();
    return;
  }
  tile();
}

void TableView::contentOffsetChanged() {
  // While a reload is pending, sections_ may not match the data source, so tiling waits for
  // layoutSubviews.
  if (!needsReload_) tile();
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, bool animated) {
  std::set<IndexPath> gone(indexPaths.begin(), indexPaths.end());
  std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
  std::vector<std::shared_ptr<TableViewCell>> leaving;
  for (auto& [ip, cell] : visible_) {
    if (gone.count(ip)) {
      leaving.push_back(cell);
      continue;
    }
    // Rows after deleted ones in the same section move up by the number of deleted rows before
    // them: deleting rows 0 and 2 turns visible row 3 into row 1.
    int before = 0;
    for (const auto& g : gone)
      if (g.section == ip.section && g.row < ip.row) ++before;
    kept[{ip.section, ip.row - before}] = cell;
  }
  visible_ = std::move(kept);
  if (selected_) {
    int before = 0;
    for (const auto& g : gone)
      if (g.section == selected_->section && g.row < selected_->row) ++before;
    if (gone.count(*selected_))
      selected_.reset();
    else
      selected_->row -= before;
  }
  std::vector<Rect> oldFrames;
  // oldFrames and moves both iterate visible_ in key order, and measure leaves visible_ alone, so
  // index i pairs each cell with its old frame.
  for (auto& [ip, cell] : visible_) oldFrames.push_back(cell->frame());
  measure();
  if (!animated) {
    for (auto& cell : leaving) recycle(cell);
    tile();
    return;
  }
  // The kept cells start where they were and move to their new rows; the deleted ones fade.
  std::size_t i = 0;
  std::vector<std::pair<std::shared_ptr<TableViewCell>, Rect>> moves;
  for (auto& [ip, cell] : visible_) moves.emplace_back(cell, rectForRow(ip));
  // Kept cells go back to their old frames so the animation starts there. The leaving cells stay
  // subviews, outside visible_, while they fade.
  for (auto& [cell, target] : moves) cell->setFrame(oldFrames[i++]);
  tiling_ = true;  // new cells come in after the move is set up
  View::animate(kDeleteDuration, [&] {
    for (auto& [cell, target] : moves) cell->setFrame(target);
    for (auto& cell : leaving) cell->setAlpha(0);
  });
  tiling_ = false;
  auto weak = std::weak_ptr<View>(shared_from_this());
  // The table is held weakly during the fade. If it is gone, the cells are just removed; alpha is
  // restored without animation so a reused cell shows opaque.
  fd::DispatchQueue::main().asyncAfter(kDeleteDuration, [weak, leaving] {
    auto self = std::static_pointer_cast<TableView>(weak.lock());
    for (auto& cell : leaving) {
      View::performWithoutAnimation([&] { cell->setAlpha(1); });
      if (self)
        self->recycle(cell);
      else
        cell->removeFromSuperview();
    }
  });
  tile();
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& [ip, cell] : visible_) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (const auto& [ip, cell] : visible_) paths.push_back(ip);
  return paths;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForRow(Point point) const {
  for (int section = 0; section < numberOfSections(); ++section) {
    const auto& s = sections_[static_cast<std::size_t>(section)];
    // Finds the last row starting at or above the point and checks that the point lies inside it.
    // Rows of 44 at 0 and 44 with y = 60 give row 1, since 60 < 88. Points on headers or footers
    // match no row.
    auto after = std::upper_bound(s.rowY.begin(), s.rowY.end(), point.y);
    if (after == s.rowY.begin()) continue;
    auto row = static_cast<std::size_t>(after - s.rowY.begin() - 1);
    if (point.y < s.rowY[row] + s.rowHeight[row]) return IndexPath{section, static_cast<int>(row)};
  }
  return std::nullopt;
}

void TableView::scrollToRow(IndexPath indexPath, bool animated) {
  // An out-of-range path gives an empty rect, so this scrolls to the top.
  setContentOffset({contentOffset().x, rectForRow(indexPath).minY()}, animated);
}

void TableView::tapped(TapGestureRecognizer& tap) {
  // Only a finished tap selects, and nothing happens while allowsSelection is false. The delegate
  // hears of it after the cells show the new selection.
  if (tap.state() != GestureState::ended || !allowsSelection) return;
  auto ip = indexPathForRow(tap.location(this));
  if (!ip) return;
  selectRow(ip);
  if (auto del = delegate.lock()) del->didSelectRow(*this, *ip);
}

}  // namespace platform::ui
