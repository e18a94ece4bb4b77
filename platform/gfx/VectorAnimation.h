#pragma once
// A vector animation (a Lottie JSON document) rendered frame by frame with rlottie into Cairo
// image surfaces. Played once: the frame at a time after the start is the one the frame rate
// gives, held at the last frame once the animation is over.
//
//   auto timer = VectorAnimation::fromFile(path);          // nullptr when unreadable
//   timer->draw(context, timer->frameAt(elapsed), bounds);  // aspect fit, at the pixel scale
//
// Drawing keeps the last rendered frame (its number and pixel size), so redrawing an unchanged
// frame costs a copy of the pixels only. Main thread only.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

namespace rlottie {
class Animation;
}

namespace platform::gfx {

class VectorAnimation {
 public:
  // nullptr when the file is missing or not an animation.
  static std::shared_ptr<VectorAnimation> fromFile(const std::filesystem::path& path);
  // nullptr when the text is not an animation; `cacheKey` names it for rlottie's cache.
  static std::shared_ptr<VectorAnimation> fromData(const std::string& json,
                                                   const std::string& cacheKey);
  ~VectorAnimation();
  VectorAnimation(const VectorAnimation&) = delete;
  VectorAnimation& operator=(const VectorAnimation&) = delete;

  std::size_t totalFrames() const { return totalFrames_; }
  double frameRate() const { return frameRate_; }
  double duration() const { return duration_; }
  // The document's own size, in points.
  Size size() const { return size_; }

  // The frame shown `seconds` after the start of a single play: 0 before the start, the last
  // frame from the end on.
  std::size_t frameAt(double seconds) const;

  // Draws `frame` aspect-fit into `rect`, rendered at the context's pixel scale.
  void draw(Context& context, std::size_t frame, const Rect& rect) const;
  // The frame as pixels of the given size (tests and tools).
  Bitmap render(std::size_t frame, int width, int height) const;

 private:
  explicit VectorAnimation(std::unique_ptr<rlottie::Animation> animation);

  std::unique_ptr<rlottie::Animation> animation_;
  std::size_t totalFrames_ = 0;
  double frameRate_ = 0;
  double duration_ = 0;
  Size size_;
  // The last frame drawn.
  mutable std::optional<Bitmap> cached_;
  mutable std::size_t cachedFrame_ = 0;
};

}  // namespace platform::gfx
