#pragma once
// How wide or high a presented view is, relative to its container (sizes in points, as float).
// A size below 0 (wide margins, negative payloads) counts as 0.

namespace sentrova {

class ModalSize {
 public:
  enum class Kind { fluid, sideMargin, custom, customOrientation, default_, half, full };

  static ModalSize fluid(float percentage) { return {Kind::fluid, percentage, 0}; }
  static ModalSize sideMargin(float value) { return {Kind::sideMargin, value, 0}; }
  static ModalSize custom(float size) { return {Kind::custom, size, 0}; }
  static ModalSize customOrientation(float sizePortrait, float sizeLandscape) {
    return {Kind::customOrientation, sizePortrait, sizeLandscape};
  }
  static ModalSize default_() { return {Kind::default_, 0, 0}; }
  static ModalSize half() { return {Kind::half, 0, 0}; }
  static ModalSize full() { return {Kind::full, 0, 0}; }

  Kind kind() const { return kind_; }
  float width(float parentWidth) const;
  float height(float parentHeight) const;

  bool operator==(const ModalSize&) const = default;

 private:
  ModalSize(Kind kind, float first, float second) : kind_(kind), first_(first), second_(second) {}
  float size(float parent, bool horizontal) const;

  Kind kind_;
  float first_;   // percentage, margin, size, or the portrait size
  float second_;  // the landscape size
};

}  // namespace sentrova
