/*
 * A colour as four plain doubles. The factory helpers build common colours, withAlpha copies a
 * colour with a new alpha, and equality compares all four components exactly.
 */
#pragma once
// An sRGB colour with alpha, components 0..1.

namespace platform::gfx {

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;

  static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static Color white(double w = 1, double a = 1) { return {w, w, w, a}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  Color withAlpha(double a) const { return {red, green, blue, a}; }
  bool operator==(const Color&) const = default;
};

}  // namespace platform::gfx
