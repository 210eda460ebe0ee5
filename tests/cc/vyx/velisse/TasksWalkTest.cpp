// The tasks walk of the accounts driver, as the executable runs it: a guest at the starting
// level that opens the task list and the achievements wall goes from the main screen to the task
// list and back, then to the wall, taps a second tile and closes it; every tap goes through the
// stage. Once headless and once in a window on a virtual display. The rows' pictures are checked
// against the role's tasks and their plot stages, the tiles and the panel against the role's
// achievements and the table, and the tasks against the ones the server lists at the next
// start's login; never pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The starting level: the task entry (1) and the achievements entry (9) both show.
constexpr int kStartLevel = 4;

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

// The state picture a row of that task shows.
std::string pictureOf(const json& task) {
  int state = task["state"], tstate = task["tstate"];
  if (state == 0 && tstate == 2) return "ui/{lang}button/finished_t.png";
  if (state == 1 && tstate != 0) return "ui/{lang}button/unfinished_t.png";
  return "ui/{lang}button/get_t.png";
}

class TasksWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  static testsupport::TestServer::Options serverOptions() {
    testsupport::TestServer::Options options;
    options.startFunKey = kStartLevel;
    options.seed = 23;
    return options;
  }

  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, bool walkTasks) {
    return velisse_test::runDriver(
        area, server,
        {.name = "tasks-walk-" + name, .window = window, .walk = walkTasks ? "tasks" : ""});
  }

  fs::path newArea(const std::string& name) { return areas_.make("tasks-walk-" + name); }

  static void expectTheWalk(const json& walk) {
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    ASSERT_EQ(names, (std::vector<std::string>{"task list", "wall", "wall, second tile"}));

    // One row per listed task, in order, three to a page, each showing its state's picture.
    const json& listed = screenOf(walk, "task list");
    const json& rows = listed["list"]["rows"];
    const json& tasks = listed["role"]["tasks"];
    ASSERT_EQ(rows.size(), tasks.size());
    ASSERT_GT(rows.size(), 0u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k]["id"], tasks[k]["id"]);
      EXPECT_EQ(rows[k]["picture"], pictureOf(tasks[k])) << rows[k].dump();
      EXPECT_EQ(rows[k]["x"], 450.0 * double(k / 3));
      EXPECT_EQ(rows[k]["y"], 5 + 132.0 * double(k % 3));
    }
    int pages = static_cast<int>((rows.size() + 2) / 3);
    EXPECT_EQ(listed["list"]["pages"], pages);
    EXPECT_EQ(listed["list"]["dots"], pages);
    EXPECT_EQ(listed["role"]["level"], kStartLevel);

    // Every achievement a tile, by page and sort; grey unless finished; the first glowing and
    // selected; the panel titled with its name, the popup sized to its lines.
    const json& opened = screenOf(walk, "wall");
    const json& tiles = opened["wall"]["tiles"];
    json honors = opened["role"]["honors"];
    std::vector<json> placed;
    for (const auto& h : honors)
      if (h["page"].get<int>() > 0) placed.push_back(h);
    std::stable_sort(placed.begin(), placed.end(), [](const json& a, const json& b) {
      return a["page"] != b["page"] ? a["page"] < b["page"] : a["sort"] < b["sort"];
    });
    ASSERT_EQ(tiles.size(), placed.size());
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      EXPECT_EQ(tiles[k]["id"], placed[k]["id"]);
      EXPECT_EQ(tiles[k]["finished"], placed[k]["finished"]);
      EXPECT_EQ(tiles[k]["grey"], !placed[k]["finished"].get<bool>());
      EXPECT_EQ(tiles[k]["glow"], k == 0);
    }
    EXPECT_EQ(opened["wall"]["selected"], tiles[0]["id"]);
    int lastPage = honors.back()["page"];
    EXPECT_EQ(opened["wall"]["pages"], lastPage);
    const json& panel = opened["wall"]["panel"];
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(panel[0]["section"], "title");
    int lines = panel.back()["line"].get<int>() + 1;
    EXPECT_EQ(opened["wall"]["height"], 410 + 50 * lines + 10 + 50);

    // The second tile tapped: selected and glowing alone, its panel shown.
    const json& second = screenOf(walk, "wall, second tile");
    EXPECT_EQ(second["wall"]["selected"], tiles[1]["id"]);
    for (std::size_t k = 0; k < second["wall"]["tiles"].size(); ++k)
      EXPECT_EQ(second["wall"]["tiles"][k]["glow"], k == 1);
    EXPECT_NE(second["wall"]["panel"][0]["text"], panel[0]["text"]);
  }

  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(TasksWalk, HeadlessAndInAWindowTheListAndTheWallShowTheRolesTasksAndAchievements) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    testsupport::TestServer server(serverOptions());
    ASSERT_TRUE(server.running());
    fs::path area = newArea(name);
    Run walked = start(area, server, name, window, true);
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("tasks-walked ", 0), 0u) << walked.run.out << walked.run.err;
    ASSERT_TRUE(walked.dump.is_object()) << "no dump";
    const json& walk = walked.dump["walk"];
    expectTheWalk(walk);
    if (HasFatalFailure()) return;

    // The next start logs the same guest in: the server's login lists the tasks the list showed
    // (the current one last).
    Run next = start(area, server, name + "-next", window, false);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    std::vector<int> shown;
    for (const auto& row : screenOf(walk, "task list")["list"]["rows"]) shown.push_back(row["id"]);
    std::vector<int> logged = next.dump["role"]["tasks"];
    std::sort(shown.begin(), shown.end());
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(next.dump["role"]["acct"], walked.dump["role"]["acct"]);
    EXPECT_EQ(logged, shown);
  }
}
