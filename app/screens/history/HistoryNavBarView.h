#pragma once
// The history tab's title bar: a two-line title, the second line in the accent colour.

#include "extensions/Lazy.h"
#include "platform/ui/Label.h"
#include "views/BaseView.h"

namespace sentrova {

class HistoryNavBarView : public BaseView {
 public:
  HistoryNavBarView();

  Lazy<platform::ui::Label> titleLabel;

  void setupLayout() override;
};

}  // namespace sentrova
