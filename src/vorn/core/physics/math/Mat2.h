#pragma once

#include "vorn/core/physics/math/Vec2.h"

namespace vorn::core::physics::math {

// A 2 x 2 matrix by columns; all zeros until set() or identity().
class Mat2 {
 public:
  // Rotation by `angle` radians.
  Mat2& set(double angle);
  Mat2& setM(const Mat2& m);
  Mat2& identity();

  Vec2 col1;
  Vec2 col2;
};

}  // namespace vorn::core::physics::math
