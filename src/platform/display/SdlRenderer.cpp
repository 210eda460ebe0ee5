/*
 * Carries out bitmap and solid triangle draws through an SDL_Renderer. The constructor settles
 * once whether custom blend modes work; that choice decides how pixels are uploaded, how vertex
 * colours are scaled and which blend modes are used, and the three must agree. A BitmapData
 * carries its textures in its renderer cache, while the renderer keeps weak references to count
 * them and to free them when it goes. A textured draw finds or makes the texture, refreshes it
 * when the bitmap's version moved, then sends vertices transformed on the CPU; positive colour
 * offsets add a second draw with a silhouette.
 */
#include "platform/display/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

// The textures of one bitmap in one renderer, held by the bitmap's cache slot. `owner` is cleared
// when the renderer goes first, after it has freed the textures, so the destructor then leaves SDL
// alone.
struct SdlRenderer::TextureEntry {
  SdlRenderer* owner = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* silhouette = nullptr;
  std::uint64_t version = 0;
  std::uint64_t silhouetteVersion = 0;
  int width = 0;
  int height = 0;
  // The texture's own size: the picture's, one texel wider or taller where that side is a power
  // of two (see textureSide).
  int textureWidth = 0;
  int textureHeight = 0;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_ScaleMode silhouetteMode = SDL_ScaleModeNearest;
  // -1 stands for a blend mode not yet set, so the first draw sets it.
  int blend = -1;
  int silhouetteBlend = -1;

  void release() {
    if (texture) SDL_DestroyTexture(texture);
    if (silhouette) SDL_DestroyTexture(silhouette);
    texture = silhouette = nullptr;
  }
  ~TextureEntry() {
    if (owner) release();
  }
};

namespace {
SDL_BlendMode premultipliedMode(BlendMode mode) {
  auto compose = [](SDL_BlendFactor src, SDL_BlendFactor dst) {
    // Alpha is combined the same way in each mode, as source plus what the source leaves of the
    // target.
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  };
  switch (mode) {
    case BlendMode::Add:
      return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
    case BlendMode::Multiply:
      // Source times target, plus the target where the source is clear, so transparent pixels
      // leave the target unchanged.
      return compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    case BlendMode::Screen:
      return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR);
    case BlendMode::Normal:
      break;
  }
  return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
}

SDL_BlendMode straightMode(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// A software GL driver compiles its drawing code per kind of texture, and a side that is a power
// of two makes another kind: every picture with such a side would cost a compile of its own (tens
// of milliseconds each) on the first frame that shows it. So GL textures get sides that are no
// power of two, the extra texels repeating the edge, which is what sampling past the edge gives.
int textureSide(int side, bool avoidPowerOfTwo) {
  // 64 & 63 is 0 and gives 65; 100 & 99 is 96 and stays 100.
  return avoidPowerOfTwo && (side & (side - 1)) == 0 ? side + 1 : side;
}

std::uint8_t byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_BlendMode probe = premultipliedMode(BlendMode::Normal);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // The software renderer refuses custom blend modes.
  bool software = info.flags & SDL_RENDERER_SOFTWARE;
  // SDL returns 0 when it takes the custom mode. Otherwise straight colours and SDL's built-in
  // modes are used throughout.
  premultiplied_ = !software && SDL_SetRenderDrawBlendMode(renderer_, probe) == 0;
  avoidPowerOfTwo_ = !software;
  for (int i = 0; i < 4; ++i) {
    auto mode = static_cast<BlendMode>(i);
    blendModes_[i] = premultiplied_ ? premultipliedMode(mode) : straightMode(mode);
  }
  // Adds colour and leaves the target's alpha alone, as the first draw has already set it.
  offsetBlend_ = premultiplied_
                     ? SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                                  SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                  SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD)
                     : SDL_BLENDMODE_ADD;
}

