// A reward list as the presentations build it: 12 icon chips and 6 item cells made, put on a
// 600 x 960 offscreen OpenGL stage and drawn for the first frame (pictures read and decoded),
// then drawn again unchanged; against the same pictures and texts as plain platform objects
// (decoded from the same files, cut by the same windows) in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/app/Application.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/SdlRenderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"
#include "platform/text/TextField.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

using namespace platform;
namespace item = cc::vyx::velisse::item;
namespace data = cc::vyx::velisse::data;

namespace {

constexpr int kChips = 12;
constexpr int kCells = 6;
// Twelve chips index these six names by i % 6, so each picture is shown by two chips.
const char* const kChipIcons[] = {"c_1", "c_2", "c_3", "c_4", "c_5", "14"};

// The static keeps one folder for the whole process. The writers, the application folder setting
// and the clean-up must all get the same path.
std::filesystem::path folder() {
  static auto dir = benchsupport::uniqueTempFolder();
  return dir;
}

void writePicture(const std::string& relative, int w, int h, std::uint32_t argb) {
  benchsupport::writePicture(folder() / "assets" / relative, w, h, argb);
}

// Parses tab-separated text and registers it under the table's name. Row 0 of each text holds just
// "c" and the column names stand on row 1, which is why the start row is 1.
void addTable(const std::string& name, const std::string& text) {
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  vorn::data::DataManager::add(name, config);
}

// Writes the pictures and tables to work from, then creates the props and the stage. It is built
// once, on the first call of scene(), which each benchmark makes before its timed loop, so none of
// this set-up is measured.
struct Scene {
  StagePtr stage;
  void (*finish)() = nullptr;
  std::vector<data::PropDataPtr> props;

