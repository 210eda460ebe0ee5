/*
 * Writes a matrix column by column; a rotation has the columns (cos, sin) and (-sin, cos), the
 * images of the x and y axes.
 */
#include "vorn/core/physics/math/Mat2.h"

#include <cmath>

namespace vorn::core::physics::math {

Mat2& Mat2::set(double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  col1.set(c, s);
  col2.set(-s, c);
  return *this;
}

Mat2& Mat2::setM(const Mat2& m) {
  col1.setV(m.col1);
  col2.setV(m.col2);
  return *this;
}

Mat2& Mat2::identity() {
  col1.set(1, 0);
  col2.set(0, 1);
  return *this;
}

}  // namespace vorn::core::physics::math
