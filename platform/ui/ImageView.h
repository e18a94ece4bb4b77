#pragma once
// A view showing an image by its content mode (scale-to-fill, aspect-fit, aspect-fill, centre),
// optionally tinted. Its natural size is the image's size; without an image it has none.

#include <memory>
#include <optional>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(std::shared_ptr<const gfx::Image> image);

  const std::shared_ptr<const gfx::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const gfx::Image> image);
  // Loads the image by asset name (stops the program when it is missing).
  void setImageNamed(std::string_view name);
  const std::optional<Color>& tintColor() const { return tint_; }
  void setTintColor(std::optional<Color> tint);

  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;
  void draw(gfx::Context& context, Rect rect) override;

 private:
  std::shared_ptr<const gfx::Image> image_;
  std::optional<Color> tint_;
};

}  // namespace platform::ui
