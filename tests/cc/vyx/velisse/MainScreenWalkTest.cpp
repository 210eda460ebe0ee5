// A guest's first start as the executable runs it, played by the accounts driver through the
// stage as a player taps: the start screen with the server choice and a wrong account login,
// quick enter, the tutorial's plot played through, the main screen, and from there every button
// the main screen offers, a new player's and then those of one with every feature open, and the
// Back key's quit dialog. Once headless and once in a window on a virtual display, each with
// fresh storage and a fresh test server set up as the run command sets it up. Every screen
// reached is held to the screen checks (legibility and fit, on the frames drawn); each run
// leaves a screenshot, a contact sheet of every screen, the driver's log and a display-list dump
// of the first main screen, and the dumps are compared with each other and with the role the
// login built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped function table: the unlock level of each row, whatever its type (the side
// buttons read rows that are no menu entries).
std::map<int, int> unlockLevels() {
  std::ifstream in(VELISSE_TEST_DIR "/../assets/data/fun_key.txs");
  std::map<int, int> levels;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (n++ < 2 || line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream cut(line);
    for (std::string cell; std::getline(cut, cell, '\t');) cells.push_back(cell);
    if (cells.size() >= 3) levels[std::stoi(cells[0])] = std::stoi(cells[2]);
  }
  return levels;
}

int unlockLevel(int id) {
  auto levels = unlockLevels();
  auto found = levels.find(id);
  return found == levels.end() ? 0 : found->second;
}

// Every node of a class, depth first.
void collect(const json& node, const std::string& cls, std::vector<json>& out) {
  if (node.value("class", "") == cls) out.push_back(node);
  if (node.contains("children"))
    for (const auto& child : node["children"]) collect(child, cls, out);
}
std::vector<json> all(const json& tree, const std::string& cls) {
  std::vector<json> out;
  collect(tree, cls, out);
  return out;
}
json one(const json& tree, const std::string& cls) {
  auto found = all(tree, cls);
  EXPECT_EQ(found.size(), 1u) << cls;
  return found.empty() ? json::object() : found[0];
}
// The direct children of a node that are of one of the classes.
std::vector<json> childrenOf(const json& node, const std::set<std::string>& classes) {
  std::vector<json> out;
  for (const auto& child : node.value("children", json::array()))
    if (classes.count(child.value("class", ""))) out.push_back(child);
  return out;
}

// The node that holds a child of the class.
std::optional<json> parentOf(const json& node, const std::string& cls) {
  for (const auto& child : node.value("children", json::array())) {
    if (child.value("class", "") == cls) return node;
    if (auto found = parentOf(child, cls)) return found;
  }
  return std::nullopt;
}

// What may differ between two runs: the account's and the tutorial's names, and the seconds the
// countdowns show, with the width their digits take (a countdown is centred under its button,
// and the column holding the buttons is as wide as what it holds).
void normalise(json& node) {
  if (node.is_object()) {
    if (node.contains("text")) {
      std::string t = node["text"];
      if (t.size() == 8 && t[2] == ':' && t[5] == ':') {
        node["text"] = "hh:mm:ss";
        node.erase("w");
        node.erase("x");
      }
    }
    std::string cls = node.value("class", "");
    if (cls == "PlayItem") node["value"] = "ms";
    if (node.contains("children"))
      for (const auto& child : node["children"])
        if (child.value("class", "") == "PlayItem" || child.value("class", "") == "ExpandItem") {
          node.erase("w");
          break;
        }
    for (auto& [key, value] : node.items()) normalise(value);
  } else if (node.is_array()) {
    for (auto& value : node) normalise(value);
  }
}

// The screens the tour reaches: the start screen's buttons, then every button of a new
// player's main screen (the right column as the login built it), then each one more that opens
// with every feature, then the Back key.
// The screens a menu entry opens, as the tour names them.
std::vector<std::string> entryScreens(int id) {
  static const std::map<int, std::vector<std::string>> screens = {
      {1, {"menu: tasks"}},
      {2, {"menu: study"}},
      {3,
       {"menu: girl info", "girl info: a piece's detail", "girl info: an empty slot's choice",
        "girl info: rename dialog"}},
      {4, {"menu: jobs"}},
      {5, {"menu: dates"}},
      {6, {"menu: bag"}},
      {7, {"menu: shop"}},
      {8, {"menu: friends", "friends: add a friend", "friends: requests"}},
      {9, {"menu: achievements"}},
      {10, {"menu: talent ranking"}},
      {11, {"menu: job ranking"}},
      {12, {"menu: help"}},
      {13, {"menu: wishes"}},
      {15, {"menu: binding"}}};
  auto found = screens.find(id);
  return found == screens.end() ? std::vector<std::string>{} : found->second;
}

