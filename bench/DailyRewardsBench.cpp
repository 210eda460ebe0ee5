// The daily rewards' popup on a 600 x 960 offscreen OpenGL stage, with the shipped pictures and
// tables: its four pages (the pass's and fifteen gift rows, two in three greyed with their chips)
// turned by a finger dragging the slider across all four pages and back, a move, a frame and a
// draw each step. Against the same popup as plain pictures, object for object (each picture,
// text and greyed gift drawn once into a bitmap at its place), under the same finger, its pages'
// layer moved by hand by the same steps. A third run moves the kit's pages' layer by hand, with
// no finger: the drawing alone. A greyed row is
// filtered once and its filtered picture reused while only the slider moves, so the two stay
// close. Run from the checkout (it reads assets/).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "platform/core/JsonObject.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/MainScreen.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Command;
using cc::vyx::velisse::item::AlertAwordsItem;

namespace {

constexpr double kPopupX = 25;
constexpr double kPopupY = 150;
// A drag frame's move, and how far the finger goes before it turns back: three pages.
constexpr double kStep = 25;
constexpr double kReach = 3 * AlertAwordsItem::PAGE_WIDTH;

bool picturesIn(const platform::DisplayObject& o) {
  using namespace cc::vyx::velisse::item;
  if (const auto* picture = dynamic_cast<const Image*>(&o))
    if (!std::holds_alternative<std::monostate>(picture->source()) && picture->width() <= 0)
      return false;
  if (const auto* frame = dynamic_cast<const Scale9Grid*>(&o))
    if (frame->numChildren() == 0) return false;
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i); child && !picturesIn(*child)) return false;
  return true;
}

struct Scene {
  benchsupport::MainScreenStage screen;
  Scene() {
    vorn::system::System::setLanguage("zh-CN");
    for (const char* name :
         {"ui", "sys_daily_gift", "sys_vip", "sys_goods", "sys_material", "sys_equip"})
      benchsupport::shippedTable(name, std::string("zh-CN/") + name + ".txs");
  }
  void draw() {
    screen.stage->invalidate();
    screen.stage->draw();
    if (screen.finish) screen.finish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// Fifteen gifts, two in three not claimable yet (greyed), the others claimable or claimed.
platform::Value listReply() {
  nlohmann::json list = nlohmann::json::array();
  for (int id = 1; id <= 15; ++id)
    list.push_back({{"id", id}, {"state", id % 3 == 0 ? id % 2 * 2 : 1}});
  return platform::Value(std::make_shared<platform::JsonObject>(
      nlohmann::json{{"list", list}, {"win_count", 3}, {"cost_gold", 120}}));
}

std::shared_ptr<AlertAwordsItem> kitPopup(Scene& s) {
  auto popup = std::make_shared<AlertAwordsItem>();
  popup->setX(kPopupX);
  popup->setY(kPopupY);
  s.screen.root->addChild(popup);
  popup->readDatas(Command::DAILY_REWARD_LIST_KEY, listReply());
  for (int i = 0; i < 5000 && !picturesIn(*popup); ++i) {
    platform::MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return picturesIn(*popup) ? popup : nullptr;
}

// One display object as plain pictures: a container as a sprite at its place holding its
// children's copies; anything else, and anything filtered (the greyed gifts, the outlined
// texts), as the one bitmap it draws, its filters applied once, at its place.
std::shared_ptr<platform::DisplayObject> mirror(platform::DisplayObject& o) {
  if (!o.visible()) return nullptr;
  auto* box = dynamic_cast<platform::DisplayObjectContainer*>(&o);
  std::shared_ptr<platform::Sprite> out = std::make_shared<platform::Sprite>();
  out->setX(o.x());
  out->setY(o.y());
  out->setScaleX(o.scaleX());
  out->setScaleY(o.scaleY());
  out->setAlpha(o.alpha());
  if (o.scrollRect()) out->setScrollRect(*o.scrollRect());
  if (box && box->numChildren() > 0 && o.filters().empty()) {
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i))
        if (auto copy = mirror(*child)) out->addChild(copy);
    return out;
  }
  platform::Rectangle b = o.getBounds(&o);
  if (b.isEmpty()) return nullptr;
  platform::FilterPadding pad;
  for (const auto& f : o.filters()) {
    auto p = f->padding();
    pad.left += std::max(p.left, 0);
    pad.top += std::max(p.top, 0);
    pad.right += std::max(p.right, 0);
    pad.bottom += std::max(p.bottom, 0);
  }
  int x0 = static_cast<int>(std::floor(b.x)) - pad.left;
  int y0 = static_cast<int>(std::floor(b.y)) - pad.top;
  int w = static_cast<int>(std::ceil(b.right())) + pad.right - x0;
  int h = static_cast<int>(std::ceil(b.bottom())) + pad.bottom - y0;
  auto picture = std::make_shared<platform::BitmapData>(w, h, true, 0);
  picture->draw(o, platform::Matrix::translation(-x0, -y0));
  for (const auto& f : o.filters()) f->apply(*picture);
  picture->markChanged();
  auto bitmap = std::make_shared<platform::Bitmap>(picture);
  bitmap->setX(x0);
  bitmap->setY(y0);
  out->addChild(bitmap);
  return out;
}

// The popup as plain pictures, object for object; the copy of the slider's content layer, which
// the finger moves.
struct Plain {
  std::shared_ptr<platform::DisplayObject> root;
  std::shared_ptr<platform::DisplayObject> row;
};

Plain plainPopup(const std::shared_ptr<AlertAwordsItem>& popup) {
  Plain p;
  const auto& slider = popup->slider();
  auto content = slider->numChildren() > 0 ? slider->getChildAt(0) : nullptr;
  p.root = mirror(*popup);
  // The same place in the copy: the slider's index among the popup's children, then its first.
  auto copy = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(p.root);
  int at = popup->getChildIndex(slider);
  auto sliderCopy =
      copy && at >= 0 && at < copy->numChildren()
          ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(copy->getChildAt(at))
          : nullptr;
  if (sliderCopy && content && sliderCopy->numChildren() > 0) p.row = sliderCopy->getChildAt(0);
  return p;
}

// The finger's next x: back and forth over kReach from where the drag began.
double nextX(double x, double start, double& direction) {
  if (x - start <= -kReach || x >= start) direction = -direction;
  return x + direction * kStep;
}

void BM_KitTurnFrame(benchmark::State& state) {
  Scene& s = scene();
  auto popup = kitPopup(s);
  if (!popup) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  s.draw();
  const double start = kPopupX + AlertAwordsItem::SLIDER_X + 480;
  const double y = kPopupY + AlertAwordsItem::SLIDER_Y + 150;
  // Past the drag threshold first, so that every measured frame moves the pages.
  s.screen.stage->injectMouseDown(start, y);
  s.screen.stage->injectMouseMove(start - 20, y);
  double x = start - 20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, start, direction);
    s.screen.stage->injectMouseMove(x, y);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.screen.stage->injectMouseUp(x, y);
  popup->remove();
  state.SetLabel(s.screen.stage->rendererName());
}

