// The date chooser's cards on a 600 x 960 offscreen OpenGL stage: two pages of six place cards
// (the first glowing as the chosen one, every third a closed place with its picture grey) in a
// 500 x 325 window, dragged one page to the left in 30 frames, each frame drawn. Against the same
// cards without any filter, in the same run. A card's glow and grey are filtered once and the
// filtered pictures reused while only the cards' place changes, so the two stay close.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/data/DateData.h"
#include "cc/vyx/velisse/item/dates/DateItem.h"
#include "platform/app/Application.h"
#include "platform/core/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

using cc::vyx::velisse::item::DateItem;
namespace fs = std::filesystem;

namespace {

constexpr int kStageW = 600;
constexpr int kStageH = 960;
constexpr int kPage = 500;
constexpr int kCards = 12;
constexpr int kFrames = 30;

// Place rows: every card its own picture and name, stars by its place.
void placeTable() {
  std::string text = "comment\nid\tname\ticon_id\tstar\n";
  for (int i = 1; i <= kCards; ++i)
    text += std::to_string(i) + "\t地点" + std::to_string(i) + "\tb" + std::to_string(i) + "\t" +
            std::to_string(1 + i % 5) + "\n";
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  vorn::data::DataManager::add("sys_date", config);
}

struct Scene {
  fs::path folder;
  platform::StagePtr stage;
  void (*finish)() = nullptr;

  Scene() {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "app/assets/ui/icon");
    fs::create_directories(folder / "storage");
    platform::Files::setFolder(platform::Files::Folder::Application, folder / "app");
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    // Pictures with detail everywhere, so none is cheap to draw or to filter.
    for (int i = 1; i <= kCards; ++i) {
      platform::BitmapData picture(DateItem::SIDE, DateItem::SIDE, true, 0);
      for (int y = 0; y < DateItem::SIDE; ++y)
        for (int x = 0; x < DateItem::SIDE; ++x)
          picture.setPixel32(x, y,
                             0xFF000000u | (std::uint32_t(x * 255 / DateItem::SIDE) << 16) |
                                 (std::uint32_t((y * 7 + i * 40) & 0xFF) << 8) |
                                 std::uint32_t((x ^ y) & 0xFF));
      platform::Application::writePng(
          picture, (folder / "app/assets/ui/icon" / ("b" + std::to_string(i) + ".png")).string());
    }
    placeTable();
    platform::StageOptions o;
    o.width = kStageW;
    o.height = kStageH;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    finish = benchsupport::glFinishFunction();
  }
  ~Scene() {
    vorn::data::DataManager::dispose(true);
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

struct Cards {
  std::shared_ptr<platform::Sprite> window;
  std::shared_ptr<platform::Sprite> content;
  std::vector<std::shared_ptr<DateItem>> cards;
};

// The cards laid out as the chooser lays them out, in the window as the slider clips them; their
// pictures shown. Empty when a picture never came.
Cards cards(bool filtered) {
  Scene& s = scene();
  Cards out;
  out.window = std::make_shared<platform::Sprite>();
  out.window->setX(25);
  out.window->setY(98);
  out.window->setScrollRect(platform::Rectangle(0, 0, kPage, 325));
  out.content = std::make_shared<platform::Sprite>();
  out.window->addChild(out.content);
  for (int i = 0; i < kCards; ++i) {
    auto place = std::make_shared<cc::vyx::velisse::data::DateData>();
    place->setId(i + 1);
    place->setActive(i % 3 != 2);
    auto card = std::make_shared<DateItem>(place);
    card->setX(6 + 164 * (i % 3) + kPage * (i / 6));
    card->setY(3 + 161 * ((i % 6) / 3));
    out.content->addChild(card);
    out.cards.push_back(card);
  }
  s.stage->addChild(out.window);
  out.cards.front()->setChecked(true);
  auto shown = [&out] {
    for (const auto& c : out.cards)
      if (!c->picture() || !c->picture()->bitmap()) return false;
    return true;
  };
  for (int i = 0; i < 5000 && !shown(); ++i) {
    platform::MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!shown()) return {};
  if (!filtered) {
    for (const auto& c : out.cards) {
      c->setFilters({});
      c->picture()->setFilters({});
    }
  }
  return out;
}

// Whether the first card's middle shows in the last frame drawn.
bool drawn(Scene& s) {
  auto frame = s.stage->captureFrame();
  return frame && (frame->getPixel32(25 + 6 + 79, 98 + 3 + 79) & 0xFFFFFF) != 0;
}

// One drag: the content one page to the left and back, a frame each step, each frame drawn.
void drag(benchmark::State& state, bool filtered) {
  Scene& s = scene();
  auto shown = cards(filtered);
  if (!shown.window) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  auto at = [&](double x) {
    shown.content->setX(x);
    s.stage->invalidate();
    s.stage->draw();
  };
  at(0);
  if (!drawn(s)) {
    state.SkipWithError("the cards drew nothing");
    return;
  }
  for (auto _ : state) {
    for (int f = 1; f <= kFrames; ++f) at(-double(kPage) * f / kFrames);
    for (int f = kFrames - 1; f >= 0; --f) at(-double(kPage) * f / kFrames);
    s.sync();
  }
  s.stage->removeChild(shown.window);
  shown.window->removeChildren();
  for (const auto& c : shown.cards) c->dispose();
  state.SetLabel(s.stage->rendererName());
}

void BM_FilteredCards(benchmark::State& state) {
  drag(state, true);
}
void BM_PlainCards(benchmark::State& state) {
  drag(state, false);
}
BENCHMARK(BM_FilteredCards)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainCards)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
