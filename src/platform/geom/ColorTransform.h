#pragma once

#include <cstdint>

namespace platform {

// Per channel: shown = value * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  constexpr ColorTransform() = default;
  constexpr ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                           double bo = 0, double ao = 0)
      : redMultiplier(rm),
        greenMultiplier(gm),
        blueMultiplier(bm),
        alphaMultiplier(am),
        redOffset(ro),
        greenOffset(go),
        blueOffset(bo),
        alphaOffset(ao) {}

  // The RGB of the offsets; setting it makes a solid tint (colour multipliers 0).
  std::uint32_t color() const;
  void setColor(std::uint32_t rgb);

  // Appends `second`: the result applies this transform first, then `second`.
  void concat(const ColorTransform& second);
  bool isIdentity() const { return *this == ColorTransform{}; }
  bool hasOffsets() const {
    return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
  }
  // Applies the transform to a straight ARGB colour, clamping each channel.
  std::uint32_t apply(std::uint32_t argb) const;

  bool operator==(const ColorTransform& o) const = default;
};

}  // namespace platform
