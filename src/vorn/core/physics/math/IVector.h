#pragma once

#include <memory>
#include <string>

namespace vorn::core::physics::math {

// A 2D vector. The operations that return a reference change the vector in place, so calls
// can be chained; angles are in radians.
class IVector {
 public:
  virtual ~IVector() = default;

  virtual double x() const = 0;
  virtual void setX(double value) = 0;
  virtual double y() const = 0;
  virtual void setY(double value) = 0;
  virtual double length() const = 0;
  // Keeps the angle; a zero vector takes the angle 0.
  virtual void setLength(double value) = 0;
  virtual double lengthSQ() const = 0;
  virtual double angle() const = 0;
  // Keeps the length; a zero vector stays zero.
  virtual void setAngle(double value) = 0;
  virtual bool isZero() const = 0;
  virtual bool isNormalize() const = 0;

  virtual IVector& zero() = 0;
  virtual std::shared_ptr<IVector> clone() const = 0;
  virtual IVector& set(double x = 0, double y = 0) = 0;
  virtual IVector& setV(const IVector& v) = 0;
  virtual IVector& normalize() = 0;
  virtual double dot(const IVector& v) const = 0;
  virtual double cross(const IVector& v) const = 0;
  virtual int sign(const IVector& v) const = 0;
  // Mirrors across the x axis: (x, y) becomes (x, -y).
  virtual IVector& perp() = 0;
  virtual IVector& reverse() = 0;
  virtual IVector& truncate(double max) = 0;
  virtual IVector& plus(const IVector& v) = 0;
  virtual IVector& minus(const IVector& v) = 0;
  virtual IVector& mult(double value) = 0;
  virtual IVector& mults(const IVector& v) = 0;
  virtual double distance(const IVector& v) const = 0;
  virtual double distanceSQ(const IVector& v) const = 0;
  virtual bool equals(const IVector& v) const = 0;
  virtual std::string toString() const = 0;
};

}  // namespace vorn::core::physics::math
