/*
 * Composites straight ARGB pixels: one pixel over another, and on top of that the filling and
 * framing of rectangles cut to the span.
 */
#include "platform/display/PixelOps.h"

#include <algorithm>

namespace platform {

std::uint32_t PixelOps::over(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  std::uint32_t da = dst >> 24;
  if (da == 0) return src;
  // Work in premultiplied values scaled by 255 * 255 to keep rounding small.
  std::uint32_t outA255 = sa * 255 + da * (255 - sa);  // alpha * 255
  if (outA255 == 0) return 0;
  auto channel = [&](int shift) {
    std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    // The colour weights add up to outA255, so premul is at most 255 * 65025 and fits 32 bits.
    std::uint32_t premul = s * sa * 255 + d * da * (255 - sa);
    return std::min<std::uint32_t>(255, (premul + outA255 / 2) / outA255);
  };
  return pack((outA255 + 127) / 255, channel(16), channel(8), channel(0));
}

void PixelOps::fill(PixelSpan span, std::uint32_t argb) {
  std::fill(span.pixels, span.pixels + span.size(), argb);
}

void PixelOps::fillRect(PixelSpan span, int x, int y, int w, int h, std::uint32_t argb) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(span.width, x + w), y1 = std::min(span.height, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) span.at(xx, yy) = over(argb, span.at(xx, yy));
}

void PixelOps::frame(PixelSpan span, std::uint32_t argb) {
  if (span.empty()) return;
  fillRect(span, 0, 0, span.width, 1, argb);
  if (span.height > 1) fillRect(span, 0, span.height - 1, span.width, 1, argb);
  // The sides leave out the corner rows already drawn, so a translucent colour is not blended
  // twice there; at height 1 or 2 they cover no rows.
  fillRect(span, 0, 1, 1, span.height - 2, argb);
  if (span.width > 1) fillRect(span, span.width - 1, 1, 1, span.height - 2, argb);
}

}  // namespace platform
