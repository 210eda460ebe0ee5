// The help popup with 30 pages of 400 characters, on the offscreen OpenGL renderer: opened and
// drawn to its first frame, then dragged sideways frame by frame (a move, a frame, a draw); and
// the same texts as plain cached platform text fields in a clipped row with the same pictures,
// built and drawn, then moved by hand by the same steps. The pictures come decoded from the asset
// cache, as every picture of a path after its first asynchronous read does.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/app/Application.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Unicode.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/text/TextField.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertHelpItem;
using cc::vyx::velisse::item::Text;
namespace fs = std::filesystem;

namespace {

constexpr int kPages = 30;
constexpr int kChars = 400;
// A drag frame's move, and how far the row goes before the drag turns back.
constexpr double kStep = 6;
constexpr double kReach = 600;
const char* const kPicturePaths[] = {"ui/item/item_back.png", "ui/item/item_box_26.png",
                                     "ui/button/close_1.png"};

// 400 characters of help text: sentences of ideographs and punctuation, a line break now and
// then (the table writes it as "/").
std::string pageText(int page) {
  const std::u32string words = U"工作学习约会装备比赛排行好友礼物体力金币现金水晶经验等级。，";
  std::u32string text;
  for (int i = 0; static_cast<int>(text.size()) < kChars; ++i) {
    text += (i % 37 == 36) ? U'/' : words[static_cast<std::size_t>(i * 7 + page) % words.size()];
  }
  return platform::Unicode::encodeUtf8(text);
}

using benchsupport::Root;

struct Observer : vorn::utils::Observer {
  int told = 0;
  void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
    ++told;
  }
};

struct Scene {
  fs::path folder;
  platform::StagePtr stage;
  std::shared_ptr<Root> root;
  std::vector<std::shared_ptr<platform::BitmapData>> pictures;
  std::vector<std::string> texts;
  void (*finish)() = nullptr;

