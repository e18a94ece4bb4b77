/*
 * Renders outside text for messages. quoteInput walks the text one character at a time: it copies
 * printable ASCII and well-formed UTF-8, writes controls and invalid bytes as \xNN, and stops
 * after maxCharacters with an ellipsis. isUtf8 only checks well-formedness, and both rely on
 * utf8Length to decode each multi-byte sequence.
 */
#include "platform/foundation/QuotedText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace platform::foundation {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text, std::uint32_t* codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t value = 0, minimum = 0;
  // Leads 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
  // U+10FFFF, so both fall to the else and give 0. For example, E2 82 AC builds 2, then 0x82, then
  // 0x20AC; that is at least 0x800, so 3 is returned.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Callers pass a non-empty view, and a sequence cut off by the end of the text counts as
  // malformed.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *codePoint = value;
  return length;
}

void appendEscaped(std::string& out, unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  out += text;
}

}  // namespace

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Length(text.substr(i), &codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string quoteInput(std::string_view text, std::size_t maxCharacters) {
  std::string out = "'";
  std::size_t characters = 0;
  std::size_t i = 0;
  while (i < text.size() && characters < maxCharacters) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        appendEscaped(out, byte);
      } else {
        out += char(byte);
      }
      ++i;
    } else {
      std::uint32_t codePoint = 0;
      const std::size_t length = utf8Length(text.substr(i), &codePoint);
      // A two-byte sequence decodes to at least 0x80, so this catches U+0080 to U+009F and escapes
      // both of its bytes. A malformed lead escapes just that one byte, and each such step counts
      // as one character.
      if (length == 0 || codePoint <= 0x9F) {  // not UTF-8, or a C1 control
        for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
          appendEscaped(out, static_cast<unsigned char>(text[i + k]));
        }
        i += std::max<std::size_t>(length, 1);
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
    }
    ++characters;
  }
  // For example, "ab" with maxCharacters 1 yields 'a...'.
  if (i < text.size()) out += "...";
  return out + "'";
}

}  // namespace platform::foundation
