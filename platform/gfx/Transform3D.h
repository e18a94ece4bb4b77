#pragma once
// A 3-D transform of a layer's plane: a perspective (the m34 entry) and one rotation about an
// axis. It animates by its parameters (perspective, angle and axis), not element by element, so
// a turn from edge-on back to flat passes through every angle in between. The identity has no
// axis; an animation towards it keeps the other end's axis.
//
// Matrices use row vectors, as layers do: a point p maps to p * matrix(); the rotation applies
// first, then the perspective.

#include <array>
#include <optional>

namespace platform::gfx {

class Transform3D {
 public:
  using Matrix = std::array<std::array<double, 4>, 4>;

  static Transform3D identity() { return {}; }
  static Transform3D perspective(double m34) {
    Transform3D t;
    t.m34 = m34;
    return t;
  }
  // This transform, with a rotation by `angle` radians about (x, y, z) before it.
  Transform3D rotated(double angle, double x, double y, double z) const;

  double m34 = 0;
  double angle = 0;
  double axisX = 0, axisY = 0, axisZ = 0;

  Matrix matrix() const;
  bool isIdentity() const;
  // Where a point of the plane (relative to the layer's anchor) shows; none behind the viewer.
  std::optional<std::array<double, 2>> map(double x, double y) const;

  bool operator==(const Transform3D&) const = default;
};

}  // namespace platform::gfx
