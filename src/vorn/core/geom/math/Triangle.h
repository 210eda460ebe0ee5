#pragma once

#include <numbers>

namespace vorn::core::geom::math {

// Plane geometry on plain points. Angles are in degrees unless a name says radians.
class Triangle {
 public:
  struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
  };

  Triangle() = delete;

  static double toRadian(double a) { return a * (std::numbers::pi / 180); }
  static double toAngle(double r) { return r * (180 / std::numbers::pi); }
  static Point relative(double x1, double y1, double x2, double y2) { return {x2 - x1, y2 - y1}; }
  static double distanceSQ(double x1, double y1, double x2, double y2);
  static double distance(double x1, double y1, double x2, double y2);
  // atan2(y, x) in degrees, from -180 to 180.
  static double whirl(double x, double y);
  static double whirl2(double x1, double y1, double x2, double y2);
  // Rotates `p` by `angle` degrees; backward is the inverse rotation.
  static Point coordinateWhirl(const Point& p, double angle, bool forward = true);
  static double wave(double angle, double range);
  static Point circle(double angle, double range) { return ellipse(angle, range, range); }
  static Point ellipse(double angle, double rangex, double rangey);
};

}  // namespace vorn::core::geom::math
