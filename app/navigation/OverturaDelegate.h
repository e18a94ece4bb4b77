#pragma once
// What a presented screen may implement to have a say in how the presentation treats it.

#include <optional>

namespace sentrova {

// A presented controller that wants a say in dismissal. The default answer is empty: the method
// is not implemented, which is not the same as an answer of false.
class OverturaDelegate {
 public:
  virtual ~OverturaDelegate() = default;
  virtual std::optional<bool> overturaShouldDismiss(bool /*keyboardShowing*/) {
    return std::nullopt;
  }
};

// A presented controller that rounds corners of its own; told the configured radius.
class CornerRadiusSettable {
 public:
  virtual ~CornerRadiusSettable() = default;
  virtual void setCornerRadius(double radius) = 0;
};

}  // namespace sentrova
