// One 600 x 960 frame of 200 transformed, semi-transparent 128 x 128 bitmaps on the offscreen
// OpenGL renderer: through the display list, and the same quads drawn straight with
// SDL_RenderGeometry in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/SdlRenderer.h"
#include "platform/display/Stage.h"
#include "support/BenchSupport.h"

using namespace platform;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 960;
constexpr int kCount = 200;
constexpr int kSize = 128;
constexpr int kPictures = 4;

// Both benchmarks share one Scene, so they draw the same 200 placements. The textures are raw SDL
// handles owned here. The destructor body frees them before the stage member is released, while
// the renderer they belong to is still held.
struct Scene {
  StagePtr stage;
  std::vector<std::shared_ptr<BitmapData>> pictures;
  std::vector<BitmapPtr> bitmaps;
  SDL_Renderer* sdl = nullptr;
  std::vector<SDL_Texture*> textures;
  void (*finish)() = nullptr;

  Scene() {
    StageOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.attachToLoop = false;
    stage = Stage::create(o);
    sdl = static_cast<SdlRenderer*>(stage->renderer())->native();
    finish = benchsupport::glFinishFunction();
    // Each picture is made twice from the same pixels, as BitmapData for the display list and as
    // an SDL texture for the direct path.
    for (int p = 0; p < kPictures; ++p) {
      std::vector<std::uint32_t> px(kSize * kSize);
      // Red grows with x and green with y, up to 127 * 2 = 254, and blue is 0, 60, 120 or 180, so
      // no channel spills into the next.
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          px[y * kSize + x] = 0xFF000000u | ((x * 2) << 16) | ((y * 2) << 8) | (p * 60);
      auto data = std::make_shared<BitmapData>(kSize, kSize, px, true);
      pictures.push_back(data);
      SDL_Texture* t =
          SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
      SDL_UpdateTexture(t, nullptr, px.data(), kSize * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      textures.push_back(t);
    }
    for (int i = 0; i < kCount; ++i) {
      auto b = std::make_shared<Bitmap>(pictures[i % kPictures], "auto", true);
      // Wraps keep x in 40..559 and y in 40..919. For i = 15, x is 40 + 555 % 520 = 75 and y is 40
      // + 795 = 835.
      b->setX(40 + (i * 37) % (kWidth - 80));
      b->setY(40 + (i * 53) % (kHeight - 80));
      b->setRotation(i * 7.0);
      b->setScaleX(0.6 + (i % 5) * 0.2);
      b->setScaleY(0.7 + (i % 3) * 0.25);
      b->setAlpha(0.5);
      stage->addChild(b);
      bitmaps.push_back(b);
    }
  }
  ~Scene() {
    for (auto* t : textures) SDL_DestroyTexture(t);
  }
  // Waits for OpenGL to finish the queued work, so an iteration's time includes the drawing and
  // not just the submitting of it.
  void sync() {
    if (finish) finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_DisplayListFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    s.stage->invalidate();
    s.stage->draw();
    s.sync();
  }
  state.SetLabel(s.stage->rendererName());
}
BENCHMARK(BM_DisplayListFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DirectGeometryFrame(benchmark::State& state) {
  Scene& s = scene();
  // Two triangles sharing the diagonal from corner 0 to corner 2 make up each quad.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    // A clip rectangle left by an earlier stage draw would cut the quads, so clipping is turned
    // off first.
    SDL_RenderSetClipRect(s.sdl, nullptr);
    SDL_SetRenderDrawColor(s.sdl, 255, 255, 255, 255);
    SDL_RenderClear(s.sdl);
    for (int i = 0; i < kCount; ++i) {
      // The same transform the display list uses for the bitmap.
      Matrix m = s.bitmaps[i]->transformMatrix();
      const float corner[4][2] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      SDL_Vertex v[4];
      for (int k = 0; k < 4; ++k) {
        // Bitmap 0 is unrotated, scaled 0.6 by 0.7 and placed at (40, 40), so its corner (128,
        // 128) lands at (116.8, 129.6).
        v[k].position.x = float(m.a * corner[k][0] + m.c * corner[k][1] + m.tx);
        v[k].position.y = float(m.b * corner[k][0] + m.d * corner[k][1] + m.ty);
        // Alpha 128 of 255 is about 0.502, matching the setAlpha(0.5) of the bitmaps.
        v[k].color = SDL_Color{255, 255, 255, 128};
        v[k].tex_coord.x = uv[k][0];
        v[k].tex_coord.y = uv[k][1];
      }
      // The index i % kPictures must stay the same as in Scene, or the two paths would draw
      // different pictures.
      SDL_RenderGeometry(s.sdl, s.textures[i % kPictures], v, 4, indices, 6);
    }
    SDL_RenderPresent(s.sdl);
    s.sync();
  }
}
BENCHMARK(BM_DirectGeometryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The pictures that must be right are drawn offscreen with OpenGL.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
