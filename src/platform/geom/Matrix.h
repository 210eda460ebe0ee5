#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  constexpr Matrix() = default;
  constexpr Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
      : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double radians);

  void identity() { *this = Matrix{}; }
  bool isIdentity() const { return *this == Matrix{}; }
  // Appends a transform: the result applies this matrix first, then `m`.
  void concat(const Matrix& m) { *this = m * *this; }
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  void scale(double sx, double sy) { concat(scaling(sx, sy)); }
  void rotate(double radians) { concat(rotation(radians)); }
  // Scale, then rotation, then translation.
  void createBox(double sx, double sy, double radians = 0, double x = 0, double y = 0);
  // The box a gradient's unit square (-819.2 to 819.2 on each axis) is mapped onto.
  void createGradientBox(double width, double height, double radians = 0, double x = 0,
                         double y = 0);
  // Inverts in place; a singular matrix becomes a collapse onto the translation.
  void invert();
  Matrix inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
  }
  double determinant() const { return a * d - b * c; }

  Point transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // The axis-aligned bounds of a transformed rectangle (empty stays empty).
  Rectangle transformRect(const Rectangle& r) const;
  // True when the transform keeps axis-aligned rectangles axis-aligned.
  bool preservesAxes() const { return (b == 0 && c == 0) || (a == 0 && d == 0); }

  // Composition: (m * n) applies n first, then m.
  Matrix operator*(const Matrix& n) const {
    return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
  }
  bool operator==(const Matrix& o) const = default;
};

}  // namespace platform
