#include "platform/gfx/Transform3D.h"

#include <cmath>

namespace platform::gfx {

namespace {
constexpr double kEpsilon = 1e-12;
}

Transform3D Transform3D::rotated(double a, double x, double y, double z) const {
  Transform3D t = *this;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length < kEpsilon) return t;
  // One rotation is kept: about the same axis the angles add up, otherwise the new one wins.
  const double ex = x / length, ey = y / length, ez = z / length;
  const double ol = std::sqrt(axisX * axisX + axisY * axisY + axisZ * axisZ);
  const bool sameAxis = ol > kEpsilon && std::fabs(axisX / ol - ex) < 1e-9 &&
                        std::fabs(axisY / ol - ey) < 1e-9 && std::fabs(axisZ / ol - ez) < 1e-9;
  t.angle = sameAxis ? angle + a : a;
  t.axisX = ex;
  t.axisY = ey;
  t.axisZ = ez;
  return t;
}

Transform3D::Matrix Transform3D::matrix() const {
  Matrix r{};
  for (int i = 0; i < 4; ++i) r[i][i] = 1;
  const double length = std::sqrt(axisX * axisX + axisY * axisY + axisZ * axisZ);
  if (length > kEpsilon && std::fabs(angle) > kEpsilon) {
    const double x = axisX / length, y = axisY / length, z = axisZ / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // Row-vector form of the rotation by `angle` about (x, y, z).
    r[0] = {t * x * x + c, t * x * y + z * s, t * x * z - y * s, 0};
    r[1] = {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0};
    r[2] = {t * x * z + y * s, t * y * z - x * s, t * z * z + c, 0};
  }
  // Then the perspective: w gains m34 times z.
  for (int i = 0; i < 3; ++i) r[i][3] += r[i][2] * m34;
  return r;
}

bool Transform3D::isIdentity() const {
  return std::fabs(m34) < kEpsilon && std::fabs(angle) < kEpsilon;
}

std::optional<std::array<double, 2>> Transform3D::map(double x, double y) const {
  const Matrix m = matrix();
  const double px = x * m[0][0] + y * m[1][0] + m[3][0];
  const double py = x * m[0][1] + y * m[1][1] + m[3][1];
  const double w = x * m[0][3] + y * m[1][3] + m[3][3];
  if (w <= kEpsilon) return std::nullopt;
  return std::array<double, 2>{px / w, py / w};
}

}  // namespace platform::gfx
