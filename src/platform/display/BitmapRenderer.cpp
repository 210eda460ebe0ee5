/*
 * Draws triangles into a BitmapData on the CPU. Vertices go through state.matrix, rasterize()
 * finds the covered pixels inside the clip box, and plot() blends each one into the target.
 * fillTriangles() transforms the vertex colours before interpolating them, while drawTriangles()
 * transforms each texture sample. Colours travel as floats and are clamped only in pack(). The
 * target's version is not raised here, so whoever draws must call markChanged() afterwards.
 */
#include "platform/display/BitmapRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
struct Rgba {
  float r, g, b, a;  // 0..255, straight
};

Rgba unpack(std::uint32_t c) {
  return {float((c >> 16) & 0xFF), float((c >> 8) & 0xFF), float(c & 0xFF), float(c >> 24)};
}

std::uint32_t pack(const Rgba& c) {
  // Adding 0.5 before the truncating cast rounds to nearest: 127.6 becomes 128.1 and then 128.
  // Without the clamp a value above 255 would spill into the neighbouring channel's bits, and
  // casting a negative float to unsigned is undefined.
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Rgba transform(const Rgba& c, const ColorTransform& ct) {
  return {c.r * float(ct.redMultiplier) + float(ct.redOffset),
          c.g * float(ct.greenMultiplier) + float(ct.greenOffset),
          c.b * float(ct.blueMultiplier) + float(ct.blueOffset),
          c.a * float(ct.alphaMultiplier) + float(ct.alphaOffset)};
}

// Samples with edge clamping; bilinear weights are taken on premultiplied colour so transparent
// neighbours do not darken the edges.
Rgba sample(const BitmapData& tex, float u, float v, bool smooth) {
  int w = tex.width(), h = tex.height();
  const auto& px = tex.pixels();
  // Texel centres lie at half positions, hence the 0.5: with w = 4, u = 0.375 gives fx = 1.0,
  // which is texel 1 alone. At u = 0, fx is -0.5 and both columns clamp to texel 0.
  float fx = u * w - 0.5f, fy = v * h - 0.5f;
  if (!smooth) {
    int x = std::clamp(static_cast<int>(std::floor(u * w)), 0, w - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * h)), 0, h - 1);
    return unpack(px[static_cast<size_t>(y) * w + x]);
  }
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Rgba acc{0, 0, 0, 0};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      int x = std::clamp(x0 + i, 0, w - 1), y = std::clamp(y0 + j, 0, h - 1);
      float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      Rgba c = unpack(px[static_cast<size_t>(y) * w + x]);
      float a = c.a * wgt;
      acc.r += c.r * a;
      acc.g += c.g * a;
      acc.b += c.b * a;
      acc.a += a;
    }
  }
  // With no alpha there is no colour to recover, and the division below would be by zero. Halfway
  // between opaque red and a clear texel, acc.a is 127.5 and acc.r is 255 * 127.5, so the red
  // comes back as a full 255 at half alpha.
  if (acc.a <= 0) return {0, 0, 0, 0};
  return {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
}
}  // namespace

BitmapRenderer::BitmapRenderer(BitmapData& target) : target_(target) {
  applyClip({});
}

BitmapRenderer::~BitmapRenderer() = default;

// The box includes left and top but not right and bottom, and it never reaches beyond the target.
// A clip lying wholly outside leaves left >= right or top >= bottom, which the draw methods take
// as nothing to draw.
void BitmapRenderer::applyClip(const std::optional<Rectangle>& clip) {
  clipLeft_ = 0;
  clipTop_ = 0;
  clipRight_ = target_.width();
  clipBottom_ = target_.height();
  if (clip) {
    clipLeft_ = std::max(clipLeft_, static_cast<int>(std::lround(clip->x)));
    clipTop_ = std::max(clipTop_, static_cast<int>(std::lround(clip->y)));
    clipRight_ = std::min(clipRight_, static_cast<int>(std::lround(clip->right())));
    clipBottom_ = std::min(clipBottom_, static_cast<int>(std::lround(clip->bottom())));
  }
}

