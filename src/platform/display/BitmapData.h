#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class BitmapFilter;
class DisplayObject;

// A picture in memory: straight (not premultiplied) ARGB32 pixels, row by row. An opaque
// picture keeps every alpha at 0xFF. Every change raises version(), which is what renderers
// compare to know when their cached texture is stale.
class BitmapData : public Object {
 public:
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  // Takes decoded pixels (width * height straight ARGB values); a wrong count gives an empty
  // picture.
  BitmapData(int width, int height, std::vector<std::uint32_t> argb, bool transparent = true);

  std::string className() const override { return "platform::BitmapData"; }

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
  bool disposed() const { return disposed_; }

  // The colour without alpha; 0 outside the picture.
  std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  // 0 outside the picture.
  std::uint32_t getPixel32(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t rgb);
  void setPixel32(int x, int y, std::uint32_t argb);
  // The rectangle is cut to the picture.
  void fillRect(const Rectangle& rect, std::uint32_t argb);
  // Copies a part of another picture (or this one) to destPoint. Without mergeAlpha the pixels
  // replace what is there; with it they are composited over it.
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  bool mergeAlpha = false);
  // Draws a display object (its content and children, with their own transforms, but not its
  // own transform) or another picture onto this one, through `matrix` and `color`, composited
  // over what is there, cut to `clip` when given.
  void draw(DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& color = {},
            const std::optional<Rectangle>& clip = {}, bool smoothing = false);
  void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform& color = {},
            const std::optional<Rectangle>& clip = {}, bool smoothing = false);
  // Runs a filter over the whole picture in place.
  void applyFilter(const BitmapFilter& filter);
  std::shared_ptr<BitmapData> clone() const;
  // Frees the pixels; the picture then has no size.
  void dispose();

  // Direct access for decoders, filters and renderers.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // Call markChanged() after writing through this.
  std::vector<std::uint32_t>& mutablePixels() { return pixels_; }
  void markChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

  // Renderers keep their texture of this picture here (opaque to everyone else); it goes with
  // the picture.
  std::shared_ptr<void>& rendererCache() const { return rendererCache_; }

 private:
  int width_;
  int height_;
  bool transparent_;
  bool disposed_ = false;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t version_ = 1;
  mutable std::shared_ptr<void> rendererCache_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Composites straight ARGB `src` over straight ARGB `dst`.
std::uint32_t blendOver(std::uint32_t dst, std::uint32_t src);

}  // namespace platform