// Bitmaps can outlive the renderer. Their entries are emptied and disowned here, while the
// SDL_Renderer must still exist.
SdlRenderer::~SdlRenderer() {
  for (auto& w : entries_)
    if (auto e = w.lock()) {
      e->release();
      e->owner = nullptr;
    }
}

void SdlRenderer::warmUp() {
  if (warmedUp_) return;
  warmedUp_ = true;
  if (!avoidPowerOfTwo_) return;
  // The driver compiles its vertex stage a second time at the first draw after a flush of draws
  // of a few separate pictures: on a loaded machine some 30 ms of the first screen that shows
  // several. A handful of tiny clear pictures drawn and flushed ahead of a frame's clear make it
  // do so here.
  constexpr int kPictures = 4;
  // Held until after the flush, so the textures still exist when the queued draws run.
  std::vector<std::shared_ptr<BitmapData>> pictures;
  for (int i = 0; i < kPictures; ++i) {
    pictures.push_back(std::make_shared<BitmapData>(3, 3, std::vector<std::uint32_t>(9, 0), true));
    drawBitmap(*pictures.back(), RenderState{}, false);
  }
  SDL_RenderFlush(renderer_);
}

void SdlRenderer::resetClip() {
  while (clip()) popClip();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::applyClip(const std::optional<Rectangle>& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r;
  r.x = static_cast<int>(std::lround(clip->x));
  r.y = static_cast<int>(std::lround(clip->y));
  // The size comes from the rounded edges, not from a rounded width, so cuts that touch leave no
  // gap or overlap: left 0.4 and right 10.6 give 0 and 11, a width of 11.
  r.w = std::max(0, static_cast<int>(std::lround(clip->right())) - r.x);
  r.h = std::max(0, static_cast<int>(std::lround(clip->bottom())) - r.y);
  SDL_RenderSetClipRect(renderer_, &r);
}

std::uint64_t SdlRenderer::textureBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& weak : entries_) {
    auto entry = weak.lock();
    if (!entry) continue;
    std::uint64_t one = 4ull * static_cast<std::uint64_t>(entry->textureWidth) *
                        static_cast<std::uint64_t>(entry->textureHeight);
    bytes += (entry->texture ? one : 0) + (entry->silhouette ? one : 0);
  }
  return bytes;
}

SdlRenderer::TextureEntry* SdlRenderer::entryFor(const BitmapData& bitmap) {
  auto& slot = bitmap.rendererCache();
  auto* current = static_cast<TextureEntry*>(slot.get());
  // The slot holds one entry, so an entry of another renderer or of an older size does not match
  // and is replaced below, which drops the slot's hold on the old textures.
  if (current && current->owner == this && current->width == bitmap.width() &&
      current->height == bitmap.height())
    return current;
  auto entry = std::make_shared<TextureEntry>();
  entry->owner = this;
  entry->width = bitmap.width();
  entry->height = bitmap.height();
  entry->textureWidth = textureSide(entry->width, avoidPowerOfTwo_);
  entry->textureHeight = textureSide(entry->height, avoidPowerOfTwo_);
  slot = entry;
  if (entries_.size() > 64 && entries_.size() % 64 == 0)
    std::erase_if(entries_, [](const auto& w) { return w.expired(); });
  entries_.push_back(entry);
  return entry.get();
}

// Returns null when SDL cannot make the texture. Leaves the entry in the bitmap's cache, where
// drawTriangles picks it up.
SDL_Texture* SdlRenderer::textureFor(const BitmapData& bitmap, bool smoothing, bool silhouette) {
  TextureEntry* e = entryFor(bitmap);
  SDL_Texture*& tex = silhouette ? e->silhouette : e->texture;
  std::uint64_t& version = silhouette ? e->silhouetteVersion : e->version;
  SDL_ScaleMode& mode = silhouette ? e->silhouetteMode : e->mode;
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                            e->textureWidth, e->textureHeight);
    if (!tex) return nullptr;
    version = 0;
    (silhouette ? e->silhouetteBlend : e->blend) = -1;
    mode = SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(tex, mode);
  }
  // Each of the two textures has its own version, as the silhouette is only refreshed by draws
  // that use it and can lag behind.
  if (version != bitmap.version()) {
    upload(tex, *e, bitmap, silhouette);
    version = bitmap.version();
  }
  SDL_ScaleMode want = smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (mode != want) {
    // With batching, the scale mode in force at the flush applies to every queued draw of the
    // texture: flush what was queued with the old mode first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(tex, want);
    mode = want;
  }
  return tex;
}

