/*
 * Forwards the presentation style of a navigation stack to the screens inside it.
 */
#include "navigation/PresentableNavigationController.h"

namespace sentrova {

BasePresentationStyle PresentableNavigationController::presentationStyle() const {
  if (auto* visible = dynamic_cast<const Presentable*>(visibleViewController()))
    return visible->presentationStyle();
  return BasePresentationStyle::none();
}

void PresentableNavigationController::setPresentationStyle(BasePresentationStyle style) {
  // An empty stack, or a first screen that is not Presentable, drops the style.
  if (viewControllers().empty()) return;
  if (auto* first = dynamic_cast<Presentable*>(viewControllers().front().get()))
    first->setPresentationStyle(std::move(style));
}

}  // namespace sentrova
