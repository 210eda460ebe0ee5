#pragma once

#include <array>
#include <cstdint>

#include "platform/display/PixelSpan.h"

namespace platform {

// The filter effects, worked on straight ARGB pixels in place. Pixels beyond the span count as
// transparent, so a caller that wants a glow or blur to spread leaves a transparent margin of
// `blurPadding` pixels.
class PixelFilters {
 public:
  struct Glow {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
  };

  // The box radius of one pass for a blur amount (a box of 2r + 1 pixels).
  static int blurRadius(double blur);
  // How far a blur spreads beyond the object: one radius for each pass.
  static int blurPadding(double blur, int quality);

  // `quality` box-blur passes, each `blurX` wide across and `blurY` high down.
  static void blur(PixelSpan span, double blurX, double blurY, int quality);
  // A blurred copy of the object's shape, tinted, under the object (outer) or inside its edges
  // (inner); a knockout keeps only the glow.
  static void glow(PixelSpan span, const Glow& glow);
  // Each of red, green, blue and alpha becomes a weighted sum of the four plus an offset (five
  // values per row, offsets in 0-255 units); results are clamped to 0-255.
  static void colorMatrix(PixelSpan span, const std::array<double, 20>& matrix);
};

}  // namespace platform
