#pragma once
// The shadow of a presented view; an absent member leaves the layer's own value.

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace sentrova {

struct OverturaShadow {
  std::optional<platform::ui::Color> shadowColor;
  std::optional<float> shadowOpacity;
  std::optional<platform::ui::Size> shadowOffset;
  std::optional<double> shadowRadius;
  bool operator==(const OverturaShadow&) const = default;
};

}  // namespace sentrova
