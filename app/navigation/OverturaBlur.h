#pragma once
// A blur behind a presented screen: its radius in points and an optional tint at an alpha.

#include <optional>

#include "platform/ui/Color.h"

namespace sentrova {

struct OverturaBlur {
  double radius = 10;
  std::optional<platform::ui::Color> color;
  double colorAlpha = 0.8;
  bool operator==(const OverturaBlur&) const = default;
};

}  // namespace sentrova
