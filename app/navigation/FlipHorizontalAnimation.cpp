/*
 * Plays the flip as two chained linear animations: the outgoing layer turns away about the
 * vertical axis, then, in the completion, the incoming layer turns from edge-on back to identity.
 * Both views get the same high z position and perspective, so the turn shows depth above sibling
 * layers.
 */
#include "navigation/FlipHorizontalAnimation.h"

#include <numbers>

#include "platform/gfx/Transform3D.h"

namespace sentrova {

namespace ui = platform::ui;
using platform::gfx::Transform3D;

void FlipHorizontalAnimation::prepare(OverturaTransitionContext& context) {
  // Entering, the view turns in place: it starts at its final frame, not off-screen.
  if (context.animatingView) context.animatingView->setFrame(context.finalFrame);
}

void FlipHorizontalAnimation::animate(OverturaTransitionContext& context) {
  for (const auto& view : {context.toView, context.fromView})
    if (view) view->layer().setZPosition(kZPosition);
  const auto perspective = Transform3D::perspective(kPerspective);
  // Quarter turns about -y and +y put the two views edge-on from opposite sides, so the second
  // half carries on the first's direction.
  const auto away = perspective.rotated(std::numbers::pi / 2, 0, -1, 0);
  const auto edgeOn = perspective.rotated(std::numbers::pi / 2, 0, 1, 0);
  auto to = context.toView;
  auto from = context.fromView;
  // The edge-on start is set outside any animation, so the incoming view is hidden from the first
  // frame instead of animating into edge-on.
  if (to) ui::View::performWithoutAnimation([&] { to->layer().setTransform3D(edgeOn); });
  ui::AnimationOptions linear;
  linear.curve = ui::AnimationOptions::Curve::linear;
  ui::View::animate(
      kTurnDuration, 0, linear,
      [&] {
        if (from) from->layer().setTransform3D(away);
      },
      [to, linear](bool) {
        ui::View::animate(kTurnDuration, 0, linear, [&] {
          if (to) to->layer().setTransform3D(Transform3D::identity());
        });
      });
}

}  // namespace sentrova
