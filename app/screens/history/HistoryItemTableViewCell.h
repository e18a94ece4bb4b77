#pragma once
// One alarm of the history: the moment written "dd/MM/yyyy HH:mm:ss" in the local time zone, a
// delete button on the right and a faint line under the row. The row keeps the platform's gray
// selection highlight.

#include <functional>
#include <memory>
#include <string>

#include "extensions/Lazy.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Label.h"
#include "views/BaseTableViewCell.h"

namespace sentrova {

class BubbleButton;

class HistoryItemTableViewCell : public BaseTableViewCell<platform::foundation::Date> {
 public:
  static constexpr const char* kReuseIdentifier = "HistoryItemTableViewCell";
  static constexpr const char* kDateFormat = "dd/MM/yyyy HH:mm:ss";

  explicit HistoryItemTableViewCell(std::string reuseIdentifier);

  Lazy<platform::ui::Label> titleLabel;
  Lazy<platform::ui::View> separatorView;
  std::shared_ptr<BubbleButton> deleteButton;
  std::function<void(platform::foundation::Date)> deleteTapped;

  // Takes the place of the base's steps: no white background, no selection style change.
  void setup() override;
  void setupLayout() override;
  // A date the calendar cannot place shows an empty row.
  void configure(const platform::foundation::Date& date) override;
  void deleteButtonTappedSelector();
};

}  // namespace sentrova
