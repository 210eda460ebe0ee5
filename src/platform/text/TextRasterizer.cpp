/*
 * Blends the glyphs of a finished layout into a pixel target, line by line from the first one
 * wanted. The layout supplies positions and faces, the faces supply coverage bitmaps, and
 * drawGlyph clips each bitmap to the target.
 */
#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/PixelOps.h"

namespace platform {

namespace {

void drawGlyph(PixelSpan target, const Glyph& glyph, int x0, int y0, std::uint32_t rgb) {
  // With x0 = -3 the first three columns are skipped; a glyph wholly outside the target leaves an
  // empty range.
  int fromX = std::max(0, -x0), fromY = std::max(0, -y0);
  int toX = std::min(glyph.width, target.width - x0);
  int toY = std::min(glyph.height, target.height - y0);
  for (int y = fromY; y < toY; ++y) {
    const std::uint8_t* row = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
    for (int x = fromX; x < toX; ++x) {
      if (!row[x]) continue;
      std::uint32_t& px = target.at(x0 + x, y0 + y);
      px = PixelOps::blendColour(px, rgb, row[x]);
    }
  }
}

}  // namespace

void TextRasterizer::draw(PixelSpan target, const TextLayout& layout, std::uint32_t rgb,
                          double originX, double originY, std::size_t firstLine) {
  if (target.empty() || firstLine >= layout.lines().size()) return;
  double shift = layout.lines()[firstLine].y;
  for (std::size_t n = firstLine; n < layout.lines().size(); ++n) {
    const LayoutLine& line = layout.lines()[n];
    double top = originY + line.y - shift;
    if (top >= target.height) break;
    // Rounding once per line gives glyphs of different sizes a common baseline; each face's own
    // ascent then leads back up to its glyph's top.
    int baseline = static_cast<int>(std::lround(top)) + line.ascent;
    for (const LayoutGlyph& g : line.glyphs) {
      const Glyph& glyph = g.face->glyph(g.cp);
      if (glyph.coverage.empty()) continue;
      int x = static_cast<int>(std::lround(originX + line.x + g.x)) + glyph.left;
      int y = baseline - g.face->ascent() + glyph.top;
      drawGlyph(target, glyph, x, y, g.color.value_or(rgb));
    }
  }
}

}  // namespace platform
