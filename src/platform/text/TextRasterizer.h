#pragma once

#include <cstdint>

#include "platform/display/PixelSpan.h"
#include "platform/text/TextLayout.h"

namespace platform {

// Draws laid-out text into straight ARGB pixels, over what they hold: in `rgb`, and each glyph of
// a span with a colour of its own in that colour.
class TextRasterizer {
 public:
  // `originX`/`originY` place the layout's top-left corner; `firstLine` skips scrolled-off lines
  // (the first drawn line is placed at the origin).
  static void draw(PixelSpan target, const TextLayout& layout, std::uint32_t rgb, double originX,
                   double originY, std::size_t firstLine = 0);
};

}  // namespace platform
