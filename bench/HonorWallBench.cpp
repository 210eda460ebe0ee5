// The achievements wall turning between two full pages of six tiles (every icon greyed, the
// first tile glowing), dragged sideways across its slider frame by frame (a move, a frame, a
// draw), against the same twelve tiles as plain pictures, greyed and glowed beforehand, in a
// clipped row moved by hand by the same steps, on the offscreen OpenGL renderer in the same run.
// The first should cost at most 1.25 times the second, and only if each filtered picture is
// filtered once while just the slider moves: the counter "filter passes" must stay at the number
// of filtered objects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/data/HonorData.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/HonorItem.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/Sprite.h"
#include "platform/io/Files.h"
#include "support/MainScreen.h"
#include "support/OffscreenFrames.h"
#include "vorn/display/AppMode.h"

using cc::vyx::velisse::item::AlertHonorItem;
using cc::vyx::velisse::item::HonorItem;
using cc::vyx::velisse::item::SlideItem;
namespace fs = std::filesystem;

namespace {

constexpr int kTiles = 12;
constexpr double kSliderX = (AlertHonorItem::WIDTH - AlertHonorItem::PAGE) / 2.0 + 45;
constexpr double kSliderY = 160;
constexpr double kStep = 8;
// How far the finger goes before the drag turns back: over the page boundary and back.
constexpr double kReach = 400;

std::atomic<long> filterPasses{0};

// A filter that counts its passes and leaves the work to the one it wraps.
class Counted : public platform::BitmapFilter {
 public:
  explicit Counted(std::shared_ptr<platform::BitmapFilter> inner) : inner_(std::move(inner)) {}
  std::shared_ptr<platform::BitmapFilter> clone() const override {
    return std::make_shared<Counted>(inner_->clone());
  }
  bool equals(const platform::BitmapFilter& other) const override {
    const auto* o = dynamic_cast<const Counted*>(&other);
    return o && inner_->equals(*o->inner_);
  }
  platform::FilterPadding padding() const override { return inner_->padding(); }
  void apply(platform::BitmapData& picture) const override {
    ++filterPasses;
    inner_->apply(picture);
  }

 private:
  std::shared_ptr<platform::BitmapFilter> inner_;
};

// Every filter of the tree counted; the number of filtered objects.
int countFilters(platform::DisplayObject& o) {
  int filtered = 0;
  auto filters = o.filters();
  if (!filters.empty()) {
    for (auto& f : filters) f = std::make_shared<Counted>(f);
    o.setFilters(filters);
    ++filtered;
  }
  if (auto* box = dynamic_cast<platform::DisplayObjectContainer*>(&o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i)) filtered += countFilters(*child);
  return filtered;
}

// The slider hears presses on the application's stage.
struct Scene : benchsupport::OffscreenStage {
  fs::path folder;

