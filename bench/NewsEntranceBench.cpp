// The entrance of a picture-only news popup (550 x 368, its picture cut to rounded corners and
// glowing inside its edge) on a 600 x 960 offscreen OpenGL stage: the 500 ms spin stepped frame
// by frame at 16 ms, each frame drawn, from a tenth of its size and no turn to full size and ten
// turns at its spot. Against the same popup moved alike without its glow, in the same run. The
// glow is filtered once and reused while only the transform changes, so the two stay close.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "platform/app/Application.h"
#include "platform/core/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/tween/Ease.h"
#include "support/BenchSupport.h"
#include "vorn/data/ArrayList.h"

using cc::vyx::velisse::item::AlertNews3Item;
namespace fs = std::filesystem;

namespace {

constexpr int kStageW = 600;
constexpr int kStageH = 960;
constexpr int kFrameMs = 16;
constexpr int kSpinMs = 500;

struct Scene {
  fs::path folder;
  platform::StagePtr stage;
  void (*finish)() = nullptr;

  Scene() {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "app/assets/ui/map");
    fs::create_directories(folder / "storage");
    platform::Files::setFolder(platform::Files::Folder::Application, folder / "app");
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    // A picture with detail everywhere, so nothing of it is cheap to draw or to filter.
    platform::BitmapData picture(550, 368, true, 0);
    for (int y = 0; y < 368; ++y)
      for (int x = 0; x < 550; ++x)
        picture.setPixel32(x, y,
                           0xFF000000u | (std::uint32_t(x * 255 / 550) << 16) |
                               (std::uint32_t(y * 255 / 368) << 8) | std::uint32_t((x ^ y) & 0xFF));
    // The decoder goes by the bytes, not by the name.
    platform::Application::writePng(picture, (folder / "app/assets/ui/map/bench.jpg").string());
    platform::StageOptions o;
    o.width = kStageW;
    o.height = kStageH;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    finish = benchsupport::glFinishFunction();
  }
  ~Scene() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void sync() {
    if (finish) finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// The popup at its spot, its picture shown; null when the picture never came.
std::shared_ptr<AlertNews3Item> popup(bool glow) {
  auto row = std::make_shared<vorn::data::ArrayList>();
  row->add("id", platform::Value("3"));
  row->add("type", platform::Value("3"));
  row->add("pic1", platform::Value("bench"));
  auto news = std::make_shared<AlertNews3Item>(row);
  Scene& s = scene();
  s.stage->addChild(news);
  // The picture decodes on a worker.
  for (int i = 0; i < 5000 && !(news->picture() && news->picture()->bitmap()); ++i) {
    platform::MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!news->picture() || !news->picture()->bitmap()) return nullptr;
  if (!glow) news->setFilters({});
  return news;
}

// Whether the popup's middle shows the picture in the last frame drawn.
bool drawn(Scene& s) {
  auto frame = s.stage->captureFrame();
  return frame && (frame->getPixel32(kStageW / 2, kStageH / 2) & 0xFFFFFF) != 0;
}

// One entrance: the popup's transform set each frame as the spin's tween sets it, then drawn.
void entrance(benchmark::State& state, bool glow) {
  Scene& s = scene();
  auto news = popup(glow);
  if (!news) {
    state.SkipWithError("the picture did not load");
    return;
  }
  const double fromX = (kStageW - 55) / 2.0, fromY = (kStageH - 46.5) / 2.0;
  const double toX = (kStageW - 550) / 2, toY = (kStageH - 465) / 2;
  auto step = [&](int t) {
    double p = platform::Ease::quadOut(double(t) / kSpinMs);
    news->setX(fromX + (toX - fromX) * p);
    news->setY(fromY + (toY - fromY) * p);
    news->setScaleX(0.1 + 0.9 * p);
    news->setScaleY(0.1 + 0.9 * p);
    news->setRotation(3600 * p);
    s.stage->invalidate();
    s.stage->draw();
  };
  step(kSpinMs);
  if (!drawn(s)) {
    state.SkipWithError("the popup drew nothing");
    return;
  }
  for (auto _ : state) {
    for (int t = 0; t <= kSpinMs; t += kFrameMs) step(t);
    s.sync();
  }
  s.stage->removeChild(news);
  news->dispose();
  state.SetLabel(s.stage->rendererName());
}

void BM_GlowingEntrance(benchmark::State& state) {
  entrance(state, true);
}
void BM_PlainEntrance(benchmark::State& state) {
  entrance(state, false);
}
BENCHMARK(BM_GlowingEntrance)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainEntrance)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
