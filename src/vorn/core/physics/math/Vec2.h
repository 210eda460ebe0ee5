/*
 * A 2D vector held as two doubles, with the short operations inline. Those that change it compute
 * both new coordinates and hand them to set(), which returns the vector for chaining.
 */
#pragma once

#include <memory>
#include <string>

#include "vorn/core/physics/math/IVector.h"

namespace vorn::core::physics::math {

// The overrides return Vec2& where the interface returns IVector&, so a chain on a Vec2 keeps its
// concrete type and can be copied into a Vec2 result.
class Vec2 final : public IVector {
 public:
  Vec2() = default;
  Vec2(double x, double y) : x_(x), y_(y) {}
  Vec2(const Vec2&) = default;
  Vec2& operator=(const Vec2&) = default;

  double x() const override { return x_; }
  void setX(double value) override { x_ = value; }
  double y() const override { return y_; }
  void setY(double value) override { y_ = value; }
  double length() const override;
  void setLength(double value) override;
  double lengthSQ() const override { return x_ * x_ + y_ * y_; }
  double angle() const override;
  void setAngle(double value) override;
  bool isZero() const override { return x_ == 0 && y_ == 0; }
  // An exact comparison: a vector whose computed length is off by a rounding error does not count
  // as normalized.
  bool isNormalize() const override { return length() == 1; }

  Vec2& zero() override { return set(0, 0); }
  std::shared_ptr<IVector> clone() const override { return std::make_shared<Vec2>(*this); }
  Vec2& set(double x = 0, double y = 0) override;
  // The arguments are read before set() writes, so passing the vector itself works, here and in
  // plus(), minus() and mults().
  Vec2& setV(const IVector& v) override { return set(v.x(), v.y()); }
  Vec2& normalize() override;
  double dot(const IVector& v) const override { return x_ * v.x() + y_ * v.y(); }
  // Positive when the turn from this vector to v goes from +x towards +y: (1, 0) with (0, 1) gives
  // 1.
  double cross(const IVector& v) const override { return x_ * v.y() - y_ * v.x(); }
  int sign(const IVector& v) const override;
  Vec2& perp() override;
  Vec2& reverse() override { return set(-x_, -y_); }
  Vec2& truncate(double max) override;
  Vec2& plus(const IVector& v) override { return set(x_ + v.x(), y_ + v.y()); }
  Vec2& minus(const IVector& v) override { return set(x_ - v.x(), y_ - v.y()); }
  Vec2& mult(double value) override { return set(x_ * value, y_ * value); }
  // Multiplies coordinate by coordinate: (2, 3) with (4, 5) gives (8, 15).
  Vec2& mults(const IVector& v) override { return set(x_ * v.x(), y_ * v.y()); }
  double distance(const IVector& v) const override;
  double distanceSQ(const IVector& v) const override;
  bool equals(const IVector& v) const override { return x_ == v.x() && y_ == v.y(); }
  // "[Vec2 (x:1, y:0.5)]"
  std::string toString() const override;

 private:
  double x_ = 0;
  double y_ = 0;
};

}  // namespace vorn::core::physics::math
