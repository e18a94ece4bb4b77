#pragma once
// A row of a table: a content view that fills the cell, a reuse identifier, and a hairline
// separator along the bottom, inset by `separatorInset` (the table hides it when it shows no
// separators).

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class TableViewCell : public View {
 public:
  enum class SelectionStyle { none, gray };

  explicit TableViewCell(std::string reuseIdentifier = "");
  std::string className() const override { return "TableViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  View& contentView() { return *contentView_; }
  const std::shared_ptr<View>& contentViewPtr() const { return contentView_; }

  SelectionStyle selectionStyle = SelectionStyle::gray;
  EdgeInsets separatorInset{0, 15, 0, 0};

  // Called before the table hands the cell out again.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;

  // Set by the table.
  void setSeparator(bool visible, Color color);
  const View& separatorView() const { return *separator_; }

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> separator_;
};

}  // namespace platform::ui