// The kit's popup with its pages' layer moved by hand by the same steps, no finger: what the
// drawing alone costs.
void BM_KitMovedFrame(benchmark::State& state) {
  Scene& s = scene();
  auto popup = kitPopup(s);
  if (!popup || popup->slider()->numChildren() == 0) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  s.draw();
  auto content = popup->slider()->getChildAt(0);
  double x = -20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, 0, direction);
    content->setX(x);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  popup->remove();
  state.SetLabel(s.screen.stage->rendererName());
}

void BM_PlainTurnFrame(benchmark::State& state) {
  Scene& s = scene();
  auto popup = kitPopup(s);
  if (!popup) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  auto plain = plainPopup(popup);
  popup->remove();
  if (!plain.root || !plain.row) {
    state.SkipWithError("the copy has no slider content");
    return;
  }
  s.screen.stage->addChild(plain.root);
  s.draw();
  // The same finger over the copy, which the stage hit-tests alike; the row follows it by hand.
  const double start = kPopupX + AlertAwordsItem::SLIDER_X + 480;
  const double y = kPopupY + AlertAwordsItem::SLIDER_Y + 150;
  s.screen.stage->injectMouseDown(start, y);
  s.screen.stage->injectMouseMove(start - 20, y);
  double x = start - 20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, start, direction);
    s.screen.stage->injectMouseMove(x, y);
    // The kit's pages follow the finger from where the drag passed its threshold.
    plain.row->setX(x - (start - 20));
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.screen.stage->injectMouseUp(x, y);
  s.screen.stage->removeChild(plain.root);
  state.SetLabel(s.screen.stage->rendererName());
}

BENCHMARK(BM_KitTurnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_KitMovedFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainTurnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
