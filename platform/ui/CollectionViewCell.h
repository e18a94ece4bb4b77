#pragma once
// A cell of a grid: a content view that fills it and a reuse identifier.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class CollectionViewCell : public View {
 public:
  explicit CollectionViewCell(Rect frame = {}, std::string reuseIdentifier = "")
      : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(AutoresizingMask::flexibleWidth |
                                      AutoresizingMask::flexibleHeight);
    addSubview(contentView_);
  }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  View& contentView() { return *contentView_; }
  virtual void prepareForReuse() {}

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform::ui