  Scene() {
    folder = benchsupport::uniqueTempFolder();
    fs::create_directories(folder / "app/assets/ui/item");
    fs::create_directories(folder / "app/assets/ui/button");
    fs::create_directories(folder / "storage");
    platform::Files::setFolder(platform::Files::Folder::Application, folder / "app");
    platform::Files::setFolder(platform::Files::Folder::Storage, folder / "storage");
    platform::StageOptions o;
    o.width = 640;
    o.height = 960;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    finish = benchsupport::glFinishFunction();
    // The sliders hear presses on the application's stage.
    root = std::make_shared<Root>(vorn::display::AppMode::FULL_SCREEN |
                                  vorn::display::AppMode::SCREEN_INTERACTIVE |
                                  vorn::display::AppMode::MODE_NOSCALE);
    stage->addChild(root);

    const int sizes[][2] = {{549, 667}, {502, 59}, {60, 60}};
    for (int i = 0; i < 3; ++i) {
      platform::BitmapData p(sizes[i][0], sizes[i][1], true, 0xFF334455u + 0x111111u * i);
      platform::Application::writePng(p, (folder / "app/assets" / kPicturePaths[i]).string());
    }
    auto observer = std::make_shared<Observer>();
    std::vector<cc::vyx::velisse::utils::AssetDataPtr> entries;
    for (const char* p : kPicturePaths) {
      entries.push_back(cc::vyx::velisse::utils::AssetFile(Common::getPath(p), true));
      entries.back()->add(observer);
    }
    while (observer->told < 3) platform::MainLoop::instance().runFrame();
    for (const auto& e : entries) {
      auto d = e->data();
      e->discall();
      pictures.push_back(std::get<cc::vyx::velisse::utils::AssetData::BitmapPtr>(d));
    }

    std::string table = "# help\nid\ttext\n";
    for (int i = 0; i < kPages; ++i) {
      texts.push_back(pageText(i));
      table += std::to_string(i + 1) + "\t" + texts.back() + "\n";
    }
    auto config = std::make_shared<vorn::data::Config>();
    config->setParseLayer("\t");
    config->setParseStartRow(1);
    config->parseDatas(table, true);
    vorn::data::DataManager::add("sys_help", config);
    for (auto& t : texts)
      for (auto& c : t)
        if (c == '/') c = '\n';
  }
  ~Scene() {
    root.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void sync() {
    if (finish) finish();
  }
  void draw() {
    stage->invalidate();
    stage->draw();
    sync();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// The same picture and texts without the kit: the frame, well and close pictures stretched into
// place, and a clipped row of cached text fields.
struct Plain {
  std::shared_ptr<platform::Sprite> root, window, row;
};

Plain plainHelp(const Scene& s) {
  Plain p;
  p.root = std::make_shared<platform::Sprite>();
  auto place = [&](const std::shared_ptr<platform::BitmapData>& picture, double x, double y,
                   double w, double h) {
    auto b = std::make_shared<platform::Bitmap>(picture);
    b->setX(x);
    b->setY(y);
    b->setScaleX(w / picture->width());
    b->setScaleY(h / picture->height());
    p.root->addChild(b);
  };
  place(s.pictures[0], 0, 32, 549, 618);
  place(s.pictures[1], 23, 100, 502, 488);
  p.window = std::make_shared<platform::Sprite>();
  p.window->setX(25);
  p.window->setY(101);
  p.window->setScrollRect(platform::Rectangle(0, 0, 500, 500));
  p.row = std::make_shared<platform::Sprite>();
  for (int i = 0; i < kPages; ++i) {
    auto t = std::make_shared<platform::TextField>();
    t->setSelectable(false);
    t->setMultiline(true);
    t->setWordWrap(true);
    t->setDefaultTextFormat(platform::TextFormat(Text::DEFAULT_FONT, 24, 0xFFEBC5u));
    t->setWidth(460);
    t->setHeight(480);
    t->setCacheAsBitmap(true);
    t->setText(s.texts[static_cast<std::size_t>(i)]);
    t->setX(20 + 500.0 * i);
    t->setY(10);
    p.row->addChild(t);
  }
  p.window->addChild(p.row);
  p.root->addChild(p.window);
  auto close = std::make_shared<platform::Sprite>();
  close->addChild(std::make_shared<platform::Bitmap>(s.pictures[2]));
  close->setX(458);
  p.root->addChild(close);
  p.root->setX(45);
  p.root->setY(155);
  return p;
}

std::shared_ptr<AlertHelpItem> kitHelp(Scene& s) {
  auto help = std::make_shared<AlertHelpItem>();
  help->setX(45);
  help->setY(155);
  s.root->addChild(help);
  return help;
}

void BM_KitOpen(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    auto help = kitHelp(s);
    s.draw();
    state.PauseTiming();
    help->remove();
    help->dispose();
    help.reset();
    state.ResumeTiming();
  }
}

void BM_PlainOpen(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    auto plain = plainHelp(s);
    s.stage->addChild(plain.root);
    s.draw();
    state.PauseTiming();
    s.stage->removeChild(plain.root);
    plain = {};
    state.ResumeTiming();
  }
}

// The finger's next x: back and forth over kReach from where the drag began.
double nextX(double x, double start, double& direction) {
  if (x - start <= -kReach || x >= start) direction = -direction;
  return x + direction * kStep;
}

void BM_KitDragFrame(benchmark::State& state) {
  Scene& s = scene();
  auto help = kitHelp(s);
  s.draw();
  const double start = 45 + 25 + 450, y = 155 + 101 + 250;
  // Past the drag threshold first, so that every measured frame moves the pages.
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
  help->remove();
  help->dispose();
  state.SetLabel(s.stage->rendererName());
}

void BM_PlainDragFrame(benchmark::State& state) {
  Scene& s = scene();
  auto plain = plainHelp(s);
  s.stage->addChild(plain.root);
  s.draw();
  const double start = 0;
  double x = -20, direction = 1;
  for (auto _ : state) {
    x = nextX(x, start, direction);
    plain.row->setX(x);
    platform::MainLoop::instance().runFrame();
    s.draw();
  }
  s.stage->removeChild(plain.root);
  state.SetLabel(s.stage->rendererName());
}

BENCHMARK(BM_KitOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_KitDragFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainDragFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
