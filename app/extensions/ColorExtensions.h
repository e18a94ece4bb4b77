#pragma once
// Colours written as hex text ("277DFF", "#277DFF", "277DFF80"), and a colour's components.

#include <string_view>

#include "platform/ui/Color.h"

namespace sentrova {

// Never fails: characters that are neither letters nor digits are trimmed from both ends; eight
// characters carry an alpha byte at the end (alpha 1 when it does not parse); six are read as
// RGB, the scan stopping at the first non-hex character (no leading hex digit reads as 0); any
// other length gives white.
platform::ui::Color colorFromHex(std::string_view hex);

struct Rgba {
  double red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const Rgba&) const = default;
};
Rgba rgba(const platform::ui::Color& color);

}  // namespace sentrova
