/*
 * Gives the fixed cases their sizes and positions, and compares types.
 */
#include "navigation/PresentationType.h"

namespace sentrova {

PresentationType PresentationType::fixed(Kind kind) {
  using Size = ModalSize;
  using Position = ModalCenterPosition;
  switch (kind) {
    case Kind::alert:
      // An alert is a fixed 270 by 180 box in the centre.
      return {kind, Size::custom(270), Size::custom(180), Position::center()};
    case Kind::popup:
      return {kind, Size::default_(), Size::default_(), Position::center()};
    case Kind::topHalf:
      return {kind, Size::full(), Size::half(), Position::topCenter()};
    case Kind::bottomHalf:
      return {kind, Size::full(), Size::half(), Position::bottomCenter()};
    case Kind::dynamic:
    // Cases with no fixed geometry of their own fall through to full screen: full width and
    // height, centred.
    case Kind::custom:
    case Kind::fullScreen:
      break;
  }
  return {Kind::fullScreen, Size::full(), Size::full(), Position::center()};
}

std::optional<std::pair<ModalSize, ModalSize>> PresentationType::size() const {
  // A dynamic type reports no size, though it holds full by full.
  if (kind_ == Kind::dynamic) return std::nullopt;
  return std::pair{width_, height_};
}

bool PresentationType::operator==(const PresentationType& other) const {
  if (kind_ != other.kind_) return false;
  // Two dynamic types are equal without comparing their stored sizes or positions.
  if (kind_ == Kind::dynamic) return true;
  return width_ == other.width_ && height_ == other.height_ && center_ == other.center_;
}

}  // namespace sentrova
