// Movies: a 60-frame movie of 20 pictures of 128 x 128 loaded from bytes to "complete", against
// decoding the same 20 PNGs with PictureDecoder on the calling thread; and a playing clip drawn
// frame by frame on the offscreen OpenGL stage, against the same Bitmaps placed by hand.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "platform/core/BackgroundTask.h"
#include "platform/core/MainLoop.h"
#include "platform/display/MovieClip.h"
#include "platform/display/MovieLoader.h"
#include "platform/display/Stage.h"
#include "platform/io/MovieFile.h"
#include "platform/io/PictureDecoder.h"
#include "platform/io/PictureEncoder.h"
#include "support/BenchSupport.h"

using namespace platform;

namespace {

constexpr int kFrames = 60;
constexpr int kPictures = 20;
constexpr int kSize = 128;
// How many pictures each movie frame places, and so also how many hand-placed Bitmaps the Scene
// needs to match the clip.
constexpr int kPerFrame = 4;

// Builds the test movie in memory, so no asset is needed. Pictures differ by their red and blue
// offsets, and every frame places four of them.
MovieFile makeMovie() {
  MovieFile movie;
  for (int p = 0; p < kPictures; ++p) {
    std::vector<std::uint32_t> px(kSize * kSize);
    // Opaque gradient: red follows x, green y, blue the picture's number. Red wraps past 255: x =
    // 127 in picture 19 gives 273, kept as 17.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        px[y * kSize + x] =
            0xFF000000u | ((x * 2 + p) << 16 & 0xFF0000) | ((y * 2) << 8) | (p * 12);
    movie.images.push_back(
        {"p" + std::to_string(p), *PictureEncoder::png(kSize, kSize, px.data())});
  }
  for (int f = 0; f < kFrames; ++f) {
    MovieFile::Frame frame;
    // Labels fall on frames 0, 15, 30 and 45, as m0 to m3.
    if (f % 15 == 0) frame.label = "m" + std::to_string(f / 15);
    for (int k = 0; k < kPerFrame; ++k) {
      MovieFile::Placement p;
      // Steps of five keep the four pictures of a frame distinct: frame 17 shows 17, 2, 7 and 12.
      p.image = static_cast<std::size_t>((f + k * 5) % kPictures);
      // The remainders bound the spot to x 40..439 and y 40..739, inside the 600 x 960 stage.
      p.x = 40 + (f * 7 + k * 110) % 400;
      p.y = 40 + (f * 11 + k * 170) % 700;
      p.rotation = f * 6.0 + k * 20;
      p.alpha = 0.8;
      frame.place.push_back(p);
    }
    movie.frames.push_back(std::move(frame));
  }
  return movie;
}

// Built on the first call and kept, so the loading, decoding and drawing runs all work on
// identical pictures and placements.
const MovieFile& movie() {
  static MovieFile m = makeMovie();
  return m;
}

const Bytes& movieBytes() {
  static Bytes b = *movie().write();
  return b;
}

void BM_MovieLoadToComplete(benchmark::State& state) {
  auto loader = std::make_shared<MovieLoader>();
  bool done = false;
  loader->addEventListener(Event::COMPLETE, makeListener([&](Event&) { done = true; }));
  for (auto _ : state) {
    // Cleared before the load starts, so that only this load's COMPLETE can end the wait below.
    done = false;
    loader->loadBytes(movieBytes());
    while (!done) {
      MainLoop::instance().runFrame();
      std::this_thread::yield();
    }
  }
}
BENCHMARK(BM_MovieLoadToComplete)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeTheSamePictures(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& image : movie().images)
      benchmark::DoNotOptimize(PictureDecoder::decode(image.png));
  }
}
BENCHMARK(BM_DecodeTheSamePictures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor under any load: one empty round trip through a worker thread and the loop's Io
// phase (thread start and scheduling).
void BM_WorkerRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    // The callback writes to this local by reference; the wait below keeps it in scope until that
    // has happened.
    bool done = false;
    auto t = BackgroundTask::start([] {}, [&] { done = true; });
    while (!done) MainLoop::instance().runFrame();
  }
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMillisecond);

struct Scene {
  StagePtr stage;
  // In the order of the movie's images, because a placement's image number indexes this list.
  std::vector<BitmapDataPtr> pictures;
  MovieClipPtr clip;
  std::vector<BitmapPtr> byHand;
  void (*finish)() = nullptr;

  Scene() {
    StageOptions o;
    o.width = 600;
    o.height = 960;
    // The benchmarks call draw() themselves, after each turn of the main loop.
    o.attachToLoop = false;
    stage = Stage::create(o);
    finish = benchsupport::glFinishFunction();
    for (const auto& image : movie().images) {
      auto picture = PictureDecoder::decode(image.png);
      pictures.push_back(std::make_shared<BitmapData>(picture->width, picture->height,
                                                      std::move(picture->pixels), true));
    }
    clip = std::make_shared<MovieClip>(std::make_shared<MovieFile>(movie()), pictures);
    for (int k = 0; k < kPerFrame; ++k) byHand.push_back(std::make_shared<Bitmap>());
  }
  // Waits for the GPU to finish, so a timed frame includes its rendering; does nothing when no
  // finish function was found.
  void sync() {
    if (finish) finish();
  }
};

// Created on first use, inside a benchmark, by which time main has chosen the video driver.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_PlayingClipFrames(benchmark::State& state) {
  Scene& s = scene();
  s.stage->removeChildren();
  s.stage->addChild(s.clip);
  s.clip->play();
  for (auto _ : state) {
    MainLoop::instance().runFrame();  // the clip's step
    // The stage skips frames in which nothing changed; this forces a draw even when the clip did
    // not advance.
    s.stage->invalidate();
    s.stage->draw();
    s.sync();
  }
  s.clip->stop();
  s.stage->removeChildren();
}
BENCHMARK(BM_PlayingClipFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BitmapsPlacedByHand(benchmark::State& state) {
  Scene& s = scene();
  s.stage->removeChildren();
  for (const auto& b : s.byHand) s.stage->addChild(b);
  int f = 0;
  for (auto _ : state) {
    // Turned here too, so both drawing benchmarks carry the loop's own cost.
    MainLoop::instance().runFrame();
    const auto& frame = movie().frames[f];
    for (int k = 0; k < kPerFrame; ++k) {
      const auto& p = frame.place[k];
      auto& b = *s.byHand[k];
      b.setBitmapData(s.pictures[p.image]);
      b.setX(p.x);
      b.setY(p.y);
      b.setScaleX(p.scaleX);
      b.setScaleY(p.scaleY);
      b.setRotation(p.rotation);
      b.setAlpha(p.alpha);
    }
    // One movie frame per drawn frame, wrapping from 59 to 0.
    f = (f + 1) % kFrames;
    s.stage->invalidate();
    s.stage->draw();
    s.sync();
  }
  s.stage->removeChildren();
}
BENCHMARK(BM_BitmapsPlacedByHand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver already set in the environment. This must precede the first Stage,
  // which is created while the benchmarks run.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
