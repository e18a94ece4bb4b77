/*
 * Implements the shared press feedback: the touch check and the two transform animations that the
 * Bubbling overrides call after the base view's own touch handling.
 */
#include "views/BubbleFeedback.h"

#include "platform/ui/LayerAnimation.h"

namespace sentrova::bubble {

namespace ui = platform::ui;

bool isTouchEvent(const ui::Event* event) {
  return event && event->type == ui::Event::Type::touches;
}

// Zero duration and delay make the shrink show at once, and user interaction stays allowed so the
// lift can still arrive.
void pressed(ui::View& view) {
  view.layer().removeAnimations(ui::AnimatableProperty::transform);
  ui::View::animate(
      0, 0, {.curve = ui::AnimationOptions::Curve::easeIn, .allowUserInteraction = true},
      [&] { view.setTransform(ui::AffineTransform::scale(kPressedScale, kPressedScale)); });
}

void released(ui::View& view) {
  ui::View::animate(kReleaseDuration, kReleaseDelay,
                    {.curve = ui::AnimationOptions::Curve::easeOut, .allowUserInteraction = true},
                    [&] { view.setTransform(ui::AffineTransform::identity()); });
}

}  // namespace sentrova::bubble
