/*
 * Turns a position into a point in the container's frame; only the computed kinds are offset by
 * the frame's origin.
 */
#include "navigation/ModalCenterPosition.h"

namespace sentrova {

std::optional<platform::ui::Point> ModalCenterPosition::centerPoint(
    platform::ui::Rect frame) const {
  const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
  switch (kind_) {
    case Kind::custom:
      return point_;
    case Kind::customOrigin:
      return std::nullopt;
    case Kind::center:
      return platform::ui::Point{x + w * 0.5, y + h * 0.5};
    case Kind::topCenter:
      // The top centre sits a quarter of the way down, less one point: a frame at y 0, 400 high,
      // gives y 99.
      return platform::ui::Point{x + w * 0.5, y + h * 0.25 - 1};
    case Kind::bottomCenter:
      return platform::ui::Point{x + w * 0.5, y + h * 0.75};
  }
  return std::nullopt;
}

}  // namespace sentrova