  Scene()
      : OffscreenStage(vorn::display::AppMode::FULL_SCREEN |
                       vorn::display::AppMode::SCREEN_INTERACTIVE |
                       vorn::display::AppMode::MODE_NOSCALE) {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "storage");
    // The shipped table and icons.
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    benchsupport::shippedTable("sys_achievement", "zh-CN/sys_achievement.txs");
  }
  ~Scene() {
    root.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // Frames until every tile's icon has decoded (on a worker); false if one never came.
  bool settle(const std::vector<std::shared_ptr<HonorItem>>& tiles) {
    auto loaded = [&] {
      for (const auto& tile : tiles)
        if (!tile->icon()->bitmap()) return false;
      return true;
    };
    for (int i = 0; i < 5000 && !loaded(); ++i) {
      platform::MainLoop::instance().runFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    draw();
    return loaded();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// Tile k of the two pages, as the wall places it; an achievement of the table, not finished.
std::shared_ptr<HonorItem> tileOf(int k) {
  auto honor = cc::vyx::velisse::data::HonorData::getHonorData(1);
  honor->setId(k % 9 + 1);
  auto tile = std::make_shared<HonorItem>(honor);
  int page = k / 6, slot = k % 6;
  tile->setX(page * AlertHonorItem::PAGE +
             (slot % AlertHonorItem::COLUMNS) * AlertHonorItem::TILE_STEP_X);
  tile->setY((slot / AlertHonorItem::COLUMNS) * AlertHonorItem::TILE_STEP_Y);
  return tile;
}

// The finger's next x: left over kReach from where the drag began and back.
double nextX(double x, double start, double& direction) {
  if (x - start <= -kReach || x >= start) direction = -direction;
  return x + direction * kStep;
}

void BM_WallTurnFrame(benchmark::State& state) {
  Scene& s = scene();
  auto slider = std::make_shared<SlideItem>(
      SlideItem::HORIZONTAL,
      platform::Rectangle(0, 0, AlertHonorItem::PAGE, AlertHonorItem::PAGE_HEIGHT),
      platform::Rectangle(0, 0, AlertHonorItem::PAGE, AlertHonorItem::PAGE_HEIGHT));
  slider->setX(kSliderX);
  slider->setY(kSliderY);
  s.root->addChild(slider);
  std::vector<std::shared_ptr<HonorItem>> tiles;
  for (int k = 0; k < kTiles; ++k) {
    tiles.push_back(tileOf(k));
    slider->addChild(tiles.back());
  }
  slider->setCount(2);
  tiles[0]->setChecked(true);
  if (!s.settle(tiles)) state.SkipWithError("the icons did not load");
  int filtered = 0;
  for (const auto& tile : tiles) filtered += countFilters(*tile);
  s.draw();
  filterPasses = 0;
  const double y = kSliderY + 100, start = kSliderX + AlertHonorItem::PAGE - 20;
  // Past the drag threshold first, so that every measured frame moves the tiles.
  s.stage->injectMouseDown(start, y);
  s.stage->injectMouseMove(start - 20, y);
  double x = start - 20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, start, direction);
    s.stage->injectMouseMove(x, y);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.stage->injectMouseUp(x, y);
  state.counters["filtered objects"] = filtered;
  state.counters["filter passes"] = static_cast<double>(filterPasses.load());
  slider->remove();
  state.SetLabel(s.stage->rendererName());
}

void BM_PlainTilesMovedFrame(benchmark::State& state) {
  Scene& s = scene();
  // Each tile drawn once, filters and all, into a picture of its own.
  auto window = std::make_shared<platform::Sprite>();
  window->setX(kSliderX);
  window->setY(kSliderY);
  window->setScrollRect(
      platform::Rectangle(0, 0, AlertHonorItem::PAGE, AlertHonorItem::PAGE_HEIGHT));
  auto row = std::make_shared<platform::Sprite>();
  window->addChild(row);
  auto holder = std::make_shared<platform::Sprite>();
  s.root->addChild(holder);
  std::vector<std::shared_ptr<HonorItem>> tiles;
  for (int k = 0; k < kTiles; ++k) {
    tiles.push_back(tileOf(k));
    holder->addChild(tiles.back());
  }
  tiles[0]->setChecked(true);
  if (!s.settle(tiles)) state.SkipWithError("the icons did not load");
  for (const auto& tile : tiles) {
    auto picture =
        std::make_shared<platform::BitmapData>(HonorItem::SIZE, HonorItem::SIZE, true, 0);
    picture->draw(*tile);
    auto plain = std::make_shared<platform::Bitmap>(picture);
    plain->setX(tile->x());
    plain->setY(tile->y());
    row->addChild(plain);
  }
  s.root->removeChild(holder);
  // What the plain pictures hold: the first tile's drawn pixels.
  int drawn = 0;
  const auto& first = std::static_pointer_cast<platform::Bitmap>(row->getChildAt(0))->bitmapData();
  for (int py = 0; py < HonorItem::SIZE; ++py)
    for (int px = 0; px < HonorItem::SIZE; ++px)
      if (first->getPixel32(px, py) >> 24) ++drawn;
  state.counters["first tile's pixels"] = drawn;
  s.stage->addChild(window);
  s.draw();
  double x = -20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, 0, direction);
    row->setX(x);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.stage->removeChild(window);
  state.SetLabel(s.stage->rendererName());
}

BENCHMARK(BM_WallTurnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainTilesMovedFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runBenchmarks(argc, argv);
}
