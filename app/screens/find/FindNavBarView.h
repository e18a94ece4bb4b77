#pragma once
#include <memory>

#include "extensions/Lazy.h"
#include "navigation/Navigatable.h"
#include "platform/foundation/WeakRef.h"
#include "platform/ui/Label.h"
#include "views/BaseView.h"

namespace sentrova {

// The find screen's title bar: three runs of title in two colours over two lines.
class FindNavBarView : public BaseView {
 public:
  FindNavBarView();

  Lazy<platform::ui::Label> titleLabel;
  platform::foundation::WeakRef<Navigatable> navigator;

  void setupLayout() override;
  // Stops the listener, then goes back (no control of the bar sends it).
  void backButtonTappedSelector();
};

}  // namespace sentrova
