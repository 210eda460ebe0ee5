/*
 * The longer operations of the 2D vector. Setting a length or an angle goes through polar form:
 * one is kept, the other replaced, and both coordinates are recomputed.
 */
#include "vorn/core/physics/math/Vec2.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"

namespace vorn::core::physics::math {

double Vec2::length() const {
  return std::sqrt(lengthSQ());
}

void Vec2::setLength(double value) {
  double a = angle();
  x_ = std::cos(a) * value;
  y_ = std::sin(a) * value;
}

double Vec2::angle() const {
  return std::atan2(y_, x_);
}

void Vec2::setAngle(double value) {
  double len = length();
  x_ = std::cos(value) * len;
  y_ = std::sin(value) * len;
}

Vec2& Vec2::set(double x, double y) {
  x_ = x;
  y_ = y;
  return *this;
}

Vec2& Vec2::normalize() {
  double len = length();
  // Avoids dividing by zero; a zero vector is multiplied by 10000 and so stays zero.
  if (len == 0) len = 0.0001;
  return mult(1 / len);
}

int Vec2::sign(const IVector& v) const {
  Vec2 mirrored(*this);
  // The sign of x * v.x - y * v.y, with 0 counted as positive. perp() works on a copy, since it
  // changes its vector in place.
  return mirrored.perp().dot(v) < 0 ? -1 : 1;
}

Vec2& Vec2::perp() {
  return set(x_, -y_);
}

Vec2& Vec2::truncate(double max) {
  setLength(std::min(max, length()));
  return *this;
}

double Vec2::distance(const IVector& v) const {
  return Vec2(*this).minus(v).length();
}

double Vec2::distanceSQ(const IVector& v) const {
  return Vec2(*this).minus(v).lengthSQ();
}

std::string Vec2::toString() const {
  return "[Vec2 (x:" + platform::numberToText(x_) + ", y:" + platform::numberToText(y_) + ")]";
}

}  // namespace vorn::core::physics::math
