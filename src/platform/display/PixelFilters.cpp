/*
 * Blurs, adds glows to and recolours straight ARGB pixels, writing the result over the input. Blur
 * and glow first copy what they need into planes of one integer per pixel, smooth those with
 * repeated sliding-box passes, rows then columns, and rebuild the pixels from them. Blur carries
 * alpha and colour, glow only alpha, since its colour is given. The colour matrix treats each
 * pixel alone and needs no plane.
 */
#include "platform/display/PixelFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/PixelOps.h"

namespace platform {

namespace {

using Plane = std::vector<std::int32_t>;

// One box pass along rows (step 1, count = width) or columns (step = width), with zeros beyond.
void boxPass(Plane& plane, int width, int height, int radius, bool alongRows) {
  if (radius <= 0) return;
  int lines = alongRows ? height : width;
  int length = alongRows ? width : height;
  std::size_t step = alongRows ? 1 : static_cast<std::size_t>(width);
  // The pass writes into the plane it reads, and the box still has to subtract old values after
  // they are overwritten, so each line is worked from a copy.
  std::vector<std::int32_t> line(length);
  int box = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    std::size_t first = alongRows ? static_cast<std::size_t>(l) * width : l;
    for (int i = 0; i < length; ++i) line[i] = plane[first + i * step];
    std::int64_t sum = 0;
    for (int i = 0; i <= std::min(radius, length - 1); ++i) sum += line[i];
    for (int i = 0; i < length; ++i) {
      plane[first + i * step] = static_cast<std::int32_t>((sum + box / 2) / box);
      int enter = i + radius + 1, leave = i - radius;
      if (enter < length) sum += line[enter];
      if (leave >= 0) sum -= line[leave];
    }
  }
}

void blurPlane(Plane& plane, int width, int height, double blurX, double blurY, int quality) {
  int rx = PixelFilters::blurRadius(blurX), ry = PixelFilters::blurRadius(blurY);
  for (int q = 0; q < quality; ++q) {
    boxPass(plane, width, height, rx, true);
    boxPass(plane, width, height, ry, false);
  }
}

std::uint32_t clampByte(double v) {
  return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

int PixelFilters::blurRadius(double blur) {
  // Written as a negated test so that NaN also gives 0. An amount of 6 gives radius 3, a box of 7;
  // anything from 254 up gives 127.
  if (!(blur > 1)) return 0;
  return static_cast<int>(std::floor(std::min(blur, 255.0) / 2));
}

int PixelFilters::blurPadding(double blur, int quality) {
  return blurRadius(blur) * std::clamp(quality, 0, 15);
}

void PixelFilters::blur(PixelSpan span, double blurX, double blurY, int quality) {
  quality = std::clamp(quality, 0, 15);
  if (span.empty() || quality == 0 || (blurRadius(blurX) == 0 && blurRadius(blurY) == 0)) return;
  std::size_t n = span.size();
  // Blurred premultiplied, so transparent pixels lend no colour to their neighbours.
  std::array<Plane, 4> planes;
  for (auto& p : planes) p.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t px = span.pixels[i], a = px >> 24;
    planes[0][i] = a;
    // At most 255 * 255 = 65025, well within the plane's integers.
    for (int c = 1; c < 4; ++c) planes[c][i] = ((px >> (24 - 8 * c)) & 0xFF) * a;
  }
  for (auto& p : planes) blurPlane(p, span.width, span.height, blurX, blurY, quality);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t a = std::min(255, planes[0][i]);
    if (a == 0) {
      span.pixels[i] = 0;
      continue;
    }
    // Alpha and colour planes are rounded separately, so the quotient can pass 255 and is capped.
    auto channel = [&](int c) { return std::min<std::uint32_t>(255, (planes[c][i] + a / 2) / a); };
    span.pixels[i] = PixelOps::pack(a, channel(1), channel(2), channel(3));
  }
}

void PixelFilters::glow(PixelSpan span, const Glow& g) {
  if (span.empty()) return;
  std::size_t n = span.size();
  Plane shape(n);
  for (std::size_t i = 0; i < n; ++i) shape[i] = span.pixels[i] >> 24;
  int quality = std::clamp(g.quality, 0, 15);
  blurPlane(shape, span.width, span.height, g.blurX, g.blurY, quality);
  double alpha = std::clamp(g.alpha, 0.0, 1.0);
  std::uint32_t rgb = g.color & 0xFFFFFF;
  auto tint = [rgb](double a) {
    std::uint32_t byte = clampByte(a);
    return byte ? PixelOps::pack(byte, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF) : 0u;
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t src = span.pixels[i], srcA = src >> 24;
    // Inside edges the glow grows where the blurred shape thins out.
    double reach = g.inner ? 255 - shape[i] : shape[i];
    // A blurred shape of 64 at strength 2 and alpha 1 gives 128 / 255, about 0.5. Strength
    // saturates before alpha scales, so alpha stays the upper limit of the cover.
    double cover = std::min(255.0, reach * g.strength) * alpha / 255;  // 0-1
    if (g.inner && g.knockout) {
      span.pixels[i] = tint(cover * srcA);
    } else if (g.inner) {
      auto mix = [&](int shift) {
        return clampByte(((rgb >> shift) & 0xFF) * cover + ((src >> shift) & 0xFF) * (1 - cover));
      };
      if (srcA) span.pixels[i] = PixelOps::pack(srcA, mix(16), mix(8), mix(0));
    } else if (g.knockout) {
      span.pixels[i] = tint(cover * (255 - srcA));
    } else {
      std::uint32_t out = PixelOps::over(src, tint(cover * 255));
      span.pixels[i] = out >> 24 ? out : 0;
    }
  }
}

void PixelFilters::colorMatrix(PixelSpan span, const std::array<double, 20>& m) {
  for (std::size_t i = 0; i < span.size(); ++i) {
    std::uint32_t px = span.pixels[i];
    double r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF, a = px >> 24;
    auto row = [&](int k) {
      return clampByte(m[k] * r + m[k + 1] * g + m[k + 2] * b + m[k + 3] * a + m[k + 4]);
    };
    // Alpha is the matrix's fourth row but pack's first argument, hence 15 ahead of 0, 5 and 10.
    span.pixels[i] = PixelOps::pack(row(15), row(0), row(5), row(10));
  }
}

}  // namespace platform
