/*
 * Holds an optional image and tint and draws the image into the bounds according to the view's
 * content mode. Changing the image invalidates the natural size and redraws, while a tint change
 * only redraws.
 */
#include "platform/ui/ImageView.h"

namespace platform::ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const gfx::Image> image) : ImageView() {
  setImage(std::move(image));
  // setImage has already moved the parameter into image_, so the frame must be read from image_.
  // The view is placed at the origin with the image's size.
  if (image_) setFrame({{0, 0}, image_->size()});
}

void ImageView::setImage(std::shared_ptr<const gfx::Image> image) {
  // The same pointer returns early, so re-setting the same image neither invalidates layout nor
  // redraws.
  if (image == image_) return;
  image_ = std::move(image);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void ImageView::setImageNamed(std::string_view name) { setImage(gfx::Image::named(name)); }

void ImageView::setTintColor(std::optional<Color> tint) {
  tint_ = tint;
  setNeedsDisplay();
}

Size ImageView::intrinsicContentSize(double) const {
  if (!image_) return {noIntrinsicMetric, noIntrinsicMetric};
  return image_->size();
}

namespace {
gfx::ContentMode drawingMode(ContentMode mode) {
  switch (mode) {
    case ContentMode::scaleAspectFit:
      return gfx::ContentMode::scaleAspectFit;
    case ContentMode::scaleAspectFill:
      return gfx::ContentMode::scaleAspectFill;
    case ContentMode::center:
      return gfx::ContentMode::center;
    // Content modes not handled above draw scaled to fill the bounds.
    default:
      return gfx::ContentMode::scaleToFill;
  }
}
}  // namespace

void ImageView::draw(gfx::Context& context, Rect) {
  if (!image_) return;
  gfx::drawImage(context, *image_, bounds(), drawingMode(contentMode()), tint_);
}

}  // namespace platform::ui
