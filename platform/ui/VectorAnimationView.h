#pragma once
// A view that plays a vector animation once: `play()` starts it from frame 0; the frame shown is
// the one for the time since `play()` on the run loop's clock, and the last frame stays once the
// animation is over. The picture is fitted into the bounds keeping its aspect, rendered at the
// screen's pixel scale. The view asks for a redraw only when the frame changes, and stops asking
// after the last frame. Main thread only.
//
//   auto view = std::make_shared<VectorAnimationView>();
//   view->setAnimation(VectorAnimationView::named("timer"));
//   view->play();

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/gfx/VectorAnimation.h"
#include "platform/ui/View.h"

namespace platform::foundation {
class Timer;
}

namespace platform::ui {

class VectorAnimationView : public View {
 public:
  VectorAnimationView() = default;
  ~VectorAnimationView() override;

  // The animation "name.json" of the main bundle; nullptr (with one log line naming it) when it
  // is missing or unreadable.
  static std::shared_ptr<const gfx::VectorAnimation> named(std::string_view name);

  const std::shared_ptr<const gfx::VectorAnimation>& animation() const { return animation_; }
  // Shows frame 0 of the new animation (nothing without one); stops a play in progress.
  void setAnimation(std::shared_ptr<const gfx::VectorAnimation> animation);

  // Plays from frame 0, once.
  void play();
  void stop();
  bool isAnimationPlaying() const { return timer_ != nullptr; }
  std::size_t currentFrame() const { return frame_; }

  void draw(gfx::Context& context, Rect rect) override;

 private:
  void tick();

  std::shared_ptr<const gfx::VectorAnimation> animation_;
  std::shared_ptr<foundation::Timer> timer_;
  double startTime_ = 0;
  std::size_t frame_ = 0;
};

}  // namespace platform::ui
