#pragma once

// What every end-to-end test shares about a new player's tutorial: the shipped tables it plays
// with, and the plot played through as a player plays it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/App.h"

namespace velisse_test {

inline void click(const platform::DisplayObjectPtr& target) {
  platform::MouseEvent e(platform::MouseEvent::CLICK);
  target->dispatchEvent(e);
}

template <class T>
std::vector<std::shared_ptr<T>> popupsOf(const platform::DisplayObjectContainerPtr& layer) {
  std::vector<std::shared_ptr<T>> found;
  for (int i = 0; i < layer->numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) found.push_back(t);
  return found;
}

// A table the game ships, registered as the start-up loader does (the server reads the same).
// The language's own, else the one all languages share.
inline void shippedTable(const std::string& name) {
  std::filesystem::path data = std::filesystem::path(VELISSE_SOURCE_DIR) / "assets" / "data";
  std::filesystem::path file = data / "zh-CN" / (name + ".txs");
  if (!std::filesystem::exists(file)) file = data / (name + ".txs");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty()) << name;
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text.str(), true);
  vorn::data::DataManager::add(name, config);
}

// The shipped stories, tasks, people and names, which the tutorial plays with (and the server
// grants from), in place of the fixture's.
inline void tutorialTables() {
  for (const char* table : {"sys_story", "sys_task", "sys_npc", "sys_first_name", "sys_name"}) {
    vorn::data::DataManager::remove(table);
    shippedTable(table);
  }
}

// A task plot played as a player plays it, one `frame` at a time (replies come in real time),
// each tap a finger's on the stage: each line tapped complete and then on, each naming prompt
// confirmed with the name it offers, a fade waited out, until `done` holds. False when a message
// box shows first (the plot met a failure) or a minute passes. The lines shown go to `lines`, in
// order.
inline bool playPlotUntil(vorn::display::App& app, const std::function<void()>& frame,
                          const std::function<bool()>& done,
                          std::vector<std::string>* lines = nullptr) {
  using cc::vyx::velisse::Navigator;
  using cc::vyx::velisse::item::AlertNameTip;
  using cc::vyx::velisse::item::AlertTaskingItem;
  using cc::vyx::velisse::item::AlertTip;
  auto nav = Navigator::getInstance();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    auto layer = app.popupLayer();
    if (std::chrono::steady_clock::now() > deadline || !popupsOf<AlertTip>(layer).empty())
      return false;
    bool waiting = nav->proBar() != nullptr;
    auto prompts = popupsOf<AlertNameTip>(layer);
    auto plot = std::dynamic_pointer_cast<AlertTaskingItem>(nav->alert());
    auto stage = app.stage();
    if (!stage) return false;
    if (!waiting && !prompts.empty()) {
      if (const auto& ok = prompts.back()->enterButton(); ok && ok->width() > 0)
        tapMiddle(*stage, *ok);
    } else if (!waiting && plot && plot->dialogs() && plot->dialogs()->mouseEnabled()) {
      const auto& line = plot->dialogData()->text();
      if (lines && (lines->empty() || lines->back() != line)) lines->push_back(line);
      tapMiddle(*stage, *plot->dialogs());
    }
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A new player's tutorial, from the login that opens it to the frame the claim's reply steps
// back to the main screen in. Every end-to-end test and walk that logs a new player in plays it
// through here. Gives the lines shown; a message box on the way or a plot that does not end
// fails the test.
inline std::vector<std::string> playTutorial(vorn::display::App& app,
                                             const std::function<void()>& frame) {
  using cc::vyx::velisse::Navigator;
  std::vector<std::string> lines;
  bool ended = playPlotUntil(
      app, frame, [] { return Navigator::getInstance()->current() == Navigator::GAME; }, &lines);
  if (!ended) {
    auto tips = popupsOf<cc::vyx::velisse::item::AlertTip>(app.popupLayer());
    ADD_FAILURE() << "the tutorial did not end"
                  << (tips.empty() ? std::string()
                                   : ": " + cc::vyx::velisse::item::AlertTip::textOf(
                                                tips.back()->data(), "text"));
  }
  return lines;
}

}  // namespace velisse_test
