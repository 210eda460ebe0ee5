// A new player's tutorial as the executable runs it, played by the accounts driver through the
// stage's pointer input, once headless and once in a window on a virtual display, each with fresh
// storage and a fresh test server: a first start stopped in the middle of the plot, a second that
// resumes at the row reached and plays it through (both namings with the names the prompts
// offer, the fade waited out, the claim) to the main screen, and a third that logs in straight to
// the main screen. The dumps and the server's log are checked, never the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Rows = std::map<std::string, std::map<std::string, std::string>>;

// A shipped table: rows by id, cells by column.
Rows shipped(const std::string& name) {
  std::ifstream in(VELISSE_TEST_DIR "/../assets/data/zh-CN/" + name + ".txs");
  Rows rows;
  std::vector<std::string> header;
  std::string line;
  auto cut = [](const std::string& text) {
    std::vector<std::string> cells;
    std::stringstream s(text);
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    return cells;
  };
  for (int n = 0; std::getline(in, line); ++n) {
    if (n == 0 || line.empty()) continue;
    if (n == 1) {
      header = cut(line);
      continue;
    }
    auto cells = cut(line);
    for (std::size_t i = 0; i < cells.size() && i < header.size(); ++i)
      rows[cells[0]][header[i]] = cells[i];
  }
  return rows;
}

class TutorialWalk : public ::testing::Test {
 protected:
  // One start in `area_` against the test server, the driver's files named after `name`.
  velisse_test::DriverRun start(bool window, const std::string& name,
                                const std::vector<std::string>& extra = {}) {
    return velisse_test::runDriver(
        area_, *server_,
        {.name = "tutorial-" + name, .window = window, .limitMs = 60000, .extra = extra});
  }
  std::size_t sent(int showId) const {
    std::size_t n = 0;
    for (const auto& r : server_->requests())
      for (const auto& f : r["fields"])
        if (f[0] == "showId" && f[1] == std::to_string(showId)) ++n;
    return n;
  }
  static int money(const json& role, const char* key) { return role[key].get<int>(); }
  static int pieces(const json& role, int team, int id) {
    int n = 0;
    for (const auto& prop : role["props"])
      if (prop["team"] == team && prop["id"] == id) n += prop["count"].get<int>();
    return n;
  }
  static std::string girlName(const json& role) {
    for (const auto& girl : role["girls"])
      if (girl["id"] == 1) return girl["name"];
    return "";
  }

  // Plays the three starts in one mode.
  void walk(bool window) {
    const std::string mode = window ? "window" : "headless";
    area_ = areas_.make("tutorial-" + mode);
    server_ = std::make_unique<testsupport::TestServer>();
    ASSERT_TRUE(server_->running());
    auto stories = shipped("sys_story");
    auto task = shipped("sys_task")["1"];
    // Two rows past the first naming.
    std::string stop = task["start_plot"];
    while (stories[stop]["function"] != "1") stop = stories[stop]["nextid"];
    for (int i = 0; i < 2; ++i) stop = stories[stop]["nextid"];
    ASSERT_FALSE(stop.empty());

    // The first start stops in the plot, at that row, which it has saved.
    auto first = start(window, mode + "-stopped", {"VELISSE_DRIVER_STOP_AT_ROW=" + stop});
    ASSERT_TRUE(first.run.exitedWith(0)) << first.run.out << first.run.err;
    EXPECT_EQ(first.run.out, "stopped-at " + stop + "\n");
    ASSERT_TRUE(first.dump.is_object());
    ASSERT_FALSE(first.dump["plot"].empty());
    EXPECT_EQ(first.dump["plot"].back()["row"], stop);
    EXPECT_EQ(sent(10038), 1u) << "the player was named";
    EXPECT_EQ(sent(10002), 0u);
    const json before = first.dump["role"];

    // The second resumes there and plays it through to the main screen.
    auto second = start(window, mode);
    ASSERT_TRUE(second.run.exitedWith(0)) << second.run.out << second.run.err;
    ASSERT_EQ(second.run.out.rfind("logged-in ", 0), 0u) << second.run.out;
    EXPECT_NE(second.run.err.find("driver: task plot"), std::string::npos);
    ASSERT_TRUE(second.dump.is_object());
    const json& plot = second.dump["plot"];
    ASSERT_FALSE(plot.empty());
    EXPECT_EQ(plot[0]["row"], stop) << "resumed at the row reached";
    const json& role = second.dump["role"];
    std::string player = role["name"];
    std::string girl = girlName(role);
    EXPECT_FALSE(player.empty());
    EXPECT_FALSE(girl.empty());
    // Every line after a naming holds the name it gave.
    json lines = first.dump["plot"];
    for (const auto& line : plot) lines.push_back(line);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      std::string function = lines[i]["function"];
      if (function != "1" && function != "2") continue;
      std::string text = lines[i + 1]["text"];
      EXPECT_NE(text.find(function == "1" ? player : girl), std::string::npos) << text;
    }
    EXPECT_EQ(lines.back()["row"], [&] {
      std::string last = task["need_plot"];
      while (stories[last]["nextid"] != "0" && !stories[last]["nextid"].empty())
        last = stories[last]["nextid"];
      return last;
    }()) << "the need plot played to its end";
    // The claim, booked as granted.
    EXPECT_EQ(sent(10038), 2u);
    EXPECT_EQ(sent(10002), 1u);
    EXPECT_TRUE(role["tasks"].empty()) << role["tasks"];
    EXPECT_EQ(role["funKey"], std::stoi(task["fun_key"]));
    EXPECT_EQ(money(role, "cash"), money(before, "cash") + std::stoi(task["reward_cash"]));
    EXPECT_EQ(money(role, "gold"), money(before, "gold") + std::stoi(task["reward_gold"]));
    EXPECT_EQ(pieces(role, 2, 2001), pieces(before, 2, 2001) + 1);

    // The third logs in straight to the main screen, the names and the purse as the server kept.
    auto third = start(window, mode + "-again");
    ASSERT_TRUE(third.run.exitedWith(0)) << third.run.out << third.run.err;
    EXPECT_EQ(third.run.err.find("driver: task plot after"), std::string::npos) << third.run.err;
    ASSERT_TRUE(third.dump.is_object());
    EXPECT_TRUE(third.dump["plot"].empty());
    const json& again = third.dump["role"];
    EXPECT_EQ(again["name"], player);
    EXPECT_EQ(girlName(again), girl);
    EXPECT_EQ(money(again, "cash"), money(role, "cash"));
    EXPECT_EQ(money(again, "gold"), money(role, "gold"));
    EXPECT_EQ(again["props"], role["props"]);
    EXPECT_EQ(sent(10002), 1u);

    server_.reset();
  }

  velisse_test::ScratchAreas areas_;
  fs::path area_;
  std::unique_ptr<testsupport::TestServer> server_;
};

}  // namespace

TEST_F(TutorialWalk, HeadlessAndInAWindowTheTutorialIsPlayedResumedAndClaimedOnce) {
  for (bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "headless");
    walk(window);
  }
}
