#pragma once

#include <numbers>
#include <vector>

#include "vorn/core/physics/math/Mat2.h"
#include "vorn/core/physics/math/Transform.h"
#include "vorn/core/physics/math/Vec2.h"

namespace vorn::core::physics::math {

// Numeric and geometric helpers. Angles are in degrees unless a name says radians.
class Maths {
 public:
  Maths() = delete;

  static constexpr double PI = std::numbers::pi;

  // Raised to min, then lowered to max (so max wins when min exceeds it).
  static double limitIn(double v, double min, double max);
  static double clamp(double value, double low, double high);
  static double abs(double value);
  // The second argument when both are equal.
  static double min(double a, double b) { return a < b ? a : b; }
  static double max(double a, double b) { return a > b ? a : b; }
  static double toRadian(double angle) { return angle * (PI / 180); }
  static double toAngle(double radian) { return radian * (180 / PI); }

  // Rotates `v` in place by `angle` degrees and returns it.
  static Vec2& positionWhirl(Vec2& v, double angle);
  static double wave(double angle, double range);
  static Vec2 circle(double angle, double range) { return ellipse(angle, range, range); }
  static Vec2 ellipse(double angle, double rangex, double rangey);

  // Uniform in [-1, 1).
  static double random();
  // Uniform in [low, high).
  static double random2(double low = 0, double high = 1);
  // A weighted pick: the index whose band of the running sum of weights holds a uniform draw
  // from [0, totalPercent) cut to an integer; -1 when no band holds it.
  static int roundTable(int totalPercent, const std::vector<int>& percents);
  // The index whose band holds `draw`, or -1.
  static int roundTableBand(int draw, const std::vector<int>& percents);

  // Direction from (x1, y1) to (x2, y2), in degrees.
  static double angle(double x1, double y1, double x2, double y2);
  static Vec2 mulMV(const Mat2& m, const Vec2& v);
  static Vec2 mulX(const Transform& tf, const Vec2& v);
};

}  // namespace vorn::core::physics::math