// x and y must lie inside the target, as no bounds are checked here; rasterize() ensures it
// through the clip box.
void BitmapRenderer::plot(int x, int y, std::uint32_t argb, BlendMode mode) {
  auto& d = target_.mutablePixels()[static_cast<size_t>(y) * target_.width() + x];
  if (mode == BlendMode::Normal) {
    d = blendOver(d, argb);
  } else {
    Rgba s = unpack(argb), t = unpack(d);
    float a = s.a / 255;
    // At a = 0 each of the three modes returns dc unchanged. Multiply at full alpha with dc = 200
    // and sc = 128 gives 200 * 128 / 255, about 100. The target's own alpha plays no part in the
    // colour, and the alpha kept is the larger of the two.
    auto mixc = [&](float sc, float dc) {
      switch (mode) {
        case BlendMode::Add:
          return dc + sc * a;
        case BlendMode::Multiply:
          return dc * (1 - a) + dc * sc / 255 * a;
        case BlendMode::Screen:
          return dc * (1 - a) + (255 - (255 - dc) * (255 - sc) / 255) * a;
        case BlendMode::Normal:
          break;
      }
      return sc;
    };
    t = {mixc(s.r, t.r), mixc(s.g, t.g), mixc(s.b, t.b), std::max(t.a, s.a)};
    d = pack(t);
  }
  if (!target_.transparent()) d |= 0xFF000000;
}