// What the tour checks: the start, the tutorial's first line, the main screen, its side
// buttons and the entries of the menu the tutorial left (`role`'s), then every feature open:
// the side buttons and entries that adds, each once; the quit dialog.
std::vector<std::string> tourScreens(const json& role) {
  std::vector<std::string> screens = {"start screen",         "server choice",   "account login",
                                      "account login, typed", "wrong login box", "task plot",
                                      "main screen",          "top bar: cash",   "top bar: energy",
                                      "side: daily rewards"};
  // The contest's start story, then its preview.
  if (role["contest"].get<bool>())
    screens.insert(screens.end(), {"side: contest", "side: contest preview"});
  for (const auto& id : role["specials"])
    screens.push_back("side: special job " + std::to_string(id.get<int>()));
  std::set<int> seen;
  for (const auto& id : role["menu"]) {
    seen.insert(id.get<int>());
    auto more = entryScreens(id.get<int>());
    screens.insert(screens.end(), more.begin(), more.end());
  }
  screens.insert(screens.end(),
                 {"main screen, every feature open", "side: wishes", "side: daily star"});
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}) {
    if (seen.count(id)) continue;
    auto more = entryScreens(id);
    screens.insert(screens.end(), more.begin(), more.end());
  }
  screens.push_back("quit dialog");
  return screens;
}

class MainScreenWalk : public ::testing::Test {
 protected:
  struct Walk {
    velisse_test::GameRun run;
    json dump;
    fs::path screenshot;
  };

  // One first start with its own storage and server; `window` runs it on a virtual display.
  Walk walk(const std::string& name, bool window) {
    fs::path area;
    {
      std::lock_guard<std::mutex> lock(areasLock_);
      area = areas_.make("walk-" + name);
    }
    // The servers and addresses the run command gives the game, so the start screen offers the
    // server choice.
    testsupport::TestServer::Options options;
    options.servers = "1,一区,5,false,1;2,二区,0,false,4;3,三区,0,false,-1;4,测试区,0,true,0";
    options.root = VELISSE_TEST_DIR "/../assets";
    testsupport::TestServer server(options);
    EXPECT_TRUE(server.running());
    std::string base = server.url("");
    auto run = velisse_test::runDriver(
        area, server,
        {.name = "main-screen-" + name,
         .window = window,
         .walk = "tour",
         .limitMs = 240000,
         .extra = {"VELISSE_SERVER_URL=" + base + "/s1/", "VELISSE_UPDATE_URL=" + base + "/",
                   "VELISSE_ADSRV_URL=" + base + "/", "VELISSE_HOME_URL=" + base + "/",
                   "VELISSE_LOAD_LIST_URL=" + base + "/load_info.txt"}});
    fs::path output = VELISSE_TEST_OUTPUT;
    // What the driver told, for people to read beside the dump and the sheet.
    std::ofstream(output / ("main-screen-" + name + ".log")) << run.run.err;
    EXPECT_GT(fs::exists(run.sheet) ? fs::file_size(run.sheet) : 0, 0u) << "no contact sheet";
    return {std::move(run.run), std::move(run.dump), output / ("main-screen-" + name + ".png")};
  }

