/*
 * Converts a touch's window points into a view's bounds space, or leaves them as window points for
 * nullptr.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace platform::ui {

Point Touch::location(const View* view) const {
  return view ? view->convertFrom(locationInWindow, nullptr) : locationInWindow;
}

Point Touch::previousLocation(const View* view) const {
  return view ? view->convertFrom(previousLocationInWindow, nullptr) : previousLocationInWindow;
}

}  // namespace platform::ui
