// A guest's first start as the executable runs it, played by the accounts driver: the start
// screen, quick enter, the tutorial's plot (a stand-in that steps back), the main screen. Once
// headless and once in a window on a virtual display, each with fresh storage and a fresh test
// server. Each run leaves a screenshot for people and a display-list dump; the dumps are compared
// with each other and with the role the login built, never the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/GameProcess.h"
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

// What may differ between two runs: the account's name and the seconds the countdowns show.
void normalise(json& node) {
  if (node.is_object()) {
    if (node.contains("text")) {
      std::string t = node["text"];
      if (t.size() == 8 && t[2] == ':' && t[5] == ':') node["text"] = "hh:mm:ss";
    }
    if (node.value("class", "") == "PlayItem") node["value"] = "ms";
    for (auto& [key, value] : node.items()) normalise(value);
  } else if (node.is_array()) {
    for (auto& value : node) normalise(value);
  }
}

class MainScreenWalk : public ::testing::Test {
 protected:
  struct Walk {
    velisse_test::GameRun run;
    json dump;
    fs::path screenshot;
  };

  void TearDown() override {
    std::error_code ec;
    for (const auto& area : areas_) fs::remove_all(area, ec);
  }

  // One first start with its own storage and server; `window` runs it on a virtual display.
  Walk walk(const std::string& name, bool window) {
    fs::path area = fs::temp_directory_path() /
                    ("velisse-walk-" + name + "-" + std::to_string(std::random_device{}()));
    areas_.push_back(area);
    fs::path output = VELISSE_TEST_OUTPUT;
    fs::create_directories(output);
    Walk w;
    w.screenshot = output / ("main-screen-" + name + ".png");
    fs::path dump = output / ("main-screen-" + name + ".json");
    fs::remove(w.screenshot);
    fs::remove(dump);
    testsupport::TestServer server;
    EXPECT_TRUE(server.running());
    std::vector<std::string> argv;
    if (window)
      argv = {"xvfb-run",
              "-a",
              "-s",
              "-screen 0 800x1000x24",
              VELISSE_ACCOUNTS_DRIVER,
              "--screenshot",
              w.screenshot.string()};
    else
      argv = {VELISSE_ACCOUNTS_DRIVER, "--headless", "--screenshot", w.screenshot.string()};
    w.run = velisse_test::runGame(
        area, server, argv,
        {"VELISSE_DRIVER_LIMIT_MS=60000", "VELISSE_DRIVER_DUMP=" + dump.string()}, !window);
    std::ifstream in(dump);
    if (in) w.dump = json::parse(in, nullptr, false);
    return w;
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

  std::vector<fs::path> areas_;
};

}  // namespace

TEST_F(MainScreenWalk, HeadlessAndInAWindowAGuestReachesTheMainScreenItsLoginBuilt) {
  std::vector<Walk> walks;
  for (bool window : {false, true}) {
    walks.push_back(walk(window ? "window" : "headless", window));
    const Walk& w = walks.back();
    ASSERT_TRUE(w.run.exitedWith(0)) << w.run.out << w.run.err;
    expectSteps(w);
    ASSERT_TRUE(w.dump.is_object()) << "no display-list dump";
    EXPECT_GT(fs::file_size(w.screenshot), 0u);
    expectShowsTheRole(w.dump);
  }

  // The same screen either way, but for the account's name, the job offers and the seconds shown.
  json a = walks[0].dump;
  json b = walks[1].dump;
  EXPECT_NE(a["role"]["acct"], b["role"]["acct"]) << "two fresh servers";
  for (json* dump : {&a, &b}) {
    (*dump)["role"].erase("acct");
    // Each server draws its own job offers.
    (*dump)["role"].erase("work");
    normalise(*dump);
  }
  EXPECT_EQ(a, b);
}
