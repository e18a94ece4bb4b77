/*
 * Loads a Lottie document through rlottie and paints its frames with Cairo. The factories return a
 * VectorAnimation only when rlottie parsed the text. The constructor copies the frame count, rate,
 * duration and size once. draw fits the document into a rectangle and paints a bitmap that render
 * fills; it renders again only when the frame, the pixel size or the drawing-cache setting calls
 * for it.
 */
#include "platform/gfx/VectorAnimation.h"

#include <cairo.h>
#include <rlottie.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/RegularFile.h"
#include "platform/gfx/DrawingCaches.h"

namespace platform::gfx {

std::shared_ptr<VectorAnimation> VectorAnimation::fromFile(const std::filesystem::path& path) {
  // Read here, so that what stands in the file's place is checked first.
  const auto read = foundation::readRegularFile(path, foundation::kMaxTextFileBytes);
  // Any status other than read gives nullptr. The path's text becomes rlottie's cache key.
  if (read.status != foundation::RegularFileRead::Status::read) return nullptr;
  return fromData(read.bytes, path.string());
}

std::shared_ptr<VectorAnimation> VectorAnimation::fromData(const std::string& json,
                                                           const std::string& cacheKey) {
  auto animation = rlottie::Animation::loadFromData(json, cacheKey);
  if (!animation) return nullptr;
  // The constructor is private, so the object is built with new here instead of make_shared.
  return std::shared_ptr<VectorAnimation>(new VectorAnimation(std::move(animation)));
}

VectorAnimation::VectorAnimation(std::unique_ptr<rlottie::Animation> animation)
    : animation_(std::move(animation)) {
  totalFrames_ = animation_->totalFrame();
  frameRate_ = animation_->frameRate();
  duration_ = animation_->duration();
  std::size_t width = 0, height = 0;
  animation_->size(width, height);
  size_ = {static_cast<double>(width), static_cast<double>(height)};
}

VectorAnimation::~VectorAnimation() = default;

std::size_t VectorAnimation::frameAt(double seconds) const {
  // !(seconds > 0) also catches NaN. Example: at 30 frames per second, 1.04 s gives floor(31.2) =
  // 31; with 20 frames the min holds it at 19.
  if (totalFrames_ == 0 || !(seconds > 0) || frameRate_ <= 0) return 0;
  const double frame = std::floor(seconds * frameRate_);
  const auto last = static_cast<double>(totalFrames_ - 1);
  return static_cast<std::size_t>(std::min(frame, last));
}

Bitmap VectorAnimation::render(std::size_t frame, int width, int height) const {
  // A size below 1 is raised to 1, so the surface always has at least one pixel.
  Bitmap bitmap(std::max(width, 1), std::max(height, 1));
  cairo_surface_t* surface = bitmap.surface();
  // Flushing before rlottie writes the pixels directly, and marking dirty after, keeps Cairo's
  // view of the surface in step with those writes.
  cairo_surface_flush(surface);
  // rlottie writes premultiplied ARGB32 words, the layout of Cairo's ARGB32 surfaces.
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride can exceed width * 4; passing it lets rlottie step rows as Cairo lays them out.
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  rlottie::Surface target(pixels, static_cast<std::size_t>(bitmap.width()),
                          static_cast<std::size_t>(bitmap.height()), stride);
  animation_->renderSync(std::min(frame, totalFrames_ == 0 ? 0 : totalFrames_ - 1), target);
  cairo_surface_mark_dirty(surface);
  return bitmap;
}

void VectorAnimation::draw(Context& context, std::size_t frame, const Rect& rect) const {
  if (size_.width <= 0 || size_.height <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
  // Example: a 100 x 50 document in a 300 x 300 rect gives fit = min(3, 6) = 3, shown 300 x 150,
  // placed 75 points down so it is centred.
  const double fit = std::min(rect.width() / size_.width, rect.height() / size_.height);
  const Size shown{size_.width * fit, size_.height * fit};
  const Rect target{rect.x() + (rect.width() - shown.width) / 2,
                    rect.y() + (rect.height() - shown.height) / 2, shown.width, shown.height};
  // At scale 2 that is 600 x 300 pixels; lround rounds to the nearest pixel instead of truncating.
  const int pixelWidth = static_cast<int>(std::lround(shown.width * context.scale()));
  const int pixelHeight = static_cast<int>(std::lround(shown.height * context.scale()));
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  if (!cached_ || !drawingCachesEnabled() || cachedFrame_ != frame ||
      cached_->width() != pixelWidth || cached_->height() != pixelHeight) {
    cached_ = render(frame, pixelWidth, pixelHeight);
    cachedFrame_ = frame;
  }
  cairo_t* cr = context.cairo();
  Context::Saved saved(context);
  cairo_translate(cr, target.x(), target.y());
  // Points per pixel map the bitmap onto the target: 300 / 600 = 0.5 in the example above.
  cairo_scale(cr, target.width() / pixelWidth, target.height() / pixelHeight);
  cairo_set_source_surface(cr, cached_->surface(), 0, 0);
  cairo_paint(cr);
}

}  // namespace platform::gfx
