/*
 * Edits pictures on the CPU, with pixel (x, y) held at index y * width_ + x. The pixel, fill and
 * copy methods write the array themselves, while draw() hands the work to a temporary
 * BitmapRenderer and applyFilter() to the filter. An edit that goes through ends in markChanged(),
 * and one that stops early, for instance on an empty area, leaves the version alone. Where a
 * caller's alpha would land in an opaque picture it is forced to 0xFF at the write, so reads need
 * no check.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapFilter.h"
#include "platform/display/BitmapRenderer.h"
#include "platform/display/DisplayObject.h"

namespace platform {

namespace {
// A negative size becomes 0 and one above 8192 becomes 8192, so the pixel count stays within 8192
// * 8192 = 67108864.
int clampSize(int v) {
  return std::clamp(v, 0, 8192);
}
}  // namespace

std::uint32_t blendOver(std::uint32_t dst, std::uint32_t src) {
  std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  std::uint32_t da = dst >> 24;
  // Straight alpha: out = src + dst * (1 - srcAlpha), then divided by the resulting alpha.
  std::uint32_t dw = da * (255 - sa);  // 0..65025
  // Half-transparent white (alpha 128) over opaque black gives dw = 255 * 127 = 32385 and oa =
  // 32640 + 32385 = 65025. The alpha comes out as 255 and each channel as (255 * 128 * 255 +
  // 32512) / 65025 = 128. The largest sum stays near 16.6 million, far inside 32 bits.
  std::uint32_t oa = sa * 255 + dw;    // alpha * 255
  if (oa == 0) return 0;
  auto ch = [&](int shift) {
    std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return ((s * sa * 255 + d * dw) + oa / 2) / oa;
  };
  return (((oa + 127) / 255) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(clampSize(width)), height_(clampSize(height)), transparent_(transparent) {
  if (!transparent_) fillColor |= 0xFF000000;
  pixels_.assign(static_cast<size_t>(width_) * height_, fillColor);
}

BitmapData::BitmapData(int width, int height, std::vector<std::uint32_t> argb, bool transparent)
    : width_(clampSize(width)), height_(clampSize(height)), transparent_(transparent) {
  // The clamped size must equal the requested one as well: at a width of 9000 the rows would be
  // laid out for 9000 pixels but indexed with 8192.
  if (argb.size() != static_cast<size_t>(width_) * height_ || width_ != width ||
      height_ != height) {
    width_ = height_ = 0;
    return;
  }
  pixels_ = std::move(argb);
  if (!transparent_)
    for (auto& p : pixels_) p |= 0xFF000000;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // The alpha already there is kept, so a colour set on a fully transparent pixel stays invisible.
  p = (p & 0xFF000000) | (rgb & 0xFFFFFF);
  markChanged();
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = transparent_ ? argb : (argb | 0xFF000000);
  markChanged();
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
  if (!transparent_) argb |= 0xFF000000;
  Rectangle r = rect.intersection(this->rect());
  if (r.isEmpty()) return;
  // Both edges are rounded, not the width, so rectangles that touch leave no gap: x 1.4 with width
  // 1.2 fills columns 1 and 2. The cut to the picture comes first, which keeps the rounded edges
  // within it.
  int x0 = static_cast<int>(std::round(r.x)), y0 = static_cast<int>(std::round(r.y));
  int x1 = static_cast<int>(std::round(r.right())), y1 = static_cast<int>(std::round(r.bottom()));
  for (int y = y0; y < y1; ++y)
    std::fill_n(pixels_.begin() + static_cast<size_t>(y) * width_ + x0, x1 - x0, argb);
  markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const Point& destPoint, bool mergeAlpha) {
  Rectangle src = sourceRect.intersection(source.rect());
  if (src.isEmpty()) return;
  int sx = static_cast<int>(std::round(src.x)), sy = static_cast<int>(std::round(src.y));
  int w = static_cast<int>(std::round(src.width)), h = static_cast<int>(std::round(src.height));
  // Whatever was cut off the left or top of sourceRect shifts the destination by the same amount:
  // sourceRect.x = -3 with destPoint.x = 10 starts writing at column 13.
  int dx = static_cast<int>(std::round(destPoint.x + (src.x - sourceRect.x)));
  int dy = static_cast<int>(std::round(destPoint.y + (src.y - sourceRect.y)));
  // Copy through a buffer so a picture can copy onto itself.
  std::vector<std::uint32_t> rows(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::copy_n(source.pixels_.begin() + static_cast<size_t>(sy + y) * source.width_ + sx, w,
                rows.begin() + static_cast<size_t>(y) * w);
  for (int y = 0; y < h; ++y) {
    int ty = dy + y;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < w; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= width_) continue;
      std::uint32_t s = rows[static_cast<size_t>(y) * w + x];
      auto& d = pixels_[static_cast<size_t>(ty) * width_ + tx];
      d = mergeAlpha ? blendOver(d, s) : s;
      // A plain copy of 0x00112233 into an opaque picture is stored as 0xFF112233.
      if (!transparent_) d |= 0xFF000000;
    }
  }
  markChanged();
}

void BitmapData::draw(DisplayObject& source, const Matrix& matrix, const ColorTransform& color,
                      const std::optional<Rectangle>& clip, bool) {
  if (width_ == 0 || height_ == 0) return;
  BitmapRenderer renderer(*this);
  if (clip) renderer.pushClip(*clip);
  renderer.renderContent(source, RenderState{matrix, color});
  // The renderer writes through mutablePixels(), which leaves the version as it is, so the whole
  // drawing is reported here once.
  markChanged();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& color,
                      const std::optional<Rectangle>& clip, bool smoothing) {
  if (width_ == 0 || height_ == 0 || source.width_ == 0 || source.height_ == 0) return;
  if (&source == this) {
    // Reading pixels already overwritten would smear the result. The nested call sees a different
    // source object, so it goes no deeper, and it also does the markChanged().
    auto copy = clone();
    draw(*copy, matrix, color, clip, smoothing);
    return;
  }
  BitmapRenderer renderer(*this);
  if (clip) renderer.pushClip(*clip);
  renderer.drawBitmap(source, RenderState{matrix, color}, smoothing);
  markChanged();
}

void BitmapData::applyFilter(const BitmapFilter& filter) {
  if (width_ == 0 || height_ == 0) return;
  filter.apply(*this);
  markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // The copy has its own pixels, starts at version 1 and has no cached texture.
  return std::make_shared<BitmapData>(width_, height_, pixels_, transparent_);
}

void BitmapData::dispose() {
  disposed_ = true;
  width_ = height_ = 0;
  pixels_.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back.
  pixels_.shrink_to_fit();
  rendererCache_.reset();
  markChanged();
}

}  // namespace platform
