/*
 * Checks the plane geometry helpers for distances, directions and rotations, whose angles are in
 * degrees.
 */
#include "vorn/core/geom/math/Triangle.h"

#include <gtest/gtest.h>

using vorn::core::geom::math::Triangle;

TEST(Triangle, DistancesAndDirections) {
  EXPECT_EQ(Triangle::distanceSQ(1, 1, 4, 5), 25);
  EXPECT_EQ(Triangle::distance(1, 1, 4, 5), 5);
  EXPECT_EQ(Triangle::relative(1, 2, 4, 6), (Triangle::Point{3, 4}));
  EXPECT_EQ(Triangle::whirl(0, 1), 90);
  EXPECT_EQ(Triangle::whirl(-1, 0), 180);
  // The direction runs from the first point to the second: (1, 1) to (1, 0) is (0, -1), hence -90.
  EXPECT_EQ(Triangle::whirl2(1, 1, 1, 0), -90);
}

TEST(Triangle, CoordinateWhirlBackwardUndoesForward) {
  Triangle::Point p{3, -2};
  auto turned = Triangle::coordinateWhirl(p, 37);
  auto back = Triangle::coordinateWhirl(turned, 37, false);
  EXPECT_NEAR(back.x, 3, 1e-12);
  EXPECT_NEAR(back.y, -2, 1e-12);
  auto quarter = Triangle::coordinateWhirl({1, 0}, 90);
  EXPECT_NEAR(quarter.x, 0, 1e-12);
  EXPECT_NEAR(quarter.y, 1, 1e-12);
  auto c = Triangle::circle(180, 2);
  EXPECT_NEAR(c.x, -2, 1e-12);
  // The sine of 30 degrees is 0.5, times 4 gives 2.
  EXPECT_NEAR(Triangle::wave(30, 4), 2, 1e-12);
}
