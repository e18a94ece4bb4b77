/*
 * Builds a table row from three subviews stacked in order (gray selection background, content
 * view, separator hairline), sizes them to the cell on each layout pass, shows the background only
 * for a gray-style selection, and asks the owning table to reorder its cells when the raised flag
 * changes.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/TableView.h"

namespace platform::ui {

namespace {
const Color kSelectionGray = Color::rgba(0.82, 0.82, 0.84);
}  // namespace

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
  // Behind the content view.
  selectedBackground_ = std::make_shared<View>(bounds());
  selectedBackground_->name = "selectedBackgroundView";
  selectedBackground_->setBackgroundColor(kSelectionGray);
  selectedBackground_->setHidden(true);
  selectedBackground_->setUserInteractionEnabled(false);
  addSubview(selectedBackground_);
  contentView_ = std::make_shared<View>(bounds());
  contentView_->name = "contentView";
  contentView_->setAutoresizingMask(AutoresizingMask::flexibleWidth |
                                    AutoresizingMask::flexibleHeight);
  addSubview(contentView_);
  separator_ = std::make_shared<View>();
  separator_->name = "separator";
  separator_->setHidden(true);
  separator_->setUserInteractionEnabled(false);
  addSubview(separator_);
}

void TableViewCell::layoutSubviews() {
  View::layoutSubviews();
  Rect b = bounds();
  contentView_->setFrame({0, 0, b.width(), b.height()});
  selectedBackground_->setFrame({0, 0, b.width(), b.height()});
  // With the default inset {0, 15, 0, 0} on a 320 by 44 cell, left is 15 and width is 305, giving
  // a separator frame of {15, 43.5, 305, 0.5}; an inset wider than the cell clamps width to 0.
  double left = std::min(separatorInset.left, b.width());
  double width = std::max(0.0, b.width() - left - separatorInset.right);
  separator_->setFrame({left, b.height() - 0.5, width, 0.5});
  // Keeps the hairline above any subview added to the cell after construction.
  bringSubviewToFront(separator_.get());
}

void TableViewCell::setSeparator(bool visible, Color color) {
  separator_->setHidden(!visible);
  separator_->setBackgroundColor(color);
}

void TableViewCell::setSelected(bool selected) {
  selected_ = selected;
  // A style change takes effect only at the next setSelected call.
  selectedBackground_->setHidden(!(selected && selectionStyle == SelectionStyle::gray));
}

void TableViewCell::setRaised(bool raised) {
  // Reordering is skipped when the flag does not change.
  if (raised_ == raised) return;
  raised_ = raised;
  // Outside a TableView the flag is only stored.
  if (auto* table = dynamic_cast<TableView*>(superview())) table->orderCells();
}

}  // namespace platform::ui
