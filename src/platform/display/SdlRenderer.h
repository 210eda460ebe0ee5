#pragma once

#include <memory>
#include <vector>

#include "platform/display/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Draws through an SDL_Renderer (internal to the platform layer; nothing above includes this).
// Every draw is SDL_RenderGeometry, so any affine transform works. With a renderer that accepts
// custom blend modes (OpenGL, OpenGL ES 2) textures are uploaded premultiplied, which keeps
// smoothed edges clean; the software renderer gets straight alpha and SDL's fixed blend modes.
// Colour-transform multipliers are vertex colours; offsets are added by a second pass with a
// white silhouette of the picture.
class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  void fillTriangles(std::span<const ColorVertex> vertices, std::span<const int> indices,
                     const RenderState& state) override;
  void drawTriangles(const BitmapData& texture, std::span<const TexVertex> vertices,
                     std::span<const int> indices, const RenderState& state,
                     bool smoothing) override;

  SDL_Renderer* native() const { return renderer_; }
  // Four bytes a texel of every texture still held (a picture and its silhouette each count).
  std::uint64_t textureBytes() const override;
  bool premultiplied() const { return premultiplied_; }
  // Forgets the cut (the start of a frame).
  void resetClip();
  // Before a frame's clear, once: draws what makes a software GL driver compile the code every
  // later frame needs (see the definition), so a start-up frame pays for it instead of the first
  // frame of a screen.
  void warmUp();

  struct TextureEntry;

 protected:
  void applyClip(const std::optional<Rectangle>& clip) override;

 private:
  TextureEntry* entryFor(const BitmapData& bitmap);
  SDL_Texture* textureFor(const BitmapData& bitmap, bool smoothing, bool silhouette);
  // Uploads the picture (or its white silhouette) in the texture's format and size.
  void upload(SDL_Texture* texture, const TextureEntry& entry, const BitmapData& bitmap,
              bool silhouette);
  void geometry(SDL_Texture* texture, const TextureEntry& entry, int& textureBlend,
                std::span<const TexVertex> vertices, std::span<const int> indices, const Matrix& m,
                const std::uint8_t rgba[4], int blend);

  SDL_Renderer* renderer_;
  bool premultiplied_;
  bool avoidPowerOfTwo_;
  int blendModes_[4];
  int offsetBlend_;
  bool warmedUp_ = false;
  std::vector<std::weak_ptr<TextureEntry>> entries_;
  std::vector<unsigned char> scratchVertices_;
  std::vector<std::uint32_t> scratchPixels_;
};

}  // namespace platform