void SdlRenderer::upload(SDL_Texture* texture, const TextureEntry& entry, const BitmapData& bitmap,
                         bool silhouette) {
  const auto& px = bitmap.pixels();
  bool padded = entry.textureWidth != entry.width || entry.textureHeight != entry.height;
  // Straight pixels without padding go up as they are; the other cases are rebuilt in the scratch
  // buffer.
  if (!premultiplied_ && !silhouette && !padded) {
    SDL_UpdateTexture(texture, nullptr, px.data(), entry.width * 4);
    return;
  }
  auto texel = [&](std::uint32_t c) -> std::uint32_t {
    std::uint32_t a = c >> 24;
    // A silhouette is white with the picture's alpha; premultiplied, white takes the value of the
    // alpha.
    if (silhouette)
      return premultiplied_ ? (a << 24) | (a << 16) | (a << 8) | a : (a << 24) | 0xFFFFFF;
    if (!premultiplied_ || a == 255) return c;
    auto ch = [&](int s) { return ((((c >> s) & 0xFF) * a + 127) / 255) << s; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
  };
  auto w = static_cast<std::size_t>(entry.width), tw = static_cast<std::size_t>(entry.textureWidth);
  scratchPixels_.resize(tw * static_cast<std::size_t>(entry.textureHeight));
  for (std::size_t y = 0; y < static_cast<std::size_t>(entry.height); ++y) {
    const std::uint32_t* in = px.data() + y * w;
    std::uint32_t* out = scratchPixels_.data() + y * tw;
    for (std::size_t x = 0; x < w; ++x) out[x] = texel(in[x]);
    // Needs a width of at least 1, which drawTriangles ensures by turning away empty pictures.
    std::fill(out + w, out + tw, out[w - 1]);
  }
  for (auto y = static_cast<std::size_t>(entry.height);
       y < static_cast<std::size_t>(entry.textureHeight); ++y)
    std::copy_n(scratchPixels_.data() + (y - 1) * tw, tw, scratchPixels_.data() + y * tw);
  SDL_UpdateTexture(texture, nullptr, scratchPixels_.data(), entry.textureWidth * 4);
}

void SdlRenderer::geometry(SDL_Texture* texture, const TextureEntry& entry, int& textureBlend,
                           std::span<const TexVertex> vertices, std::span<const int> indices,
                           const Matrix& m, const std::uint8_t rgba[4], int blend) {
  // Coordinates across the picture become coordinates across its texture.
  double su = double(entry.width) / entry.textureWidth;
  // A 64-texel side in a 65-texel texture gives 64 / 65, so coordinate 1 falls on the picture's
  // edge and not on the end of the padding.
  double sv = double(entry.height) / entry.textureHeight;
  scratchVertices_.resize(vertices.size() * sizeof(SDL_Vertex));
  auto* out = reinterpret_cast<SDL_Vertex*>(scratchVertices_.data());
  SDL_Color color{rgba[0], rgba[1], rgba[2], rgba[3]};
  for (size_t i = 0; i < vertices.size(); ++i) {
    const TexVertex& v = vertices[i];
    out[i].position.x = float(m.a * v.x + m.c * v.y + m.tx);
    out[i].position.y = float(m.b * v.x + m.d * v.y + m.ty);
    out[i].color = color;
    out[i].tex_coord.x = float(v.u * su);
    out[i].tex_coord.y = float(v.v * sv);
  }
  // `textureBlend` is the entry's record of the mode last set on this texture, so plain and
  // silhouette draws must each pass their own.
  if (textureBlend != blend) {
    SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blend));
    textureBlend = blend;
  }
  SDL_RenderGeometry(renderer_, texture, out, static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  countDraw();
}

