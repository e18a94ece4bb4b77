/*
 * Plain value types for layout geometry, compared field by field with exact double equality. Rect
 * keeps an origin and a size and derives its edges and midpoints from them; inset and offsetBy
 * return new rectangles. CornerMask is a bit set that pairs with the free functions operator| and
 * contains. AffineTransform composes through concat and maps points through apply, with the helper
 * methods putting their extra step before this transform.
 */
#pragma once
// Points, sizes, rectangles, insets and 2-D affine transforms in interface points (y grows
// downwards, origin at the top left).

#include <cmath>

namespace platform::gfx {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// No normalising is done: a negative size is kept as given, and such a rectangle counts as empty.
struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  Point center() const { return {midX(), midY()}; }
  // Zero width or height counts as empty, so a line-thin rectangle is empty.
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  bool contains(Point p) const {
    // The bounds are half-open: a point on maxX or maxY is outside. For example, (0, 0, 10, 10)
    // contains (9.9, 0) but not (10, 0).
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  // Insets larger than the size give a negative width or height, which isEmpty then reports.
  Rect inset(const EdgeInsets& e) const {
    return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
            size.height - e.top - e.bottom};
  }
  Rect offsetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
  }
  bool operator==(const Rect&) const = default;
};

// [a b 0; c d 0; tx ty 1] applied as x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Corners of a rectangle, combined as a set: which ones a rounded rectangle rounds.
enum class CornerMask : unsigned {
  none = 0,
  minXMinY = 1,  // top left
  maxXMinY = 2,  // top right
  minXMaxY = 4,  // bottom left
  maxXMaxY = 8,  // bottom right
  all = 15,
};
constexpr CornerMask operator|(CornerMask a, CornerMask b) {
  return static_cast<CornerMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// This is true only when every bit of corner is in set. So contains(all, minXMinY | maxXMinY) is
// true, and contains(minXMinY, all) is false.
constexpr bool contains(CornerMask set, CornerMask corner) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(corner)) ==
         static_cast<unsigned>(corner);
}

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // With y growing downwards, a positive angle turns clockwise on screen: at pi/2, apply maps
    // (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this, then other.
  AffineTransform concat(const AffineTransform& o) const {
    // This is the matrix product this * o in row-vector form. For example, translation(10,
    // 0).concat(scale(2, 2)) maps (0, 0) to (20, 0), because the translation is applied first and
    // then scaled.
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
  }
  // The new step goes first and this transform after it. For example, scale(2, 2).translatedBy(10,
  // 0) maps (0, 0) to (20, 0).
  AffineTransform translatedBy(double x, double y) const { return translation(x, y).concat(*this); }
  AffineTransform scaledBy(double sx, double sy) const { return scale(sx, sy).concat(*this); }
  AffineTransform rotatedBy(double r) const { return rotation(r).concat(*this); }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The comparison is exact, so a transform that only rounds to identity, such as a full rotation,
  // does not count.
  bool isIdentity() const { return *this == AffineTransform{}; }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::gfx
