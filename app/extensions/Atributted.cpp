/*
 * Builds attributed strings: one lays styled runs over their joined text under a shared paragraph
 * style, the other carries only a paragraph style.
 */
#include "extensions/Atributted.h"

namespace sentrova {

namespace gfx = platform::gfx;

gfx::AttributedString Atributted::compose(const std::vector<MultiString>& runs,
                                          gfx::TextAlignment alignment, double lineHeightMultiple) {
  gfx::ParagraphStyle style{alignment, lineHeightMultiple};
  std::string joined;
  for (const auto& run : runs) joined += run.text;
  gfx::AttributedString result(joined);
  // The running offset is in UTF-16 units. Runs "ab" and "é!" give ranges {0,2} and {2,2}, each
  // starting where the previous run ended.
  std::size_t location = 0;
  for (const auto& run : runs) {
    std::size_t length = gfx::utf16Length(run.text);
    gfx::TextAttributes attributes;
    attributes.font = run.font;
    attributes.color = run.color;
    attributes.strikethrough = run.strike;
    attributes.paragraph = style;
    attributes.underline = run.underLine;
    // An empty run gets no zero-length range and moves the offset by nothing.
    if (length > 0) result.addAttributes(attributes, {location, length});
    location += length;
  }
  return result;
}

gfx::AttributedString Atributted::paragraph(const std::string& text, gfx::TextAlignment alignment,
                                            double lineHeightMultiple) {
  gfx::TextAttributes attributes;
  attributes.paragraph = gfx::ParagraphStyle{alignment, lineHeightMultiple};
  return gfx::AttributedString(text, attributes);
}

}  // namespace sentrova
