#pragma once

#include "vorn/core/physics/math/Mat2.h"
#include "vorn/core/physics/math/Vec2.h"

namespace vorn::core::physics::math {

// A position and a rotation, both owned; a new transform is at (0, 0) with an all-zero
// rotation.
class Transform {
 public:
  Transform() = default;
  Transform(const Vec2& pos, const Mat2& r) { set(pos, r); }

  Transform& set(const Vec2& pos, const Mat2& r);
  Transform& setT(const Transform& t) { return set(t.position, t.r); }
  // atan2(col1.y, col1.x) of the rotation.
  double angle() const;
  Transform& identity();

  Vec2 position;
  Mat2 r;
};

}  // namespace vorn::core::physics::math
