#pragma once

#include "platform/display/Renderer.h"

namespace platform {

// Draws on the CPU into a BitmapData: straight-alpha "over" compositing, nearest or bilinear
// sampling, colour transforms with offsets. Used by BitmapData::draw and for filtered objects.
class BitmapRenderer : public Renderer {
 public:
  explicit BitmapRenderer(BitmapData& target);
  ~BitmapRenderer() override;

  void fillTriangles(std::span<const ColorVertex> vertices, std::span<const int> indices,
                     const RenderState& state) override;
  void drawTriangles(const BitmapData& texture, std::span<const TexVertex> vertices,
                     std::span<const int> indices, const RenderState& state,
                     bool smoothing) override;

 protected:
  void applyClip(const std::optional<Rectangle>& clip) override;

 private:
  struct Edge;
  template <class Shade>
  void rasterize(const Point& p0, const Point& p1, const Point& p2, Shade&& shade);
  void plot(int x, int y, std::uint32_t argb, BlendMode mode);

  BitmapData& target_;
  int clipLeft_;
  int clipTop_;
  int clipRight_;
  int clipBottom_;
};

}  // namespace platform
