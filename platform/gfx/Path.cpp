/*
 * Stores a path as a flat list of elements, each an operation with up to three points. The shape
 * factories build rectangles, rounded rectangles and ellipses from the same moveTo, lineTo,
 * curveTo and close calls a caller can make directly. Rounded corners and ellipse quarters are
 * cubic Beziers whose control points sit kKappa times the radius along the tangents. bounds and
 * operator== read the element list back.
 */
#include "platform/gfx/Path.h"

#include <algorithm>
#include <limits>

namespace platform::gfx {

namespace {
// Control-point distance that makes a cubic Bezier follow a quarter circle.
constexpr double kKappa = 0.5522847498307936;
}  // namespace

// Corners go min-min, max-min, max-max, min-max, and close joins the last back to the first.
Path Path::rect(Rect r) {
  Path p;
  p.moveTo({r.minX(), r.minY()});
  p.lineTo({r.maxX(), r.minY()});
  p.lineTo({r.maxX(), r.maxY()});
  p.lineTo({r.minX(), r.maxY()});
  p.close();
  return p;
}

Path Path::roundedRect(Rect r, double radius) {
  // Example: a 100 x 40 rect with radius 30 clamps to 20, and k is about 11.05; a zero or negative
  // radius falls back to the plain rectangle.
  double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (rad <= 0) return rect(r);
  double k = rad * kKappa;
  Path p;
  p.moveTo({r.minX() + rad, r.minY()});
  p.lineTo({r.maxX() - rad, r.minY()});
  p.curveTo({r.maxX() - rad + k, r.minY()}, {r.maxX(), r.minY() + rad - k},
            {r.maxX(), r.minY() + rad});
  p.lineTo({r.maxX(), r.maxY() - rad});
  p.curveTo({r.maxX(), r.maxY() - rad + k}, {r.maxX() - rad + k, r.maxY()},
            {r.maxX() - rad, r.maxY()});
  p.lineTo({r.minX() + rad, r.maxY()});
  p.curveTo({r.minX() + rad - k, r.maxY()}, {r.minX(), r.maxY() - rad + k},
            {r.minX(), r.maxY() - rad});
  p.lineTo({r.minX(), r.minY() + rad});
  p.curveTo({r.minX(), r.minY() + rad - k}, {r.minX() + rad - k, r.minY()},
            {r.minX() + rad, r.minY()});
  p.close();
  return p;
}

Path Path::ellipse(Rect r) {
  double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
  double kx = rx * kKappa, ky = ry * kKappa;
  Path p;
  // Starts at the rightmost point and draws four quarter arcs, through (cx, cy + ry) first.
  p.moveTo({cx + rx, cy});
  p.curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  p.curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  p.curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  p.curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  p.close();
  return p;
}

void Path::moveTo(Point p) { elements_.push_back({Op::moveTo, {p, {}, {}}}); }
void Path::lineTo(Point p) { elements_.push_back({Op::lineTo, {p, {}, {}}}); }
void Path::curveTo(Point c1, Point c2, Point end) {
  elements_.push_back({Op::curveTo, {c1, c2, end}});
}
void Path::close() { elements_.push_back({Op::close, {}}); }

// Starts from an inverted infinite box so the first point sets it; close adds no point, and with
// no points x0 stays above x1 and an empty Rect is returned.
Rect Path::bounds() const {
  double inf = std::numeric_limits<double>::infinity();
  double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
  for (const Element& e : elements_) {
    int n = e.op == Op::curveTo ? 3 : (e.op == Op::close ? 0 : 1);
    for (int i = 0; i < n; ++i) {
      x0 = std::min(x0, e.points[i].x);
      y0 = std::min(y0, e.points[i].y);
      x1 = std::max(x1, e.points[i].x);
      y1 = std::max(y1, e.points[i].y);
    }
  }
  if (x0 > x1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::operator==(const Path& other) const {
  if (elements_.size() != other.elements_.size()) return false;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& a = elements_[i];
    const Element& b = other.elements_[i];
    if (a.op != b.op) return false;
    // All three slots are compared for every op; the unused slots hold the default points the
    // builders store, so they match.
    for (int k = 0; k < 3; ++k)
      if (!(a.points[k] == b.points[k])) return false;
  }
  return true;
}

}  // namespace platform::gfx
