// The daily rewards' popup on a 600 x 960 offscreen OpenGL stage, with the shipped pictures and
// tables: its four pages (the pass's and fifteen gift rows, two in three greyed with their chips)
// turned by a finger dragging the slider across all four pages and back, a move, a frame and a
// draw each step. Against the same popup as plain pictures: its background and each page's rows
// drawn once into bitmaps, the rows in a clipped layer moved by the same steps. A greyed row is
// filtered once and its filtered picture reused while only the slider moves, so the two stay
// close. Run from the checkout (it reads assets/).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/MainScreen.h"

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

// The popup as plain pictures: its background without the pages, and the pages' content as one
// bitmap per page, in a clipped layer where the slider stands.
struct Plain {
  std::shared_ptr<platform::Sprite> root, row;
};

Plain plainPopup(const std::shared_ptr<AlertAwordsItem>& popup) {
  Plain p;
  p.root = std::make_shared<platform::Sprite>();
  const auto& slider = popup->slider();
  slider->setVisible(false);
  auto back = std::make_shared<platform::BitmapData>(AlertAwordsItem::WIDTH,
                                                     AlertAwordsItem::HEIGHT, true, 0);
  back->draw(*popup);
  slider->setVisible(true);
  p.root->addChild(std::make_shared<platform::Bitmap>(back));
  auto window = std::make_shared<platform::Sprite>();
  window->setX(AlertAwordsItem::SLIDER_X);
  window->setY(AlertAwordsItem::SLIDER_Y);
  window->setScrollRect(
      platform::Rectangle(0, 0, AlertAwordsItem::PAGE_WIDTH, AlertAwordsItem::VIEW_HEIGHT));
  p.row = std::make_shared<platform::Sprite>();
  auto content = slider->numChildren() > 0 ? slider->getChildAt(0) : nullptr;
  for (int page = 0; content && page < AlertAwordsItem::PAGES; ++page) {
    auto picture = std::make_shared<platform::BitmapData>(AlertAwordsItem::PAGE_WIDTH,
                                                          AlertAwordsItem::VIEW_HEIGHT, true, 0);
    picture->draw(*content,
                  platform::Matrix::translation(-double(AlertAwordsItem::PAGE_WIDTH) * page, 0));
    auto b = std::make_shared<platform::Bitmap>(picture);
    b->setX(double(AlertAwordsItem::PAGE_WIDTH) * page);
    p.row->addChild(b);
  }
  window->addChild(p.row);
  p.root->addChild(window);
  p.root->setX(kPopupX);
  p.root->setY(kPopupY);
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

void BM_PlainTurnFrame(benchmark::State& state) {
  Scene& s = scene();
  auto popup = kitPopup(s);
  if (!popup) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  auto plain = plainPopup(popup);
  popup->remove();
  s.screen.stage->addChild(plain.root);
  s.draw();
  double x = -20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, 0, direction);
    plain.row->setX(x);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.screen.stage->removeChild(plain.root);
  state.SetLabel(s.screen.stage->rendererName());
}

BENCHMARK(BM_KitTurnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainTurnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
