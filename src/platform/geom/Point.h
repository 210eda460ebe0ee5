#pragma once

#include <cmath>

namespace platform {

// A position or offset in a 2D coordinate space.
struct Point {
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr Point(double px, double py) : x(px), y(py) {}

  double length() const { return std::hypot(x, y); }
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
  bool operator==(const Point& o) const = default;

  // Scales the vector to the given length (a zero vector stays zero).
  void normalize(double len) {
    double l = length();
    if (l > 0) {
      x = x / l * len;
      y = y / l * len;
    }
  }
  static double distance(const Point& a, const Point& b) { return (a - b).length(); }
  // The point at share f of the way from b to a (f = 1 gives a).
  static Point interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
  }
  static Point polar(double len, double angle) {
    return {len * std::cos(angle), len * std::sin(angle)};
  }
};

}  // namespace platform
