#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace velisse_test {

// The relative luminance of an 0xRRGGBB colour, as contrast ratios measure it.
inline double luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

inline double contrastRatio(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a shown object reads against what is drawn behind it, measured on the drawn stage: the
// frame with it against the frame with it hidden, over its bounds. Where the two differ most is
// its ink (its outline or glow counted); the ratio is that pixel's against the same pixel
// without it. 1 when it draws nothing there.
inline double contrastOnStage(platform::Stage& stage, platform::DisplayObject& shown) {
  auto r = shown.getBounds(nullptr);
  int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  auto frame = stage.captureFrame();
  if (!frame) return 0;
  int x1 = std::min(frame->width(), static_cast<int>(std::ceil(r.x + r.width)));
  int y1 = std::min(frame->height(), static_cast<int>(std::ceil(r.y + r.height)));
  std::vector<std::uint32_t> with;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) with.push_back(frame->getPixel(x, y));
  bool was = shown.visible();
  shown.setVisible(false);
  auto without = stage.captureFrame();
  shown.setVisible(was);
  int best = -1;
  std::uint32_t ink = 0, behind = 0;
  std::size_t i = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++i) {
      std::uint32_t a = with[i], b = without->getPixel(x, y);
      int d = 0;
      for (int shift : {16, 8, 0})
        d +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      if (d > best) {
        best = d;
        ink = a;
        behind = b;
      }
    }
  return best <= 0 ? 1 : contrastRatio(ink, behind);
}

}  // namespace velisse_test
