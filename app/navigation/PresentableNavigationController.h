#pragma once
// The navigation controller of the application's screens. As a `Presentable` it reads the style
// of its visible screen (none when that screen records none) and writes into its first screen
// (dropping the value when that one records none): reading and writing are not symmetric.

#include <memory>

#include "navigation/BasePresentationStyle.h"
#include "platform/ui/NavigationController.h"

namespace sentrova {

class PresentableNavigationController : public platform::ui::NavigationController,
                                        public Presentable {
 public:
  using platform::ui::NavigationController::NavigationController;

  BasePresentationStyle presentationStyle() const override;
  void setPresentationStyle(BasePresentationStyle style) override;
};

}  // namespace sentrova
