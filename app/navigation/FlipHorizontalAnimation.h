#pragma once
// Turns the outgoing view edge-on about the vertical axis, then the incoming one back to face
// the viewer, each in 0.6 s. The transition itself reports completion after its own duration
// while the turn may run on. The presented view stays at its final frame while it turns.

#include "navigation/OverturaAnimation.h"

namespace sentrova {

class FlipHorizontalAnimation : public OverturaAnimation {
 public:
  using OverturaAnimation::OverturaAnimation;
  static constexpr double kTurnDuration = 0.6;
  static constexpr double kPerspective = -0.003;
  static constexpr double kZPosition = 999;

  void prepare(OverturaTransitionContext& context) override;
  void animate(OverturaTransitionContext& context) override;
};

}  // namespace sentrova
