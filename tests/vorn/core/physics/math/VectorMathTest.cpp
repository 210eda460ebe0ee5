/*
 * Pins down the numbers produced by the 2D physics maths: vectors that change in place, the matrix
 * and transform built from them, and the static helpers. Some results are compared exactly, so
 * even the order of floating-point steps counts, while others allow 1e-12 for trigonometric
 * rounding. The matrix takes its angle in radians, whereas the static angle helpers work in
 * degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorn/core/physics/math/Mat2.h"
#include "vorn/core/physics/math/Maths.h"
#include "vorn/core/physics/math/Transform.h"
#include "vorn/core/physics/math/Vec2.h"

using vorn::core::physics::math::Mat2;
using vorn::core::physics::math::Maths;
using vorn::core::physics::math::Transform;
using vorn::core::physics::math::Vec2;

TEST(Vec2, NormalizeMultipliesByTheReciprocalAndLeavesZeroAlone) {
  Vec2 zero;
  EXPECT_TRUE(zero.normalize().isZero());
  Vec2 v(3, 4);
  v.normalize();
  // In doubles 3 * (1.0 / 5) is not equal to 3.0 / 5, so the expected value has to repeat the
  // multiplication.
  EXPECT_EQ(v.x(), 3 * (1.0 / 5));
  EXPECT_EQ(v.y(), 4 * (1.0 / 5));
}

TEST(Vec2, LengthAndAngleWritesOnAZeroVector) {
  Vec2 v;
  v.setLength(2);
  // A zero vector counts as pointing along x, so length 2 gives (2, 0); setting an angle keeps the
  // length, so zero stays zero.
  EXPECT_TRUE(v.equals(Vec2(2, 0)));
  Vec2 w;
  w.setAngle(1.2);
  EXPECT_TRUE(w.isZero());
  Vec2 u(0, 3);
  u.setAngle(0);
  EXPECT_DOUBLE_EQ(u.x(), 3);
  EXPECT_NEAR(u.y(), 0, 1e-12);
}

TEST(Vec2, PerpMirrorsAndSignFollowsTheMirror) {
  EXPECT_TRUE(Vec2(2, 3).perp().equals(Vec2(2, -3)));
  EXPECT_EQ(Vec2(1, 0).sign(Vec2(-1, 5)), -1);
  // A vector exactly on the boundary gets 1, not 0.
  EXPECT_EQ(Vec2(1, 0).sign(Vec2(0, 5)), 1);
}

TEST(Vec2, TruncateRewritesThroughTheAngle) {
  Vec2 v(6, 8);
  v.truncate(5);
  double a = std::atan2(8.0, 6.0);
  // (6, 8) has length 10 and is rebuilt from its angle at length 5, which can differ from (3, 4)
  // in the last bits.
  EXPECT_EQ(v.x(), std::cos(a) * 5);
  EXPECT_EQ(v.y(), std::sin(a) * 5);
}

TEST(Vec2, IsNormalizeIsExact) {
  EXPECT_TRUE(Vec2(1, 0).isNormalize());
  // Epsilon gives the next double above 1, so there is no tolerance at all.
  EXPECT_FALSE(Vec2(1 + std::numeric_limits<double>::epsilon(), 0).isNormalize());
}

TEST(Vec2, ArithmeticChainsInPlace) {
  Vec2 v(1, 2);
  // Step by step: (2, 3), (4, 6), (3, 5), (6, 15), (-6, -15).
  v.plus(Vec2(1, 1)).mult(2).minus(Vec2(1, 1)).mults(Vec2(2, 3)).reverse();
  EXPECT_TRUE(v.equals(Vec2(-6, -15)));
  EXPECT_EQ(Vec2(1, 2).dot(Vec2(3, 4)), 11);
  EXPECT_EQ(Vec2(1, 2).cross(Vec2(3, 4)), -2);
  EXPECT_EQ(Vec2(0, 0).distance(Vec2(3, 4)), 5);
  EXPECT_EQ(Vec2(1, 1).distanceSQ(Vec2(4, 5)), 25);
  auto copy = Vec2(7, 8).clone();
  EXPECT_TRUE(copy->equals(Vec2(7, 8)));
}

TEST(Vec2, TextForm) {
  EXPECT_EQ(Vec2(1, 0.5).toString(), "[Vec2 (x:1, y:0.5)]");
  EXPECT_EQ(Vec2(std::nan(""), -2).toString(), "[Vec2 (x:NaN, y:-2)]");
}

TEST(Mat2AndTransform, StartAtZeroAndRotate) {
  Mat2 m;
  // A new matrix is all zeros, not the identity, so it must be set before it can rotate anything.
  EXPECT_TRUE(m.col1.isZero());
  EXPECT_TRUE(m.col2.isZero());
  Transform t;
  EXPECT_EQ(t.angle(), 0);

  m.set(std::numbers::pi / 2);
  Vec2 turned = Maths::mulMV(m, Vec2(1, 0));
  EXPECT_NEAR(turned.x(), 0, 1e-12);
  EXPECT_NEAR(turned.y(), 1, 1e-12);

  Transform moved(Vec2(10, 20), m);
  EXPECT_NEAR(moved.angle(), std::numbers::pi / 2, 1e-12);
  // The rotation comes first: (1, 0) turns to (0, 1), and adding (10, 20) gives (10, 21).
  Vec2 p = Maths::mulX(moved, Vec2(1, 0));
  EXPECT_NEAR(p.x(), 10, 1e-12);
  EXPECT_NEAR(p.y(), 21, 1e-12);

  // Copies, not shared vectors.
  Transform other;
  other.setT(moved);
  moved.position.setX(0);
  EXPECT_EQ(other.position.x(), 10);
  other.identity();
  EXPECT_TRUE(other.position.isZero());
  EXPECT_TRUE(other.r.col1.equals(Vec2(1, 0)));
}

TEST(Maths, LimitsAndClamps) {
  // With the bounds swapped the two helpers differ: limitIn(5, 10, 0) gives 0, clamp(5, 10, 0)
  // gives 10.
  EXPECT_EQ(Maths::limitIn(5, 10, 0), 0);
  EXPECT_EQ(Maths::limitIn(-1, 0, 255), 0);
  EXPECT_EQ(Maths::limitIn(300, 0, 255), 255);
  EXPECT_EQ(Maths::clamp(5, 10, 0), 10);
  EXPECT_EQ(Maths::clamp(3, 0, 2), 2);
  EXPECT_EQ(Maths::min(1, 2), 1);
  EXPECT_EQ(Maths::max(1, 2), 2);
  EXPECT_EQ(Maths::abs(-3), 3);
}

TEST(Maths, AnglesAreInDegrees) {
  EXPECT_EQ(Maths::angle(0, 0, 0, 1), 90);
  EXPECT_NEAR(Maths::wave(90, 2), 2, 1e-12);
  Vec2 e = Maths::ellipse(90, 3, 4);
  EXPECT_NEAR(e.x(), 0, 1e-12);
  EXPECT_NEAR(e.y(), 4, 1e-12);
  Vec2 v(1, 0);
  Maths::positionWhirl(v, 90);
  EXPECT_NEAR(v.x(), 0, 1e-12);
  EXPECT_NEAR(v.y(), 1, 1e-12);
  EXPECT_DOUBLE_EQ(Maths::toAngle(Maths::toRadian(30)), 30);
}

TEST(Maths, RoundTableBands) {
  const std::vector<int> weights{30, 70};
  for (int draw = 0; draw < 100; ++draw)
    EXPECT_EQ(Maths::roundTableBand(draw, weights), draw < 30 ? 0 : 1) << draw;
  // The weights add up to 80, so draws from 80 upwards lie past the last band and pick nothing.
  for (int draw : {80, 99}) EXPECT_EQ(Maths::roundTableBand(draw, {30, 50}), -1);
  EXPECT_EQ(Maths::roundTable(100, {}), -1);
  for (int i = 0; i < 100; ++i) {
    int pick = Maths::roundTable(100, weights);
    EXPECT_TRUE(pick == 0 || pick == 1);
  }
}

TEST(Maths, RandomRanges) {
  for (int i = 0; i < 1000; ++i) {
    double r = Maths::random();
    EXPECT_GE(r, -1);
    EXPECT_LT(r, 1);
    double r2 = Maths::random2(0, 2);
    EXPECT_GE(r2, 0);
    EXPECT_LT(r2, 2);
  }
}
