#pragma once

#include "platform/geom/Point.h"

namespace platform {

// An axis-aligned rectangle by its top-left corner and size. A rectangle with a width or height
// of 0 or less is empty.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr Rectangle() = default;
  constexpr Rectangle(double px, double py, double w, double h)
      : x(px), y(py), width(w), height(h) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point topLeft() const { return {x, y}; }
  Point bottomRight() const { return {right(), bottom()}; }
  Point size() const { return {width, height}; }

  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  void setEmpty() { x = y = width = height = 0; }
  // Right and bottom edges are outside.
  bool contains(double px, double py) const {
    return px >= x && px < right() && py >= y && py < bottom();
  }
  bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
  // The common area; an empty rectangle when there is none.
  Rectangle intersection(const Rectangle& r) const;
  // The smallest rectangle holding both; an empty rectangle does not count.
  Rectangle unionWith(const Rectangle& r) const;
  void inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
  }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  bool operator==(const Rectangle& o) const = default;
};

}  // namespace platform
