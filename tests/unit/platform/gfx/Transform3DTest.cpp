// 3-D transforms of a layer's plane: where points show, edge-on turns, perspective, and the
// parameters an animation moves.

#include <gtest/gtest.h>

#include <numbers>

#include "platform/gfx/Transform3D.h"

using platform::gfx::Transform3D;

namespace {

constexpr double kPi = std::numbers::pi;

TEST(Transform3D, MapsPointsOfThePlane) {
  EXPECT_TRUE(Transform3D::identity().isIdentity());
  EXPECT_EQ(Transform3D::identity().map(10, 20), (std::array<double, 2>{10, 20}));

  auto halfTurn = Transform3D::identity().rotated(kPi, 0, 0, 1);
  auto p = halfTurn.map(10, 20);
  ASSERT_TRUE(p);
  EXPECT_NEAR((*p)[0], -10, 1e-9);
  EXPECT_NEAR((*p)[1], -20, 1e-9);

  // Edge-on about the vertical axis: the plane collapses onto it.
  for (double y : {-1.0, 1.0}) {
    auto edgeOn = Transform3D::perspective(-0.003).rotated(kPi / 2, 0, y, 0);
    auto q = edgeOn.map(100, 40);
    ASSERT_TRUE(q);
    EXPECT_NEAR((*q)[0], 0, 1e-9);
  }

  // Turned a little with perspective: one vertical edge comes nearer and shows taller.
  auto turned = Transform3D::perspective(-0.003).rotated(kPi / 6, 0, 1, 0);
  auto left = turned.map(-100, 100), right = turned.map(100, 100);
  ASSERT_TRUE(left && right);
  EXPECT_NE(std::abs((*left)[1]), std::abs((*right)[1]));
  EXPECT_LT(std::abs((*right)[0]), 100) << "foreshortened";
}

TEST(Transform3D, RotationsAboutOneAxisAddUpAndTheIdentityHasNoAxis) {
  auto twice = Transform3D::identity().rotated(0.25, 0, 2, 0).rotated(0.5, 0, 1, 0);
  EXPECT_DOUBLE_EQ(twice.angle, 0.75);
  EXPECT_EQ(twice.axisY, 1) << "the axis is kept normalised";
  auto other = twice.rotated(0.1, 1, 0, 0);
  EXPECT_DOUBLE_EQ(other.angle, 0.1) << "another axis: the new rotation wins";
  EXPECT_EQ(
      Transform3D::identity().axisX + Transform3D::identity().axisY + Transform3D::identity().axisZ,
      0);
  // Halfway between edge-on and the identity, by parameters: a quarter turn's half.
  auto edgeOn = Transform3D::perspective(-0.003).rotated(kPi / 2, 0, 1, 0);
  Transform3D halfway;
  halfway.m34 = edgeOn.m34 / 2;
  halfway.angle = edgeOn.angle / 2;
  halfway.axisY = 0.5;
  auto q = halfway.map(100, 0);
  ASSERT_TRUE(q);
  EXPECT_GT((*q)[0], 50);
  EXPECT_LT((*q)[0], 100);
}

}  // namespace
