/*
 * Tests and combines rectangles by their edges, with empty ones treated as covering nothing.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::containsRect(const Rectangle& r) const {
  if (r.isEmpty()) return false;
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
  double l = std::max(x, r.x);
  double t = std::max(y, r.y);
  double rr = std::min(right(), r.right());
  double b = std::min(bottom(), r.bottom());
  // Edges that only touch, such as 0..10 and 10..20, count as no overlap; an empty input also ends
  // here.
  if (rr <= l || b <= t) return {};
  return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
  // Skipping empties keeps a default rectangle from pulling the union towards (0, 0).
  if (isEmpty()) return r.isEmpty() ? Rectangle{} : r;
  if (r.isEmpty()) return *this;
  double l = std::min(x, r.x);
  double t = std::min(y, r.y);
  return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

}  // namespace platform
