#pragma once

#include <cstdint>

#include "platform/display/PixelSpan.h"

namespace platform {

// Compositing of straight ARGB pixels.
class PixelOps {
 public:
  static std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }
  static std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
  // `src` drawn over `dst` (both straight ARGB).
  static std::uint32_t over(std::uint32_t src, std::uint32_t dst);
  // The colour 0xRRGGBB at `coverage` (0-255) drawn over `dst`.
  static std::uint32_t blendColour(std::uint32_t dst, std::uint32_t rgb, std::uint32_t coverage) {
    return coverage == 0 ? dst : over((coverage << 24) | (rgb & 0xFFFFFF), dst);
  }

  static void fill(PixelSpan span, std::uint32_t argb);
  static void fillRect(PixelSpan span, int x, int y, int w, int h, std::uint32_t argb);
  // A one-pixel frame along the span's edges, drawn over what is there.
  static void frame(PixelSpan span, std::uint32_t argb);
};

}  // namespace platform