  Scene() {
    Files::setFolder(Files::Folder::Application, folder());
    for (const char* icon : kChipIcons)
      writePicture(std::string("ui/icon/") + icon + ".png", 60, 60, 0xFFFFAA00);
    // The names p0 to p5 are the icon_id values used in the tables below, one for each cell.
    // Changing either side alone breaks the link.
    for (int i = 0; i < kCells; ++i)
      writePicture("ui/icon/p" + std::to_string(i) + ".png", 120, 100, 0xFF3366CC);
    for (const char* frame : {"item_box_11", "item_box_14", "item_box_15", "item_box_16"})
      writePicture(std::string("ui/item/") + frame + ".png", 172, 145, 0xFF557799);
    writePicture("ui/item/select_2.png", 181, 120, 0xFFFFFF00);
    writePicture("ui/item/star_1.png", 34, 34, 0xFFFFD500);
    writePicture("ui/item/onlock.png", 40, 40, 0xFF999999);
    writePicture("ui/item/num0.png", 176, 20, 0xFFFFFFFF);
    addTable(
        "sys_equip",
        "c\nID\tname\ttype\tstar\tmagic_price\texp_rate\ticon_id\n"
        "101\tHat\t1\t2\t120\t0.5\tp0\n102\tRing\t2\t3\t80\t1\tp1\n103\tBag\t3\t1\t10\t1\tp2\n");
    addTable("sys_goods", "c\nID\tname\tstar\ticon_id\n7\tCake\t1\tp3\n8\tTea\t2\tp4\n");
    addTable("sys_material", "c\nID\tname\tstar\ticon_id\n9\tSilk\t3\tp5\n");
    addTable("sys_equip_exp", "c\nid\ttotal_exp\n5\t300\n");
    // One prop for each of the kCells cells. The ids must exist in the tables above: 101 to 103 in
    // sys_equip, 7 and 8 in sys_goods, 9 in sys_material. The tables are therefore registered
    // before this loop.
    for (const char* json : {R"({"team":1,"id":101,"equip_id":101,"level":5,"count":1})",
                             R"({"team":1,"id":102,"equip_id":102,"level":2,"count":1,"state":1})",
                             R"({"team":1,"id":103,"equip_id":103,"level":9,"count":1})",
                             R"({"team":2,"id":7,"count":3})", R"({"team":2,"id":8,"count":12})",
                             R"({"team":3,"id":9,"count":40})"}) {
      auto j = data::Json::parse(json);
      // The JSON is used twice: first to obtain the prop object, then to fill it.
      auto p = data::PropData::getPropData(j);
      p->parse(j);
      props.push_back(p);
    }
    StageOptions o;
    o.width = 600;
    o.height = 960;
    o.attachToLoop = false;
    stage = Stage::create(o);
    finish = benchsupport::glFinishFunction();
  }
  ~Scene() {
    // With an error_code, remove_all reports a failure instead of throwing, so a folder that can't
    // be deleted does not end the process from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
  }
  // The stage is invalidated even when nothing changed, because the redraw benchmarks measure full
  // frames of an unchanged list. The finish call, when there is one, brings the GPU's work into
  // the time.
  void drawFrame() {
    stage->invalidate();
    stage->draw();
    if (finish) finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// Gives "+100" for chip 0 and "+1200" for chip 11. Both lists use it, so their texts are the same.
std::string chipText(int i) {
  return "+" + std::to_string(100 * (i + 1));
}

// The kit's list: chips and cells, on the stage once every picture is on show.
struct KitList {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::vector<item::IconItemPtr> chips;
  std::vector<item::PropItemPtr> cells;

  // Returns once ready() holds, running the main loop until then. In the first-frame benchmark
  // this waiting is part of the measured time.
  explicit KitList(Scene& s) {
    for (int i = 0; i < kChips; ++i) {
      auto chip = std::make_shared<item::IconItem>();
      chip->setIcon(std::string("ui/icon/") + kChipIcons[i % 6] + ".png");
      chip->setValue(chipText(i));
      // Four chips to a row: chip 5 is in column 1 of row 1, at (160, 90). PlainList repeats these
      // positions.
      chip->setX(20 + (i % 4) * 140);
      chip->setY(20 + (i / 4) * 70);
      root->addChild(chip);
      chips.push_back(chip);
    }
    for (int i = 0; i < kCells; ++i) {
      auto cell = std::make_shared<item::PropItem>();
      cell->setProp(s.props[i]);
      cell->setScaleX(0.9);
      cell->setScaleY(0.9);
      // Three cells to a row: cell 4 is in column 1 of row 1, at (200, 400).
      cell->setX(20 + (i % 3) * 180);
      cell->setY(260 + (i / 3) * 140);
      root->addChild(cell);
      cells.push_back(cell);
    }
    s.stage->addChild(root);
    while (!ready()) MainLoop::instance().runFrame();
  }
  // Tells whether all pictures of the list are in place. It is asked again before each pass of the
  // main loop, so it just looks and changes nothing.
  bool ready() const {
    for (const auto& c : chips)
      if (!c->picture()->bitmap()) return false;
    for (const auto& c : cells) {
      if (!c->icon()->visible() || !c->frame()->bitmap()) return false;
      // The cast is unchecked and relies on the star container holding Image children alone. A
      // cell without stars passes straight through.
      for (int k = 0; k < c->stars()->numChildren(); ++k)
        if (!std::static_pointer_cast<item::Image>(c->stars()->getChildAt(k))->bitmap())
          return false;
      // A hidden count is skipped, since waiting for digits that are not shown could hold up the
      // list for nothing.
      if (c->count()->visible() && !c->count()->number()->cut()) return false;
    }
    return true;
  }
  // Takes the list off the shared stage, so that later benchmarks don't draw it too, and then
  // disposes of the asset data, so that the next KitList has to load its pictures again.
  void end(Scene& s) {
    s.stage->removeChild(root);
    for (auto& c : chips) c->remove();
    for (auto& c : cells) c->remove();
    cc::vyx::velisse::utils::Assets::disposeAssetData();
  }
};

// The outline is a glow whose blur comes from the kit's own outlineBlur for the same size, and the
// font is the kit's default, so both lists draw comparable text.
std::shared_ptr<TextField> plainText(const std::string& text, double size, std::uint32_t rgb,
                                     std::uint32_t outline) {
  auto field = std::make_shared<TextField>();
  TextFormat format;
  format.font = item::Text::DEFAULT_FONT;
  format.size = size;
  format.color = rgb;
  field->setDefaultTextFormat(format);
  field->setAutoSize(TextField::AUTO_SIZE_LEFT);
  field->setText(text);
  field->setFilters({std::make_shared<GlowFilter>(outline, 1, item::Text::outlineBlur(size),
                                                  item::Text::outlineBlur(size), 16)});
  return field;
}

// The same pictures and texts as plain platform objects.
struct PlainList {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();

  // Unlike KitList this needs no main loop: decodeAsset returns each picture directly, so the list
  // is complete when the constructor ends.
  explicit PlainList(Scene& s) {
    for (int i = 0; i < kChips; ++i) {
      auto chip = std::make_shared<Sprite>();
      auto icon = std::make_shared<Bitmap>(
          benchsupport::decodeAsset(std::string("ui/icon/") + kChipIcons[i % 6] + ".png"));
      // The 60 x 60 picture is shown at 50 x 50. The 50.0 keeps this a floating-point division; 50
      // / 60 in integers would give 0.
      icon->setScaleX(50.0 / 60);
      icon->setScaleY(50.0 / 60);
      chip->addChild(icon);
      auto text = plainText(chipText(i), 36, 0x04ABFF, 0x0370A6);
      text->setX(60);
      text->setY(8);
      text->setCacheAsBitmap(true);
      chip->addChild(text);
      chip->setX(20 + (i % 4) * 140);
      chip->setY(20 + (i / 4) * 70);
      root->addChild(chip);
    }
    for (int i = 0; i < kCells; ++i) {
      const auto& prop = *s.props[i];
      auto cell = std::make_shared<Sprite>();
      auto frame =
          std::make_shared<Bitmap>(benchsupport::decodeAsset(item::PictureUtil::propFrame(prop)));
      frame->setX(8);
      cell->addChild(frame);
      auto window = item::PictureUtil::window(18, 10, 144, 105, 30);
      cell->addChild(window);
      auto icon =
          std::make_shared<Bitmap>(benchsupport::decodeAsset(item::PictureUtil::propIcon(prop)));
      icon->setX(30);
      icon->setY(12);
      // The window is a child of the same cell as the icon it masks, so both follow the cell's
      // position and its 0.9 scale.
      icon->setMask(window);
      cell->addChild(icon);
      // Decoded once for the cell, then shared by its star bitmaps.
      auto star = benchsupport::decodeAsset("ui/item/star_1.png");
      for (int k = 0; k < prop.star(); ++k) {
        auto b = std::make_shared<Bitmap>(star);
        // Stars are 36 apart before scaling, so 30.6 at 0.85: three stars stand at x 10, 40.6 and
        // 71.2.
        b->setX(10 + 0.85 * (36 * k));
        b->setY(103);
        b->setScaleX(0.85);
        b->setScaleY(0.85);
        cell->addChild(b);
      }
      // A solid white 32 x 20 block fills the place of the count's digits, so no digit picture is
      // read here.
      auto digits =
          std::make_shared<Bitmap>(std::make_shared<BitmapData>(32, 20, true, 0xFFFFFFFF));
      digits->setX(120);
      digits->setY(101);
      cell->addChild(digits);
      // Cells 0 to 2 hold the equipment props. These get a level block, turned by -45 degrees, and
      // an outlined text on top of what the other cells have.
      if (prop.type() == data::PropData::EQUIP) {
        auto level =
            std::make_shared<Bitmap>(std::make_shared<BitmapData>(32, 20, true, 0xFFFFFFFF));
        level->setX(15);
        level->setY(40);
        level->setRotation(-45);
        cell->addChild(level);
        auto feed = plainText("Exp:120", 24, 0xFAD770, 0xA0701E);
        feed->setX(60);
        feed->setY(70);
        cell->addChild(feed);
      }
      cell->setScaleX(0.9);
      cell->setScaleY(0.9);
      cell->setX(20 + (i % 3) * 180);
      cell->setY(260 + (i / 3) * 140);
      root->addChild(cell);
    }
    s.stage->addChild(root);
  }
  void end(Scene& s) { s.stage->removeChild(root); }
};

void BM_KitFirstFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // Held by a unique_ptr so that its destruction can be placed inside the paused part below.
    auto list = std::make_unique<KitList>(s);
    s.drawFrame();
    // Taking the list down is not part of the first frame.
    state.PauseTiming();
    list->end(s);
    // Reset before the timer resumes, or freeing the objects would count toward the next frame.
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KitFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainFirstFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    auto list = std::make_unique<PlainList>(s);
    s.drawFrame();
    // Taking the list down is not part of the first frame.
    state.PauseTiming();
    list->end(s);
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KitRedraw(benchmark::State& state) {
  Scene& s = scene();
  // Building the list and drawing it once happen before the loop starts the timer, so the loading
  // and the first drawing stay out of the redraw figures.
  KitList list(s);
  s.drawFrame();
  for (auto _ : state) s.drawFrame();
  // The scene outlives this benchmark, and a list left on its stage would be drawn in the next
  // one's frames.
  list.end(s);
}
BENCHMARK(BM_KitRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainRedraw(benchmark::State& state) {
  Scene& s = scene();
  PlainList list(s);
  s.drawFrame();
  for (auto _ : state) s.drawFrame();
  list.end(s);
}
BENCHMARK(BM_PlainRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a driver already set in the environment. This must run before the
  // first benchmark builds the scene, which is when the stage is created.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
