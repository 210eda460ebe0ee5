/*
 * Copies position and rotation in by value; the angle comes from the first column, which is (cos,
 * sin) for a rotation.
 */
#include "vorn/core/physics/math/Transform.h"

#include <cmath>

namespace vorn::core::physics::math {

Transform& Transform::set(const Vec2& pos, const Mat2& rotation) {
  position.setV(pos);
  r.setM(rotation);
  return *this;
}

double Transform::angle() const {
  return std::atan2(r.col1.y(), r.col1.x());
}

Transform& Transform::identity() {
  position.zero();
  r.identity();
  return *this;
}

}  // namespace vorn::core::physics::math
