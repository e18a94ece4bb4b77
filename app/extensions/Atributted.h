#pragma once
// Attributed text composed from styled runs, and a paragraph-only attributed text.

#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Color.h"

namespace sentrova {

class Atributted {
 public:
  Atributted() = delete;

  struct MultiString {
    std::string text;
    platform::gfx::Font font;
    platform::ui::Color color;
    bool strike = false;
    bool underLine = false;
  };

  // The runs' texts joined; each run's font, colour, strike and underline cover exactly its own
  // characters (ranges in UTF-16 units); one paragraph style over all.
  static platform::gfx::AttributedString compose(const std::vector<MultiString>& runs,
                                                 platform::gfx::TextAlignment alignment,
                                                 double lineHeightMultiple);
  // The text with a paragraph style as its only attribute.
  static platform::gfx::AttributedString paragraph(const std::string& text,
                                                   platform::gfx::TextAlignment alignment,
                                                   double lineHeightMultiple);
};

}  // namespace sentrova
