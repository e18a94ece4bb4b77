#pragma once
// A platform button that shrinks slightly while pressed. Screens add their own touch-up-inside
// target; the button has no closure of its own. `animate = Animate::none` switches the feedback
// off.

#include "platform/ui/Button.h"
#include "views/BubbleFeedback.h"

namespace sentrova {

class BubbleButton : public bubble::Bubbling<platform::ui::Button> {
 public:
  BubbleButton() = default;
};

}  // namespace sentrova
