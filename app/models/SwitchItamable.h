#pragma once
// What the activation switch and the headers need of a selectable item (an alarm sound or a
// find-by-sound type): the chosen item's picture and its geometry, and the picture shown inside
// the active switch. Made from a case with `switchItamable(item)`; the images are asset records
// that the view loads when it needs the picture.

#include <optional>

#include "assets/Asset.h"
#include "platform/ui/Geometry.h"

namespace sentrova {

struct SwitchItamable {
  // Where a header puts the selected image: every value multiplied by imageScale, an absent
  // value counting as 0.
  struct Placement {
    platform::ui::Size size;
    double rightPadding = 0;
    double centerYOffset = 0;
    bool operator==(const Placement&) const = default;
  };

  const ImageResource* selectedImage = nullptr;
  std::optional<platform::ui::Size> imageSize;
  std::optional<double> imageRightPadding;
  std::optional<double> imageCenterYOffset;
  std::optional<double> imageScale;
  const ImageResource* activatedImage = nullptr;

  Placement placement() const {
    const double scale = imageScale.value_or(0);
    const platform::ui::Size size = imageSize.value_or(platform::ui::Size{});
    return {{size.width * scale, size.height * scale},
            imageRightPadding.value_or(0) * scale,
            imageCenterYOffset.value_or(0) * scale};
  }
};

}  // namespace sentrova
