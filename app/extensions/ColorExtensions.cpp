/*
 * Parses hex colour text. It trims non-alphanumeric ends, peels off an eight-character alpha byte,
 * scans six characters as RGB and splits the value into bytes scaled to 0...1; it also reads a
 * colour's components back out.
 */
#include "extensions/ColorExtensions.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace sentrova {

namespace {
// The cast keeps non-ASCII bytes, negative as char, out of isalnum, whose argument must fit
// unsigned char.
bool isAlphanumeric(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The longest leading run of hex digits (after an optional 0x), as a number; 0 without one.
std::uint64_t scanHex(std::string_view text) {
  // The prefix is dropped only when a hex digit follows it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      hexDigit(text[2]) >= 0)
    text.remove_prefix(2);
  std::uint64_t value = 0;
  for (char c : text) {
    int d = hexDigit(c);
    if (d < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(d);
  }
  return value;
}
}  // namespace

platform::ui::Color colorFromHex(std::string_view hex) {
  while (!hex.empty() && !isAlphanumeric(hex.front())) hex.remove_prefix(1);
  while (!hex.empty() && !isAlphanumeric(hex.back())) hex.remove_suffix(1);
  double alpha = 1.0;
  if (hex.size() == 8) {
    int high = hexDigit(hex[6]), low = hexDigit(hex[7]);
    if (high >= 0 && low >= 0) alpha = (high * 16 + low) / 255.0;
    hex = hex.substr(0, 6);
  }
  if (hex.size() != 6) return platform::ui::Color::white();
  // "0x1234" scans as 0x1234, giving red 0, green 0x12, blue 0x34. "12G456" stops at G and reads
  // 0x12: red 0, green 0, blue 0x12.
  std::uint64_t value = scanHex(hex);
  return platform::ui::Color::rgba(static_cast<double>((value >> 16) & 0xFF) / 255.0,
                                   static_cast<double>((value >> 8) & 0xFF) / 255.0,
                                   static_cast<double>(value & 0xFF) / 255.0, alpha);
}

Rgba rgba(const platform::ui::Color& color) {
  return {color.red, color.green, color.blue, color.alpha};
}

}  // namespace sentrova
