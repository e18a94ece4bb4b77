#pragma once
// A 2-D path in interface points: rectangles, rounded rectangles, ellipses and free lines and
// curves. Used for shadow paths and custom drawing; the drawing layer turns it into Cairo calls.

#include <vector>

#include "platform/gfx/Geometry.h"

namespace platform::gfx {

class Path {
 public:
  enum class Op { moveTo, lineTo, curveTo, close };
  struct Element {
    Op op = Op::moveTo;
    Point points[3];  // moveTo/lineTo: [0]; curveTo: two control points then the end point
  };

  static Path rect(Rect r);
  // Corner radius clamped to half the shorter side.
  static Path roundedRect(Rect r, double radius);
  static Path ellipse(Rect r);

  void moveTo(Point p);
  void lineTo(Point p);
  void curveTo(Point c1, Point c2, Point end);
  void close();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The smallest rectangle holding every point (control points included).
  Rect bounds() const;
  bool operator==(const Path& other) const;

 private:
  std::vector<Element> elements_;
};

}  // namespace platform::gfx
