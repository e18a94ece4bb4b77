#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace platform::ui {

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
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
  double left = std::min(separatorInset.left, b.width());
  double width = std::max(0.0, b.width() - left - separatorInset.right);
  separator_->setFrame({left, b.height() - 0.5, width, 0.5});
  bringSubviewToFront(separator_.get());
}

void TableViewCell::setSeparator(bool visible, Color color) {
  separator_->setHidden(!visible);
  separator_->setBackgroundColor(color);
}

}  // namespace platform::ui
