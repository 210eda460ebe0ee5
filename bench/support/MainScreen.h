#pragma once

// The whole main screen on a 600 x 960 offscreen OpenGL stage, as the benchmarks of the main
// screen build it: the shipped tables it reads, a fresh role at menu level 4 (two pages of five
// entries) with the contest an hour away and three special jobs running, and the screen left to
// load its pictures.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

namespace benchsupport {

// Levels up to 4 open ten entries of the shipped menu: two pages of five.
constexpr int kMainScreenLevel = 4;

// A shipped table of assets/data, into the data manager under `name`.
inline void shippedTable(const std::string& name, const std::string& relative) {
  auto bytes =
      platform::Files::read(platform::Files::Folder::Application, "assets/data/" + relative);
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(bytes ? std::string(bytes->begin(), bytes->end()) : std::string(), true);
  vorn::data::DataManager::add(name, config);
}

// The stage, a bare root on it and the clock the framework runs on, stepped frame by frame.
struct MainScreenStage {
  platform::StagePtr stage;
  std::shared_ptr<Root> root;
  platform::ManualClock clock{1000};
  void (*finish)() = nullptr;

  MainScreenStage() {
    shippedTable("fun_key", "fun_key.txs");
    shippedTable("sys_job", "zh-CN/sys_job.txs");
    shippedTable("sys_role", "zh-CN/sys_role.txs");
    cc::vyx::velisse::Common::setSound(false);
    platform::StageOptions o;
    o.width = 600;
    o.height = 960;
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    root = std::make_shared<Root>();
    stage->addChild(root);
    finish = glFinishFunction();
  }
  // One frame `ms` after the last: the loop's phases, then the Draw phase, waited for. `whole`
  // draws it even when nothing changed.
  void frame(double ms, bool whole) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
    if (whole) stage->invalidate();
    stage->draw();
    if (finish) finish();
  }
};

// A fresh role with the contest an hour away and three special jobs running, then the screen,
// left 60 frames to load its pictures.
inline std::shared_ptr<cc::vyx::velisse::ui::MainUI> mainScreen(MainScreenStage& s) {
  using json = nlohmann::json;
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  user->reset();
  const auto& role = user->role();
  role->fun()->setKey(kMainScreenLevel);
  role->job()->parse(json::parse(R"({"job_level":[
      {"type":6,"list":"601","left_time":3600000},
      {"type":7,"list":[{"id":701,"time":86400000},{"id":702,"time":7200000},
                        {"id":701,"time":600000}]}]})"));
  role->ap()->parse(json{{"ap", {{{"type", 1}, {"value", 20}, {"max_value", 50}, {"ap_cd", 0}}}}});
  auto screen =
      cc::vyx::velisse::ui::UI::create<cc::vyx::velisse::ui::MainUI>(s.root->application());
  for (int i = 0; i < 60; ++i) s.frame(16, true);
  return screen;
}

}  // namespace benchsupport