// Walks the pixels whose centres lie inside the triangle (top-left rule, so triangles sharing
// an edge never cover a pixel twice) and calls shade(x, y, w0, w1, w2) with barycentric weights.
template <class Shade>
void BitmapRenderer::rasterize(const Point& p0, const Point& p1, const Point& p2, Shade&& shade) {
  // Twice the signed area: (0,0), (4,0), (0,4) gives 16, and the opposite winding -16. Zero means
  // the points lie on one line, and a NaN or infinite corner fails the second test.
  double area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (area == 0 || !std::isfinite(area)) return;
  const Point* v[3] = {&p0, &p1, &p2};
  if (area < 0) {
    // Swapping two corners turns the winding round, so inside points have non-negative edge values
    // whichever way the caller wound the triangle.
    std::swap(v[1], v[2]);
    area = -area;
  }
  int minX = std::max(clipLeft_, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
  // clipRight_ and clipBottom_ are exclusive while these loops include their upper limit, hence
  // the - 1.
  int maxX = std::min(clipRight_ - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  int minY = std::max(clipTop_, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  int maxY = std::min(clipBottom_ - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  if (minX > maxX || minY > maxY) return;
  auto edge = [](const Point& a, const Point& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  // In y-down coordinates with positive area, a top edge runs right-to-left... use the usual
  // test on the edge direction.
  auto topLeft = [](const Point& a, const Point& b) {
    // Triangles on either side of a shared edge walk it in opposite directions, and this holds for
    // just one of the two: downwards, or leftwards when level. So a pixel centre exactly on the
    // edge goes to one triangle only.
    double dx = b.x - a.x, dy = b.y - a.y;
    return (dy == 0 && dx < 0) || dy > 0;
  };
  bool tl[3] = {topLeft(*v[1], *v[2]), topLeft(*v[2], *v[0]), topLeft(*v[0], *v[1])};
  for (int y = minY; y <= maxY; ++y) {
    double cy = y + 0.5;
    for (int x = minX; x <= maxX; ++x) {
      double cx = x + 0.5;
      // Each value belongs to the corner opposite its edge, and the three add up to area. For the
      // triangle (0,0), (4,0), (0,4), the centre (0.5, 0.5) gives 12, 2 and 2 out of 16, so the
      // weights are 0.75, 0.125 and 0.125.
      double w0 = edge(*v[1], *v[2], cx, cy);
      double w1 = edge(*v[2], *v[0], cx, cy);
      double w2 = edge(*v[0], *v[1], cx, cy);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl[0]) || (w1 == 0 && !tl[1]) || (w2 == 0 && !tl[2])) continue;
      double b[3] = {w0 / area, w1 / area, w2 / area};
      // Give the weights back in the caller's vertex order.
      double out[3];
      for (int k = 0; k < 3; ++k) out[v[k] == &p0 ? 0 : v[k] == &p1 ? 1 : 2] = b[k];
      shade(x, y, out[0], out[1], out[2]);
    }
  }
}

void BitmapRenderer::fillTriangles(std::span<const ColorVertex> vertices,
                                   std::span<const int> indices, const RenderState& state) {
  if (clipLeft_ >= clipRight_ || clipTop_ >= clipBottom_) return;
  countDraw();
  // One or two indices left over at the end are ignored, and a triangle with an index out of range
  // is skipped without stopping the others.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const ColorVertex* tv[3];
    Point p[3];
    Rgba c[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int idx = indices[i + k];
      if (idx < 0 || static_cast<size_t>(idx) >= vertices.size()) ok = false;
      if (!ok) break;
      tv[k] = &vertices[idx];
      p[k] = state.matrix.transformPoint({tv[k]->x, tv[k]->y});
      c[k] = transform(unpack(tv[k]->argb), state.color);
    }
    if (!ok) continue;
    // Equal corner colours stay equal after the transform, so one packed colour serves the whole
    // triangle and interpolation is skipped.
    bool flat = tv[0]->argb == tv[1]->argb && tv[1]->argb == tv[2]->argb;
    std::uint32_t flatColor = pack(c[0]);
    rasterize(p[0], p[1], p[2], [&](int x, int y, double b0, double b1, double b2) {
      if (flat) {
        plot(x, y, flatColor, state.blendMode);
        return;
      }
      Rgba m{float(c[0].r * b0 + c[1].r * b1 + c[2].r * b2),
             float(c[0].g * b0 + c[1].g * b1 + c[2].g * b2),
             float(c[0].b * b0 + c[1].b * b1 + c[2].b * b2),
             float(c[0].a * b0 + c[1].a * b1 + c[2].a * b2)};
      plot(x, y, pack(m), state.blendMode);
    });
  }
}

void BitmapRenderer::drawTriangles(const BitmapData& texture, std::span<const TexVertex> vertices,
                                   std::span<const int> indices, const RenderState& state,
                                   bool smoothing) {
  if (texture.width() == 0 || texture.height() == 0) return;
  if (clipLeft_ >= clipRight_ || clipTop_ >= clipBottom_) return;
  countDraw();
  // Drawing a picture onto itself reads a copy.
  std::shared_ptr<BitmapData> copy;
  const BitmapData* tex = &texture;
  // The copy is taken once for the whole call, so later triangles do not sample what earlier ones
  // drew.
  if (tex == &target_) {
    copy = texture.clone();
    tex = copy.get();
  }
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const TexVertex* tv[3];
    Point p[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int idx = indices[i + k];
      if (idx < 0 || static_cast<size_t>(idx) >= vertices.size()) ok = false;
      if (!ok) break;
      tv[k] = &vertices[idx];
      p[k] = state.matrix.transformPoint({tv[k]->x, tv[k]->y});
    }
    if (!ok) continue;
    rasterize(p[0], p[1], p[2], [&](int x, int y, double b0, double b1, double b2) {
      float u = float(tv[0]->u * b0 + tv[1]->u * b1 + tv[2]->u * b2);
      float v = float(tv[0]->v * b0 + tv[1]->v * b1 + tv[2]->v * b2);
      Rgba c = transform(sample(*tex, u, v, smoothing), state.color);
      // Tested after the colour transform, since an alpha offset can make a clear texel visible or
      // a visible one clear.
      if (c.a <= 0) return;
      plot(x, y, pack(c), state.blendMode);
    });
  }
}

}  // namespace platform