  // The driver's lines that start with `prefix`, less it.
  static std::vector<std::string> told(const Walk& w, const std::string& prefix) {
    std::vector<std::string> out;
    std::stringstream lines(w.run.err);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("driver: " + prefix)) out.push_back(line.substr(8 + prefix.size()));
    return out;
  }

  // Every screen the tour reached, in order, as the driver named it when it checked it; the
  // start-up's screens are checked when they come to rest before they go, which depends on the
  // machine's speed, so they are left out.
  static std::vector<std::string> screensChecked(const Walk& w) {
    std::vector<std::string> out;
    for (auto line : told(w, "")) {
      auto at = line.rfind(" after ");
      if (at == std::string::npos || !line.ends_with(" ms")) continue;
      std::string screen = line.substr(0, at);
      if (screen != "logo screen" && screen != "update screen" && screen != "loading screen")
        out.push_back(screen);
    }
    return out;
  }

  // The driver's steps came in order, the main screen last.
  static void expectSteps(const Walk& w) {
    auto at = [&](const char* step) { return w.run.err.find(std::string("driver: ") + step); };
    ASSERT_NE(at("start screen"), std::string::npos) << w.run.err;
    ASSERT_NE(at("task plot"), std::string::npos) << w.run.err;
    ASSERT_NE(at("main screen"), std::string::npos) << w.run.err;
    EXPECT_LT(at("start screen"), at("task plot"));
    EXPECT_LT(at("task plot"), at("main screen"));
    EXPECT_EQ(w.run.out.rfind("logged-in ", 0), 0u) << w.run.out;
  }

  // The main screen of the dump shows the role in it.
  static void expectShowsTheRole(const json& dump) {
    const json& role = dump["role"];
    int w = dump["stage"][0];
    int h = dump["stage"][1];
    json main = one(dump["tree"], "MainUI");
    // The start-up's screens are gone: the main screen is the one root on its layer.
    auto layer = parentOf(dump["tree"], "MainUI");
    ASSERT_TRUE(layer);
    EXPECT_EQ((*layer)["children"].size(), 1u);
    ASSERT_TRUE(main.contains("children"));
    EXPECT_EQ(main["x"], 0);
    EXPECT_EQ(main["y"], 0);

    // The default scene, centred by truncated halves.
    json scene = childrenOf(main, {"Image"}).at(0);
    EXPECT_TRUE(scene.value("source", "").ends_with("ui/scene/cj20.jpg")) << scene;
    EXPECT_EQ(scene["x"], static_cast<int>(w - scene["w"].get<double>()) / 2);
    EXPECT_EQ(scene["y"], static_cast<int>(h - scene["h"].get<double>()) / 2);

    // The counters on the bag.
    json top = one(main, "TopItem");
    EXPECT_EQ(one(top, "CashItem")["value"], role["cash"]);
    EXPECT_EQ(one(top, "GoldItem")["value"], role["gold"]);
    EXPECT_EQ(one(top, "ApItem")["value"], role["ap"]);

    // The menu: the unlocked entries in one strip, pages of trunc(W / 116) buttons.
    json menu = one(main, "MenuItem");
    EXPECT_EQ(menu["y"], h - 165);
    EXPECT_TRUE(menu["visible"]);
    auto cells = all(menu, "MenuBtn");
    std::vector<int> ids;
    int n = w / 116;
    int gap = (w - 116 * n) / n;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      ids.push_back(cells[i]["id"]);
      EXPECT_EQ(cells[i]["x"], gap / 2 + static_cast<int>(i) * (116 + gap));
      EXPECT_EQ(cells[i]["icon"], "ui/{lang}item/menu_" + std::to_string(ids.back()) + ".png");
    }
    EXPECT_EQ(json(ids), role["menu"]);
    int pages = static_cast<int>(cells.size() + n - 1) / n;
    EXPECT_EQ(one(menu, "SlideItem")["count"], pages);
    EXPECT_EQ(one(menu, "PagesBar")["count"], pages);
    // The new player's entries are those the shipped table opens at her level.
    int level = role["funKey"];
    for (int id : ids) EXPECT_LE(unlockLevel(id), level) << id;

    // Side buttons: the left column by the table's levels, the right by the jobs.
    ASSERT_FALSE(role["contestOpen"].get<bool>()) << "a new player's contest is still to come";
    // The main view holds the side buttons' layer and the menu.
    json view = childrenOf(main, {"Item"}).at(0);
    json side = childrenOf(view, {"Item"}).at(0);
    auto buttons = all(side, "Button");
    std::size_t expectedLeft =
        1 + (level >= unlockLevel(13) ? 1 : 0) + (level >= unlockLevel(14) ? 1 : 0);
    ASSERT_EQ(buttons.size(), expectedLeft);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]["x"], 20);
      EXPECT_EQ(buttons[i]["y"], 175 + 130 * static_cast<int>(i));
    }
    auto contests = all(side, "PlayItem");
    auto specials = all(side, "ExpandItem");
    ASSERT_EQ(contests.size(), role["contest"].get<bool>() ? 1u : 0u);
    ASSERT_EQ(specials.size(), role["specials"].size());
    std::vector<json> right = contests;
    right.insert(right.end(), specials.begin(), specials.end());
    for (std::size_t i = 0; i < right.size(); ++i) {
      EXPECT_EQ(right[i]["x"], w - 140);
      EXPECT_EQ(right[i]["y"], 165 + 140 * static_cast<int>(i));
    }
    for (std::size_t i = 0; i < specials.size(); ++i)
      EXPECT_EQ(specials[i]["job"], role["specials"][i]);
    if (!contests.empty()) {
      EXPECT_GT(contests[0]["value"].get<int>(), 0);
    }
  }

  // Both walks run at once.
  std::mutex areasLock_;
  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(MainScreenWalk, HeadlessAndInAWindowAGuestReachesTheMainScreenItsLoginBuilt) {
  // The two runs at once: each has its own process, storage and server.
  auto inWindow = std::async(std::launch::async, [this] { return walk("window", true); });
  std::vector<Walk> walks;
  walks.push_back(walk("headless", false));
  walks.push_back(inWindow.get());
  for (const Walk& w : walks) {
    ASSERT_TRUE(w.run.exitedWith(0)) << w.run.out << w.run.err;
    expectSteps(w);
    ASSERT_TRUE(w.dump.is_object()) << "no display-list dump";
    // Every screen the tour reached is legible and fits, at rest.
    EXPECT_EQ(told(w, "finding "), std::vector<std::string>{});
    // The girl's info story comes before her screen when she has one to tell.
    auto checked = screensChecked(w);
    std::erase(checked, "menu: girl info story");
    EXPECT_EQ(checked, tourScreens(w.dump["role"]));
    EXPECT_GT(fs::file_size(w.screenshot), 0u);
    expectShowsTheRole(w.dump);
  }

  // The same screen either way, but for the account's name, the job offers and the seconds shown.
  json a = walks[0].dump;
  json b = walks[1].dump;
  EXPECT_NE(a["role"]["acct"], b["role"]["acct"]) << "two fresh servers";
  // The names the tutorial's prompts offered were drawn at random, and its lines hold them.
  for (json* dump : {&a, &b}) {
    for (auto key : {"acct", "name", "girls"}) (*dump)["role"].erase(key);
    // Each server draws its own job offers.
    (*dump)["role"].erase("work");
    dump->erase("plot");
    normalise(*dump);
  }
  EXPECT_EQ(a, b);
}
