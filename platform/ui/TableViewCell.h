#pragma once
// A row of a table: a content view that fills the cell, a reuse identifier, and a hairline
// separator along the bottom, inset by `separatorInset` (the table hides it when it shows no
// separators). A selected row with the gray selection style shows a gray highlight behind its
// content. A raised row is drawn above the other rows, so that what stands out of it covers its
// neighbours.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class TableViewCell : public View {
 public:
  enum class SelectionStyle { none, gray };

  explicit TableViewCell(std::string reuseIdentifier = "");

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  View& contentView() { return *contentView_; }
  const std::shared_ptr<View>& contentViewPtr() const { return contentView_; }

  SelectionStyle selectionStyle = SelectionStyle::gray;
  EdgeInsets separatorInset{0, 15, 0, 0};

  // Called before the table hands the cell out again.
  virtual void prepareForReuse() {}

  // Set by the table as its selection changes.
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  const View& selectedBackgroundView() const { return *selectedBackground_; }

  bool isRaised() const { return raised_; }
  void setRaised(bool raised);

  void layoutSubviews() override;

  // Set by the table.
  void setSeparator(bool visible, Color color);
  const View& separatorView() const { return *separator_; }

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> separator_;
  std::shared_ptr<View> selectedBackground_;
  bool selected_ = false;
  bool raised_ = false;
};

}  // namespace platform::ui