void SdlRenderer::drawTriangles(const BitmapData& texture, std::span<const TexVertex> vertices,
                                std::span<const int> indices, const RenderState& state,
                                bool smoothing) {
  if (texture.width() == 0 || texture.height() == 0 || vertices.empty() || clippedAway()) return;
  const ColorTransform& ct = state.color;
  double a = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
  SDL_Texture* tex = textureFor(texture, smoothing, false);
  if (!tex) return;
  // Premultiplied colours must shrink along with alpha: at alpha 0.5 an unchanged red goes out as
  // 128 and not 255. Straight colours are left to the blend mode.
  double k = premultiplied_ ? a : 1;
  std::uint8_t rgba[4] = {byte(ct.redMultiplier * k), byte(ct.greenMultiplier * k),
                          byte(ct.blueMultiplier * k), byte(a)};
  // Valid only after textureFor, which puts this renderer's entry in the cache slot; the second
  // textureFor below finds the same entry.
  TextureEntry* entry = static_cast<TextureEntry*>(texture.rendererCache().get());
  geometry(tex, *entry, entry->blend, vertices, indices, state.matrix, rgba,
           blendModes_[static_cast<int>(state.blendMode)]);
  // Vertex colours can only multiply, so offsets are added by a second draw of the silhouette: a
  // red offset of 51 tints it with 51 at full alpha. A negative offset beside a positive one comes
  // out as 0.
  if (ct.redOffset > 0 || ct.greenOffset > 0 || ct.blueOffset > 0) {
    SDL_Texture* sil = textureFor(texture, smoothing, true);
    if (!sil) return;
    std::uint8_t add[4] = {byte(ct.redOffset / 255 * k), byte(ct.greenOffset / 255 * k),
                           byte(ct.blueOffset / 255 * k), byte(a)};
    geometry(sil, *entry, entry->silhouetteBlend, vertices, indices, state.matrix, add,
             offsetBlend_);
  }
}

void SdlRenderer::fillTriangles(std::span<const ColorVertex> vertices, std::span<const int> indices,
                                const RenderState& state) {
  if (vertices.empty() || clippedAway()) return;
  scratchVertices_.resize(vertices.size() * sizeof(SDL_Vertex));
  auto* out = reinterpret_cast<SDL_Vertex*>(scratchVertices_.data());
  const Matrix& m = state.matrix;
  std::uint32_t lastIn = 0;
  SDL_Color lastOut{0, 0, 0, 0};
  bool have = false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const ColorVertex& v = vertices[i];
    out[i].position.x = float(m.a * v.x + m.c * v.y + m.tx);
    out[i].position.y = float(m.b * v.x + m.d * v.y + m.ty);
    // Vertices in a row with the same colour share one transform. `have` is needed because the
    // first colour may equal the initial 0.
    if (!have || v.argb != lastIn) {
      std::uint32_t c = state.color.apply(v.argb);
      std::uint32_t ca = c >> 24;
      auto ch = [&](int s) {
        std::uint32_t x = (c >> s) & 0xFF;
        return static_cast<std::uint8_t>(premultiplied_ ? (x * ca + 127) / 255 : x);
      };
      lastOut = SDL_Color{ch(16), ch(8), ch(0), static_cast<std::uint8_t>(ca)};
      lastIn = v.argb;
      have = true;
    }
    out[i].color = lastOut;
    out[i].tex_coord = {0, 0};
  }
  // Without a texture the renderer's draw blend mode applies, so it is set before the geometry.
  SDL_SetRenderDrawBlendMode(
      renderer_, static_cast<SDL_BlendMode>(blendModes_[static_cast<int>(state.blendMode)]));
  SDL_RenderGeometry(renderer_, nullptr, out, static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  countDraw();
}

}  // namespace platform
