/*
 * Lets a pan begin only when the touch lies within edgeWidth points of one of the enabled edges of
 * the root view's bounds.
 */
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

bool ScreenEdgePanGestureRecognizer::acceptsStart(Point p) const {
  const View* v = view();
  if (!v) return false;
  Rect window = v->rootView()->bounds();
  double w = window.width(), h = window.height();
  // The edges are bit flags, so a point near any enabled edge qualifies. With left and right both
  // set on a 400-point window, x 10 or x 390 passes, and x 200 fails.
  return ((edges & RectEdge::left) && p.x <= edgeWidth) ||
         ((edges & RectEdge::right) && p.x >= w - edgeWidth) ||
         ((edges & RectEdge::top) && p.y <= edgeWidth) ||
         ((edges & RectEdge::bottom) && p.y >= h - edgeWidth);
}

}  // namespace platform::ui
