/*
 * Changes colours by a multiplier and an offset per channel, held as unbounded doubles while
 * transforms are combined and turned into bytes only when a packed colour is read out.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Clamping keeps an overshooting channel from spilling into its neighbour's bits when the bytes
// are packed.
std::uint32_t channel(double v) {
  return static_cast<std::uint32_t>(std::clamp(std::round(v), 0.0, 255.0));
}
}  // namespace

std::uint32_t ColorTransform::color() const {
  return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

// Alpha's multiplier and offset stay as they were.
void ColorTransform::setColor(std::uint32_t rgb) {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

// Offsets must be updated before multipliers for t.concat(t) to work: multiplier 2 and offset 10
// give offset 10 * 2 + 10 = 30, then multiplier 4.
void ColorTransform::concat(const ColorTransform& s) {
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

std::uint32_t ColorTransform::apply(std::uint32_t argb) const {
  double a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return (channel(a * alphaMultiplier + alphaOffset) << 24) |
         (channel(r * redMultiplier + redOffset) << 16) |
         (channel(g * greenMultiplier + greenOffset) << 8) |
         channel(b * blueMultiplier + blueOffset);
}

}  // namespace platform
