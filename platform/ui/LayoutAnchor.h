#pragma once
// Anchors: one edge, centre or dimension of a view, from which constraints are made:
//
//   title->topAnchor().constraintEqualTo(root->topAnchor(), 12)->activate();
//   icon->widthAnchor().constraintEqualToConstant(48)->activate();
//
// The builder in ConstraintMaker.h reads closer to the design's wording; both make the same
// LayoutConstraint objects.

#include <memory>

namespace platform::ui {

class View;
class LayoutConstraint;

enum class LayoutAttribute { left, right, top, bottom, width, height, centerX, centerY };
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };
enum class LayoutAxis { horizontal, vertical };

// Priorities: required (1000) must hold; below that, higher priorities win over lower ones.
namespace LayoutPriority {
inline constexpr float required = 1000;
inline constexpr float high = 750;
inline constexpr float low = 250;
inline constexpr float fittingSize = 50;
}  // namespace LayoutPriority

bool isHorizontal(LayoutAttribute attribute);
bool isDimension(LayoutAttribute attribute);
const char* attributeName(LayoutAttribute attribute);

struct LayoutAnchor {
  View* view = nullptr;
  LayoutAttribute attribute = LayoutAttribute::left;

  // this (relation) other * multiplier + constant; the result is not active yet.
  std::shared_ptr<LayoutConstraint> constraintEqualTo(LayoutAnchor other,
                                                      double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(LayoutAnchor other,
                                                                   double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(LayoutAnchor other,
                                                                double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintEqualTo(LayoutAnchor other, double multiplier,
                                                      double constant) const;
  // Dimensions only: this (relation) constant.
  std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;
};

}  // namespace platform::ui
