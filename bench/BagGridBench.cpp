// The bag's grid as its popups build it: 100 equipment entries in six star groups (a header,
// then item cells at 0.9, three to a row) in the inertial list, flung and gliding, stepped by
// the frame pump and drawn frame by frame; against the same pictures as plain bitmaps (every
// picture of the grid at its place and scale, its texts drawn once into pictures, icons uncut) in
// a layer whose y is set by hand, on the offscreen OpenGL renderer in the same run. The grid hides
// the rows far outside its window; the plain layer draws every picture. The first should cost at
// most 1.25 times the second.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/bag/PropGrid.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/StarBarItem.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/text/TextField.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/AppMode.h"
#include "vorn/system/System.h"
#include "vorn/utils/ThreadManager.h"

using namespace platform;
namespace item = cc::vyx::velisse::item;
namespace data = cc::vyx::velisse::data;

namespace {

constexpr int kEntries = 100;
constexpr int kStars = 6;
constexpr double kViewWidth = 525;
constexpr double kViewHeight = 435;

std::filesystem::path folder() {
  static auto dir = benchsupport::uniqueTempFolder();
  return dir;
}

void writePicture(const std::string& relative, int w, int h, std::uint32_t argb) {
  benchsupport::writePicture(folder() / "assets" / relative, w, h, argb);
}

void addTable(const std::string& name, const std::string& text) {
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  vorn::data::DataManager::add(name, config);
}

// One kind of piece per star and slot: "e<star><slot>", each with an icon of its own.
void content() {
  std::string rows = "c\nID\tname\ttype\tstar\tmagic_price\texp_rate\ticon_id\n";
  for (int star = 0; star < kStars; ++star)
    for (int slot = 0; slot <= 4; ++slot) {
      std::string id = std::to_string(100 + star * 10 + slot);
      rows += id + "\tPiece\t" + std::to_string(slot) + "\t" + std::to_string(star) + "\t50\t1\te" +
              id + "\n";
      writePicture("ui/icon/e" + id + ".png", 120, 100, 0xFF336699 + 0x1000 * star);
    }
  addTable("sys_equip", rows);
  for (const char* frame :
       {"item_box_11", "item_box_14", "item_box_15", "item_box_16", "item_box_17"})
    writePicture(std::string("ui/item/") + frame + ".png", 188, 145, 0xFF557799);
  writePicture("ui/item/select_2.png", 181, 120, 0xFFFFFF00);
  writePicture("ui/item/star_1.png", 34, 34, 0xFFFFD500);
  writePicture("ui/item/onlock.png", 40, 40, 0xFF999999);
  writePicture("ui/item/num0.png", 176, 20, 0xFFFFFFFF);
  writePicture("ui/item/item_bar_1.png", 525, 53, 0xFF8A5A2B);
}

std::vector<data::PropDataPtr> entries() {
  std::vector<data::PropDataPtr> out;
  for (int i = 0; i < kEntries; ++i) {
    int star = i % kStars;
    int slot = i % 5;
    int id = 100 + star * 10 + slot;
    auto j = data::Json{{"index", std::to_string(i + 1)},
                        {"team", 1},
                        {"equip_id", id},
                        {"count", 1},
                        {"level", 1 + i % 9},
                        {"state", i % 17 == 0 ? 1 : 0},
                        {"locked", i % 7 == 0 ? 1 : 0}};
    auto p = data::PropData::getPropData(j);
    p->parse(j);
    out.push_back(p);
  }
  return out;
}

std::vector<data::PropDataPtr> ofStar(const std::vector<data::PropDataPtr>& all, int star) {
  std::vector<data::PropDataPtr> out;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->star() == star) out.push_back(*it);
  return out;
}

struct Scene {
  ManualClock clock{1000};
  StagePtr stage;
  std::shared_ptr<benchsupport::Root> root;
  std::shared_ptr<item::SlipItem> list;
  item::PropGrid grid;
  std::vector<data::PropDataPtr> all;
  std::shared_ptr<Sprite> plain = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> plainContent = std::make_shared<Sprite>();
  void (*finish)() = nullptr;

