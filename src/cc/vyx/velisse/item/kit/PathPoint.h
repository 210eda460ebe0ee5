#pragma once

#include <cstdint>

namespace cc::vyx::velisse::item {

// A pointer point taken during a drag: where (stage pixels) and when (framework clock, ms).
struct PathPoint {
  double x = 0;
  double y = 0;
  std::uint32_t t = 0;

  PathPoint() = default;
  PathPoint(double px, double py, std::uint32_t pt) : x(px), y(py), t(pt) {}
};

}  // namespace cc::vyx::velisse::item
