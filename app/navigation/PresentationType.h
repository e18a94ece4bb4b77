#pragma once
// How big a presented view is and where it sits. Equal when the same case with equal payloads,
// except that any two `dynamic` types are equal whatever their positions.

#include <optional>
#include <utility>

#include "navigation/ModalCenterPosition.h"
#include "navigation/ModalSize.h"

namespace sentrova {

class PresentationType {
 public:
  enum class Kind { dynamic, custom, alert, popup, topHalf, bottomHalf, fullScreen };

  // The presented view's compressed fitting size, placed by `center`.
  static PresentationType dynamic(ModalCenterPosition center) {
    return {Kind::dynamic, ModalSize::full(), ModalSize::full(), center};
  }
  static PresentationType custom(ModalSize width, ModalSize height, ModalCenterPosition center) {
    return {Kind::custom, width, height, center};
  }
  static PresentationType alert() { return fixed(Kind::alert); }
  static PresentationType popup() { return fixed(Kind::popup); }
  static PresentationType topHalf() { return fixed(Kind::topHalf); }
  static PresentationType bottomHalf() { return fixed(Kind::bottomHalf); }
  static PresentationType fullScreen() { return fixed(Kind::fullScreen); }

  Kind kind() const { return kind_; }
  ModalCenterPosition position() const { return center_; }
  // The width and height of every type but `dynamic` (none); `custom` gives its own.
  std::optional<std::pair<ModalSize, ModalSize>> size() const;

  bool operator==(const PresentationType& other) const;

 private:
  PresentationType(Kind kind, ModalSize width, ModalSize height, ModalCenterPosition center)
      : kind_(kind), width_(width), height_(height), center_(center) {}
  static PresentationType fixed(Kind kind);

  Kind kind_;
  ModalSize width_;
  ModalSize height_;
  ModalCenterPosition center_;
};

}  // namespace sentrova