  Scene() {
    Files::setFolder(Files::Folder::Application, folder());
    content();
    StageOptions o;
    o.width = 640;
    o.height = 960;
    stage = Stage::create(o);
    // The list hears presses on the application's stage.
    root = std::make_shared<benchsupport::Root>(vorn::display::AppMode::FULL_SCREEN |
                                                vorn::display::AppMode::SCREEN_INTERACTIVE |
                                                vorn::display::AppMode::MODE_NOSCALE);
    stage->addChild(root);
    finish = benchsupport::glFinishFunction();
    all = entries();

    list = std::make_shared<item::SlipItem>(item::SlipItem::DIRECTION_VERTICAL,
                                            Rectangle(0, 0, kViewWidth, kViewHeight));
    list->setAutoBarEnable(false);
    list->setX(57);
    list->setY(200);
    stage->addChild(list);
    grid = item::PropGrid(list);
    grid.build(
        5, 0, [this](int star) { return ofStar(all, star); },
        [](int star) {
          auto header = std::make_shared<item::StarBarItem>(false);
          header->setStar(star);
          return header;
        },
        [](const data::PropDataPtr& entry) {
          auto cell = std::make_shared<item::PropItem>();
          cell->setIsLock(true);
          cell->setProp(entry);
          return item::PropItemPtr(cell);
        });
    // Pictures are read and decoded, text pictures and textures made, before anything is timed.
    for (int i = 0; i < 400; ++i) frame();
    buildPlain();
  }
  ~Scene() {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
  }

  // The same pictures, each a plain bitmap where the grid shows it: every picture of the
  // headers and cells with its place and scale, every text drawn once into a picture of its own.
  void buildPlain() {
    plain->setX(57);
    plain->setY(200);
    plain->setScrollRect(Rectangle(0, 0, kViewWidth, kViewHeight));
    plain->addChild(plainContent);
    const Matrix toContent = list->contentLayer()->concatenatedMatrix().inverted();
    std::function<void(DisplayObject&)> copy = [&](DisplayObject& o) {
      if (!o.visible()) return;
      const Matrix place = toContent * o.concatenatedMatrix();
      if (auto* picture = dynamic_cast<Bitmap*>(&o)) {
        auto b = std::make_shared<Bitmap>(picture->bitmapData());
        b->setTransformMatrix(place);
        plainContent->addChild(b);
        return;
      }
      if (auto* text = dynamic_cast<TextField*>(&o)) {
        int w = static_cast<int>(std::ceil(text->width()));
        int h = static_cast<int>(std::ceil(text->height()));
        if (w <= 0 || h <= 0) return;
        auto pixels = std::make_shared<BitmapData>(w, h, true, 0);
        pixels->draw(*text);
        auto b = std::make_shared<Bitmap>(pixels);
        b->setTransformMatrix(place);
        plainContent->addChild(b);
        return;
      }
      if (auto* box = dynamic_cast<DisplayObjectContainer*>(&o))
        for (int i = 0; i < box->numChildren(); ++i)
          if (auto child = box->getChildAt(i)) copy(*child);
    };
    // Every row, those the grid hides outside its window too: the plain layer draws them all.
    for (const auto& header : grid.headers()) {
      header->setVisible(true);
      copy(*header);
    }
    for (const auto& cell : grid.cells()) {
      cell->setVisible(true);
      copy(*cell);
    }
  }

  void frame() {
    clock.advance(16);
    stage->invalidate();
    MainLoop::instance().runFrame();
    if (finish) finish();
  }
  bool gliding() const { return vorn::utils::ThreadManager::contains(list); }
  // A quick flick toward the far end.
  void fling() {
    double dir = list->contentLayer()->y() < -grid.height() / 2 ? 1 : -1;
    stage->injectMouseDown(300, 400);
    stage->injectMouseMove(300, 400 + dir * 6);
    for (int i = 1; i <= 3; ++i) {
      clock.advance(10);
      stage->injectMouseMove(300, 400 + dir * (6 + 60 * i));
    }
    stage->injectMouseUp(300, 400 + dir * 186);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_BagGridGliding(benchmark::State& state) {
  Scene& s = scene();
  s.list->setVisible(true);
  if (s.plain->parent()) s.stage->removeChild(s.plain);
  for (auto _ : state) {
    if (!s.gliding()) {
      state.PauseTiming();
      s.fling();
      state.ResumeTiming();
    }
    s.frame();
  }
  state.counters["cells"] = static_cast<double>(s.grid.cells().size());
  state.SetLabel(s.stage->rendererName());
}
BENCHMARK(BM_BagGridGliding)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PlainBitmapsMovedByY(benchmark::State& state) {
  Scene& s = scene();
  vorn::utils::ThreadManager::remove(s.list);
  s.list->setVisible(false);
  s.stage->addChild(s.plain);
  double y = 0;
  double step = -12;
  double least = kViewHeight - s.grid.height();
  for (auto _ : state) {
    y += step;
    if (y < least || y > 0) {
      step = -step;
      y += 2 * step;
    }
    s.plainContent->setY(y);
    s.frame();
  }
  state.SetLabel(s.stage->rendererName());
}
BENCHMARK(BM_PlainBitmapsMovedByY)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
