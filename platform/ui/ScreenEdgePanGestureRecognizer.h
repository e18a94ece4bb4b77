#pragma once
// A pan that starts only within `edgeWidth` points of one of the given edges of the window.

#include "platform/ui/PanGestureRecognizer.h"

namespace platform::ui {

namespace RectEdge {
inline constexpr unsigned top = 1u << 0;
inline constexpr unsigned left = 1u << 1;
inline constexpr unsigned bottom = 1u << 2;
inline constexpr unsigned right = 1u << 3;
inline constexpr unsigned all = top | left | bottom | right;
}  // namespace RectEdge

class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
 public:
  using PanGestureRecognizer::PanGestureRecognizer;

  unsigned edges = RectEdge::left;
  double edgeWidth = 20;

 protected:
  bool acceptsStart(Point windowPoint) const override;
};

}  // namespace platform::ui
