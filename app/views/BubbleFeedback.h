#pragma once
// The press feedback shared by BubbleButton and BubbleView: a finger going down shrinks the view
// to 0.97 at once; lifting or cancelling brings it back to full size after 0.1 s, over 0.1 s.
// Only touch events count, and only with the bubble animation on. The view's own touch handling
// runs first.

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace sentrova::bubble {

inline constexpr double kPressedScale = 0.97;
inline constexpr double kReleaseDelay = 0.1;
inline constexpr double kReleaseDuration = 0.1;

// Whether the event is a touch event (absent events are not).
bool isTouchEvent(const platform::ui::Event* event);

// The finger went down: scale to 0.97 at once. A release still animating is removed first, since
// our animations add up.
void pressed(platform::ui::View& view);
// The finger lifted or the touch was cancelled: back to identity, ease-out.
void released(platform::ui::View& view);

// Adds the feedback to a view class.
template <class Base>
class Bubbling : public Base {
 public:
  using Base::Base;
  enum class Animate { bubble, none };

  // `none` switches the feedback off.
  Animate animate = Animate::bubble;

  void touchesBegan(const platform::ui::TouchList& touches,
                    const platform::ui::Event* event) override {
    Base::touchesBegan(touches, event);
    if (isTouchEvent(event) && animate == Animate::bubble) pressed(*this);
  }
  void touchesEnded(const platform::ui::TouchList& touches,
                    const platform::ui::Event* event) override {
    Base::touchesEnded(touches, event);
    if (isTouchEvent(event) && animate == Animate::bubble) released(*this);
  }
  void touchesCancelled(const platform::ui::TouchList& touches,
                        const platform::ui::Event* event) override {
    Base::touchesCancelled(touches, event);
    if (isTouchEvent(event) && animate == Animate::bubble) released(*this);
  }
};

}  // namespace sentrova::bubble
