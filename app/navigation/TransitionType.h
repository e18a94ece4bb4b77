/*
 * Describes which built-in or custom animation a presentation uses, with its duration and corner,
 * and builds the animator on demand.
 */
#pragma once
// How a presented view is animated in or out; `animation()` makes the animator.

#include <memory>

#include "navigation/OverturaAnimation.h"

namespace sentrova {

class TransitionType {
 public:
  enum class Kind {
    coverHorizontalFromRight,
    coverHorizontalFromLeft,
    coverFromCorner,
    custom,
    crossDissolve,
    coverVertical,
    coverVerticalFromTop,
    flipHorizontal
  };

  // Only the two horizontal covers take a caller's duration; the other built-in cases use
  // kDuration, 0.4 seconds.
  static TransitionType coverHorizontalFromRight(double duration) {
    return {Kind::coverHorizontalFromRight, duration};
  }
  static TransitionType coverHorizontalFromLeft(double duration) {
    return {Kind::coverHorizontalFromLeft, duration};
  }
  static TransitionType coverFromCorner(Corner corner) {
    TransitionType type{Kind::coverFromCorner, kDuration};
    type.corner_ = corner;
    return type;
  }
  // The given animator itself, the same object every time.
  static TransitionType custom(std::shared_ptr<OverturaAnimation> animation) {
    // Duration 0 is never read: animation() returns the stored animator for this case.
    TransitionType type{Kind::custom, 0};
    type.custom_ = std::move(animation);
    return type;
  }
  static TransitionType crossDissolve() { return {Kind::crossDissolve, kDuration}; }
  static TransitionType coverVertical() { return {Kind::coverVertical, kDuration}; }
  static TransitionType coverVerticalFromTop() { return {Kind::coverVerticalFromTop, kDuration}; }
  static TransitionType flipHorizontal() { return {Kind::flipHorizontal, kDuration}; }

  Kind kind() const { return kind_; }
  std::shared_ptr<OverturaAnimation> animation() const;

 private:
  static constexpr double kDuration = 0.4;
  // Private, so a TransitionType comes only from the factories.
  TransitionType(Kind kind, double duration) : kind_(kind), duration_(duration) {}
  Kind kind_;
  double duration_;
  // Read only by coverFromCorner; other cases keep top-left.
  Corner corner_ = Corner::topLeft;
  // Null in every case but custom.
  std::shared_ptr<OverturaAnimation> custom_;
};

}  // namespace sentrova
