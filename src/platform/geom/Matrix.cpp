/*
 * Builds affine matrices from angles, scales and gradient boxes, inverts them in place, and bounds
 * transformed rectangles by their corners.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform {

Matrix Matrix::rotation(double radians) {
  double cs = std::cos(radians);
  double sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

void Matrix::createBox(double sx, double sy, double radians, double x, double y) {
  double cs = std::cos(radians);
  double sn = std::sin(radians);
  *this = {cs * sx, sn * sy, -sn * sx, cs * sy, x, y};
}

void Matrix::createGradientBox(double width, double height, double radians, double x, double y) {
  // The gradient square is centred on the origin, so the translation is the box's centre:
  // unrotated, x = 10 and width = 200 map -819.2 to 10 and 819.2 to 210.
  createBox(width / 1638.4, height / 1638.4, radians, x + width / 2, y + height / 2);
}

void Matrix::invert() {
  double det = determinant();
  if (det == 0) {
    *this = {0, 0, 0, 0, -tx, -ty};
    return;
  }
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The old translation goes through the inverted linear part: scale 2 with tx 10 gives 0.5 and
  // -5, so 20 maps back to 5.
  double itx = -(ia * tx + ic * ty);
  double ity = -(ib * tx + id * ty);
  *this = {ia, ib, ic, id, itx, ity};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
  // Without this, the min and max below would turn a negative size into a positive one.
  if (r.isEmpty()) return {};
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (const auto& q : p) {
    l = std::min(l, q.x);
    rr = std::max(rr, q.x);
    t = std::min(t, q.y);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace platform
