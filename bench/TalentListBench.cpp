// A talent leaderboard page of 100 lines (each a bar and three outlined texts) in the talent
// board's list (which scrolls vertically, turns pages sideways and draws only the lines in its
// window), dragged up and down frame by frame (a move, a
// frame, a draw), against the same 300 texts as plain cached platform text fields in a clipped
// column moved by hand by the same steps, on the offscreen OpenGL renderer in the same run. The
// first should cost at most 1.25 times the second.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/ranks/TopsItem.h"
#include "cc/vyx/velisse/item/ranks/TopsListItem.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/text/TextField.h"
#include "support/BenchSupport.h"
#include "vorn/display/AppMode.h"

using cc::vyx::velisse::item::SlipItem;
using cc::vyx::velisse::item::Text;
using cc::vyx::velisse::item::TopsItem;
using cc::vyx::velisse::item::TopsListItem;
namespace fs = std::filesystem;

namespace {

constexpr int kLines = 100;
constexpr double kViewWidth = 474;
constexpr double kViewHeight = 341;
constexpr double kListX = 83;
constexpr double kListY = 200;
constexpr double kStep = 6;
// How far the finger goes before the drag turns back (within the stage).
constexpr double kReach = 480;

nlohmann::json lineOf(int i) {
  return {{"rank", i + 1},
          {"gf_name", "星光少女" + std::to_string(i + 1)},
          {"value", 98765 - 37 * i},
          {"player_id", i + 1}};
}

struct Scene {
  fs::path folder;
  platform::StagePtr stage;
  std::shared_ptr<benchsupport::Root> root;
  void (*finish)() = nullptr;

  Scene() {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "storage");
    benchsupport::writePicture(folder / "app/assets" / TopsItem::BAR, TopsItem::WIDTH,
                               TopsItem::HEIGHT, 0xFF2A2438);
    platform::Files::setFolder(platform::Files::Folder::Application, folder / "app");
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    platform::StageOptions o;
    o.width = 640;
    o.height = 960;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    finish = benchsupport::glFinishFunction();
    // The list hears presses on the application's stage.
    root = std::make_shared<benchsupport::Root>(vorn::display::AppMode::FULL_SCREEN |
                                                vorn::display::AppMode::SCREEN_INTERACTIVE |
                                                vorn::display::AppMode::MODE_NOSCALE);
    stage->addChild(root);
  }
  ~Scene() {
    root.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void draw() {
    stage->invalidate();
    stage->draw();
    if (finish) finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

std::shared_ptr<TopsListItem> kitPage(Scene& s) {
  auto list = std::make_shared<TopsListItem>(SlipItem::DIRECTION_VERTICAL,
                                             platform::Rectangle(0, 0, kViewWidth, kViewHeight));
  list->setX(kListX);
  list->setY(kListY);
  list->setCount(15);
  s.root->addChild(list);
  for (int i = 0; i < kLines; ++i) {
    auto line = std::make_shared<TopsItem>(lineOf(i));
    line->setColorType(1);
    line->setX((kViewWidth - TopsItem::WIDTH) / 2);
    line->setY(57.0 * i);
    list->addChild(line);
  }
  list->updateContent();
  list->cull();
  return list;
}

// The lines' texts as plain cached text fields in a clipped column, placed as the lines place
// them.
std::shared_ptr<platform::Sprite> plainPage(std::shared_ptr<platform::Sprite>& column) {
  auto window = std::make_shared<platform::Sprite>();
  window->setX(kListX);
  window->setY(kListY);
  window->setScrollRect(platform::Rectangle(0, 0, kViewWidth, kViewHeight));
  column = std::make_shared<platform::Sprite>();
  for (int i = 0; i < kLines; ++i) {
    auto line = lineOf(i);
    const std::string texts[] = {TopsItem::placeText(line), TopsItem::nameText(line),
                                 TopsItem::valueText(line)};
    for (std::size_t c = 0; c < 3; ++c) {
      auto t = std::make_shared<platform::TextField>();
      t->setSelectable(false);
      t->setAutoSize(platform::TextField::AUTO_SIZE_LEFT);
      t->setDefaultTextFormat(platform::TextFormat(Text::DEFAULT_FONT, 24, TopsItem::MINT));
      t->setCacheAsBitmap(true);
      t->setText(texts[c]);
      t->setX(17 + TopsItem::COLUMNS[c] - t->width() / 2);
      t->setY(57.0 * i + 12);
      column->addChild(t);
    }
  }
  window->addChild(column);
  return window;
}

// The finger's next y: up and back down over kReach from where the drag began.
double nextY(double y, double start, double& direction) {
  if (y - start <= -kReach || y >= start) direction = -direction;
  return y + direction * kStep;
}

void BM_TalentLinesDragFrame(benchmark::State& state) {
  Scene& s = scene();
  auto list = kitPage(s);
  s.draw();
  const double x = kListX + kViewWidth / 2, start = kListY + kViewHeight - 20;
  // Past the drag threshold first, so that every measured frame moves the lines.
  s.stage->injectMouseDown(x, start);
  s.stage->injectMouseMove(x, start - 20);
  double y = start - 20, direction = 1;
  for (auto _ : state) {
    y = nextY(y, start, direction);
    s.stage->injectMouseMove(x, y);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.stage->injectMouseUp(x, y);
  list->remove();
  state.SetLabel(s.stage->rendererName());
}

void BM_PlainTextsMovedFrame(benchmark::State& state) {
  Scene& s = scene();
  std::shared_ptr<platform::Sprite> column;
  auto window = plainPage(column);
  s.stage->addChild(window);
  s.draw();
  double y = -20, direction = 1;
  for (auto _ : state) {
    y = nextY(y, 0, direction);
    column->setY(y);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.stage->removeChild(window);
  state.SetLabel(s.stage->rendererName());
}

BENCHMARK(BM_TalentLinesDragFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainTextsMovedFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
