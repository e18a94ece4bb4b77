/*
 * Turns the shape and colour calls of Context into Cairo calls on the borrowed cairo_t. Every
 * fill, stroke and clip first clears the current path with cairo_new_path, then builds its shape
 * with addRoundedRect or addPath, then sets the source colour and runs the Cairo operation. State
 * pushed with save must be popped with restore, which Context::Saved pairs by scope. Transforms
 * apply to everything drawn after them until a restore undoes them.
 */
#include "platform/gfx/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::gfx {

void Context::save() { cairo_save(cr_); }
void Context::restore() { cairo_restore(cr_); }
void Context::translate(double x, double y) { cairo_translate(cr_, x, y); }

void Context::concat(const AffineTransform& t) {
  cairo_matrix_t m;
  // cairo_matrix_init takes xx, yx, xy, yy, x0, y0, which is the same a, b, c, d, tx, ty order
  // that AffineTransform uses, so the fields pass straight across.
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr_, &m);
}

void Context::setColor(const Color& c) {
  cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
}

void Context::addRoundedRect(const Rect& r, double radius, CornerMask corners) {
  // The radius is clamped so that two arcs on one side never overlap. For example, a 40 x 20
  // rectangle asked for radius 15 gets radius 10.
  radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius <= 0 || corners == CornerMask::none) {
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    return;
  }
  // Clockwise from the top right; a square corner is a line to the corner point.
  struct Turn {
    CornerMask corner;
    double x, y, cx, cy, from;
  };
  // Each arc centre sits one radius inside its corner. The start angles follow Cairo's y-down
  // space, where 0 points along +x and pi/2 points down, so each quarter arc turns clockwise from
  // one edge onto the next.
  const Turn turns[] = {
      {CornerMask::maxXMinY, r.maxX(), r.minY(), r.maxX() - radius, r.minY() + radius, -M_PI / 2},
      {CornerMask::maxXMaxY, r.maxX(), r.maxY(), r.maxX() - radius, r.maxY() - radius, 0},
      {CornerMask::minXMaxY, r.minX(), r.maxY(), r.minX() + radius, r.maxY() - radius, M_PI / 2},
      {CornerMask::minXMinY, r.minX(), r.minY(), r.minX() + radius, r.minY() + radius, M_PI},
  };
  // Starting a new sub-path keeps the first arc from being joined by a line to whatever current
  // point came before.
  cairo_new_sub_path(cr_);
  for (const Turn& t : turns) {
    if (contains(corners, t.corner))
      cairo_arc(cr_, t.cx, t.cy, radius, t.from, t.from + M_PI / 2);
    else
      cairo_line_to(cr_, t.x, t.y);
  }
  // Closing draws the left edge back to where the top-right corner began.
  cairo_close_path(cr_);
}

// Radius 0 takes the plain cairo_rectangle branch in addRoundedRect.
void Context::fillRect(const Rect& r, const Color& color) { fillRoundedRect(r, 0, color); }

void Context::fillRoundedRect(const Rect& r, double radius, const Color& color,
                              CornerMask corners) {
  // Clearing first means any path left over from an earlier call is not filled along with this
  // one.
  cairo_new_path(cr_);
  addRoundedRect(r, radius, corners);
  setColor(color);
  cairo_fill(cr_);
}

void Context::strokeRoundedRect(const Rect& r, double radius, double lineWidth, const Color& color,
                                CornerMask corners) {
  // The border lies inside the bounds, as a layer's border does.
  double h = lineWidth / 2;
  cairo_new_path(cr_);
  // Cairo centres a stroke on its path, so the path moves in by half the line width and the radius
  // shrinks by the same amount. With width 2, bounds (0, 0, 100, 40) and radius 8, the path is (1,
  // 1, 98, 38) with radius 7, and the outer edge lands back on the bounds with radius 8.
  addRoundedRect({r.x() + h, r.y() + h, r.width() - lineWidth, r.height() - lineWidth},
                 std::max(0.0, radius - h), corners);
  setColor(color);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void Context::clipToRoundedRect(const Rect& r, double radius, CornerMask corners) {
  cairo_new_path(cr_);
  addRoundedRect(r, radius, corners);
  // The clip intersects the existing clip and consumes the path. Only a matching restore widens
  // the clip again.
  cairo_clip(cr_);
}

void Context::addPath(const Path& path) {
  // Nothing is cleared here, so a caller can add several paths into one fill. Each element reads
  // only as many points as its op uses: one for moveTo and lineTo, three for curveTo, none for
  // close.
  for (const auto& e : path.elements()) {
    switch (e.op) {
      case Path::Op::moveTo:
        cairo_move_to(cr_, e.points[0].x, e.points[0].y);
        break;
      case Path::Op::lineTo:
        cairo_line_to(cr_, e.points[0].x, e.points[0].y);
        break;
      case Path::Op::curveTo:
        cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                       e.points[2].x, e.points[2].y);
        break;
      case Path::Op::close:
        cairo_close_path(cr_);
        break;
    }
  }
}

void Context::fillPath(const Path& path, const Color& color) {
  cairo_new_path(cr_);
  addPath(path);
  setColor(color);
  cairo_fill(cr_);
}

}  // namespace platform::gfx
