/*
 * Plays a vector animation once, driven by a repeating timer. play shows frame 0, records a start
 * time and schedules a timer at the animation's frame rate. Each tick maps the elapsed time to a
 * frame, asks for a redraw only when the frame changes, and stops the timer at the last frame.
 * draw renders the current frame into the bounds.
 */
#include "platform/ui/VectorAnimationView.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace platform::ui {

// Invalidating the timer keeps it from firing once the view is gone.
VectorAnimationView::~VectorAnimationView() { stop(); }

std::shared_ptr<const gfx::VectorAnimation> VectorAnimationView::named(std::string_view name) {
  auto path = foundation::Bundle::main().path(name, "json");
  std::shared_ptr<const gfx::VectorAnimation> animation;
  if (path) animation = gfx::VectorAnimation::fromFile(*path);
  if (!animation) foundation::log("Animation " + std::string(name) + ".json could not be loaded");
  return animation;
}

void VectorAnimationView::setAnimation(std::shared_ptr<const gfx::VectorAnimation> animation) {
  stop();
  animation_ = std::move(animation);
  frame_ = 0;
  setNeedsDisplay();
}

void VectorAnimationView::play() {
  stop();
  frame_ = 0;
  setNeedsDisplay();
  // An animation with fewer than two frames has nothing to play, so frame 0 stays and no timer
  // starts.
  if (!animation_ || animation_->totalFrames() < 2) return;
  startTime_ = foundation::Clock::monotonic();
  // The timer holds the view only weakly, so a playing animation does not keep the view alive;
  // once the view is gone the timer invalidates itself.
  std::weak_ptr<View> weak = weak_from_this();
  timer_ = foundation::Timer::scheduled(
      1.0 / animation_->frameRate(), true, [weak](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<VectorAnimationView>(weak.lock());
        if (!self) {
          timer.invalidate();
          return;
        }
        self->tick();
      });
}

void VectorAnimationView::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void VectorAnimationView::tick() {
  // The frame comes from elapsed time rather than a count of ticks, so late timer fires skip
  // frames instead of slowing the animation.
  const std::size_t frame = animation_->frameAt(foundation::Clock::monotonic() - startTime_);
  if (frame != frame_) {
    frame_ = frame;
    setNeedsDisplay();
  }
  // Example: with 30 frames the timer stops once frame 29 is shown, and frame 29 stays on screen.
  if (frame_ + 1 >= animation_->totalFrames()) stop();
}

void VectorAnimationView::draw(gfx::Context& context, Rect) {
  if (animation_) animation_->draw(context, frame_, bounds());
}

}  // namespace platform::ui
