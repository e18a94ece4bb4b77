/*
 * Resolves a size in points along one axis from the parent's length; the axis matters only for the
 * screen side that caps `customOrientation` and for the formula `default_` uses.
 */
#include "navigation/ModalSize.h"

#include <algorithm>
#include <cmath>

#include "navigation/OverturaConstants.h"
#include "platform/ui/DeviceProfile.h"

namespace sentrova {

namespace ui = platform::ui;

float ModalSize::width(float parentWidth) const { return size(parentWidth, true); }
float ModalSize::height(float parentHeight) const { return size(parentHeight, false); }

float ModalSize::size(float p, bool horizontal) const {
  const auto& device = ui::DeviceProfile::current();
  float result = 0;
  switch (kind_) {
    case Kind::fluid:
      // For example, fluid(0.8) of a 375-point parent floors to 300.
      result = std::floor(p * first_);
      break;
    case Kind::sideMargin:
      result = std::floor(p - 2 * first_);
      break;
    case Kind::custom:
      result = first_;
      break;
    case Kind::customOrientation: {
      // The parent's length is not used here: the orientation picks the payload, capped by the
      // screen's side on this axis.
      float wanted = ui::isLandscape(device.orientation) ? second_ : first_;
      auto screen =
          static_cast<float>(horizontal ? device.screenSize.width : device.screenSize.height);
      result = std::min(wanted, screen);
      break;
    }
    case Kind::default_:
      result = horizontal ? std::floor(p - 2 * OverturaConstants::Values::sideMargin)
                          : std::floor(p * OverturaConstants::Values::heightFraction);
      break;
    case Kind::half:
      result = std::floor(p * 0.5f);
      break;
    case Kind::full:
      result = p;
      break;
  }
  // Clamped here, so sideMargin(200) on a 375-point width gives 0 instead of -25.
  return std::max(result, 0.0f);
}

}  // namespace sentrova
