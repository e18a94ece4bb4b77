#pragma once
// Where a presented view sits in its container: a centre point computed from the container's
// frame, or (`customOrigin`) a fixed origin instead.

#include <optional>

#include "platform/ui/Geometry.h"

namespace sentrova {

class ModalCenterPosition {
 public:
  enum class Kind { custom, customOrigin, center, topCenter, bottomCenter };

  static ModalCenterPosition custom(platform::ui::Point centerPoint) {
    return {Kind::custom, centerPoint};
  }
  static ModalCenterPosition customOrigin(platform::ui::Point origin) {
    return {Kind::customOrigin, origin};
  }
  static ModalCenterPosition center() { return {Kind::center, {}}; }
  static ModalCenterPosition topCenter() { return {Kind::topCenter, {}}; }
  static ModalCenterPosition bottomCenter() { return {Kind::bottomCenter, {}}; }

  Kind kind() const { return kind_; }
  // The payload point (the custom centre or the custom origin). Neither is moved by the
  // container's origin.
  platform::ui::Point point() const { return point_; }
  // The centre for a container frame; none for `customOrigin`.
  std::optional<platform::ui::Point> centerPoint(platform::ui::Rect frame) const;

  bool operator==(const ModalCenterPosition&) const = default;

 private:
  ModalCenterPosition(Kind kind, platform::ui::Point point) : kind_(kind), point_(point) {}
  Kind kind_;
  platform::ui::Point point_;
};

}  // namespace sentrova
