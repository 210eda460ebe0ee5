/*
 * Distances, directions and rotations on plain coordinates, converting degrees to radians just
 * before each sine or cosine.
 */
#include "vorn/core/geom/math/Triangle.h"

#include <cmath>

namespace vorn::core::geom::math {

double Triangle::distanceSQ(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  return dx * dx + dy * dy;
}

double Triangle::distance(double x1, double y1, double x2, double y2) {
  return std::sqrt(distanceSQ(x1, y1, x2, y2));
}

double Triangle::whirl(double x, double y) {
  return toAngle(std::atan2(y, x));
}

// Direction from the first point to the second: (1, 1) to (1, 3) gives 90.
double Triangle::whirl2(double x1, double y1, double x2, double y2) {
  Point d = relative(x1, y1, x2, y2);
  return whirl(d.x, d.y);
}

// With an angle of 90, (1, 0) becomes (0, 1) forward and (0, -1) backward, give or take rounding.
Triangle::Point Triangle::coordinateWhirl(const Point& p, double angle, bool forward) {
  double c = std::cos(toRadian(angle)), s = std::sin(toRadian(angle));
  if (forward) return {c * p.x - s * p.y, c * p.y + s * p.x};
  return {c * p.x + s * p.y, c * p.y - s * p.x};
}

double Triangle::wave(double angle, double range) {
  return std::sin(toRadian(angle)) * range;
}

Triangle::Point Triangle::ellipse(double angle, double rangex, double rangey) {
  return {std::cos(toRadian(angle)) * rangex, std::sin(toRadian(angle)) * rangey};
}

}  // namespace vorn::core::geom::math
