/*
 * Scalar limits, rotation, random picks and matrix products for the physics types. The random
 * functions all scale uniform01(), which draws from one shared generator.
 */
#include "vorn/core/physics/math/Maths.h"

#include <cmath>
#include <random>

namespace vorn::core::physics::math {

namespace {

std::mt19937_64& engine() {
  // Seeded once, on first use, so each run gives a different sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

double uniform01() {
  return std::uniform_real_distribution<double>(0, 1)(engine());
}

}  // namespace

double Maths::limitIn(double v, double min, double max) {
  if (v < min) v = min;
  if (v > max) v = max;
  return v;
}

// Differs from limitIn() when low exceeds high: for the value 4 with the limits 5 and 3, this
// gives 5 and limitIn() gives 3.
double Maths::clamp(double value, double low, double high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

double Maths::abs(double value) {
  return std::fabs(value);
}

Vec2& Maths::positionWhirl(Vec2& v, double angle) {
  double c = std::cos(toRadian(angle)), s = std::sin(toRadian(angle));
  // Both arguments are computed from the old v before set() writes either coordinate.
  return v.set(c * v.x() - s * v.y(), c * v.y() + s * v.x());
}

double Maths::wave(double angle, double range) {
  return std::sin(toRadian(angle)) * range;
}

Vec2 Maths::ellipse(double angle, double rangex, double rangey) {
  return Vec2(std::cos(toRadian(angle)) * rangex, std::sin(toRadian(angle)) * rangey);
}

double Maths::random() {
  return uniform01() * 2 - 1;
}

double Maths::random2(double low, double high) {
  return low + uniform01() * (high - low);
}

int Maths::roundTable(int totalPercent, const std::vector<int>& percents) {
  if (percents.empty()) return -1;
  auto draw = static_cast<int>(std::trunc(uniform01() * totalPercent));
  return roundTableBand(draw, percents);
}

// With weights 20, 30 and 50 the bands are 0-19, 20-49 and 50-99, so a draw of 20 gives index 1. A
// zero weight has an empty band and is never picked. The running sum is a long long, so large
// weights do not overflow it.
int Maths::roundTableBand(int draw, const std::vector<int>& percents) {
  long long from = 0;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    long long to = from + percents[i];
    if (draw >= from && draw < to) return static_cast<int>(i);
    from = to;
  }
  return -1;
}

double Maths::angle(double x1, double y1, double x2, double y2) {
  return toAngle(std::atan2(y2 - y1, x2 - x1));
}

Vec2 Maths::mulMV(const Mat2& m, const Vec2& v) {
  return Vec2(m.col1.x() * v.x() + m.col2.x() * v.y(), m.col1.y() * v.x() + m.col2.y() * v.y());
}

Vec2 Maths::mulX(const Transform& tf, const Vec2& v) {
  // Rotates first and then shifts; the other order would rotate the position too.
  return mulMV(tf.r, v).plus(tf.position);
}

}  // namespace vorn::core::physics::math
