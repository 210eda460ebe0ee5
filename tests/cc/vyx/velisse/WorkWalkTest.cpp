// The work walk of the accounts driver, as the executable runs it: a guest whose feature level
// opens the work entry goes from the main screen to the job board, buys a refresh of the first
// category through a card's refresh button, takes a job, plays its start story and its first
// step, closes the steps, resumes the job through the work entry and plays it with Continue to
// the result, then opens a special job's card and the contest preview with its message; every
// tap goes through the stage. Once headless and once in a window on a virtual display. What each
// screen showed (tabs, card ids, countdown, counters; each step's title, progress, assessment,
// stamp, badge and buttons) and the role it held (job place, id, girl, story, steps, rate,
// streak, retries, state, purse) are checked against the server's offers, replies and purse,
// which the next start's login brings back; never pixels.
#include <gtest/gtest.h>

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

// A row's cell of a shipped table of assets/data/zh-CN.
std::string shippedCell(const std::string& table, const std::string& id,
                        const std::string& column) {
  std::ifstream in(fs::path(VELISSE_TEST_DIR) / ".." / "assets" / "data" / "zh-CN" /
                   (table + ".txs"));
  std::string line;
  std::vector<std::string> keys;
  for (int n = 0; std::getline(in, line); ++n) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(line.substr(from, tab - from));
    cells.push_back(line.substr(from));
    if (n == 1) keys = cells;
    if (n < 2 || cells[0] != id) continue;
    for (std::size_t i = 0; i < keys.size() && i < cells.size(); ++i)
      if (keys[i] == column) return cells[i];
  }
  return "";
}

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

class WorkWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  static testsupport::TestServer::Options serverOptions() {
    testsupport::TestServer::Options options;
    options.startFunKey = 1;
    options.seed = 17;
    return options;
  }

  // One start in `area` against `server`; with `walkWork` the work walk after the main screen.
  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, bool walkWork) {
    return velisse_test::runDriver(
        area, server,
        {.name = "work-walk-" + name, .window = window, .walk = walkWork ? "work" : ""});
  }

  fs::path newArea(const std::string& name) { return areas_.make("work-walk-" + name); }

  // The walk's screens against the role they held and against each other.
  static void expectTheWalk(const json& walk) {
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    // Every step between the first and the last held between steps, the last at the result.
    int max = screenOf(walk, "working")["reply"].value("max_steps", 0);
    ASSERT_GT(max, 1);
    std::vector<std::string> expected{"main screen",  "board",       "price tip", "refreshed",
                                      "confirmation", "start story", "working"};
    for (int n = 2; n < max; ++n) expected.push_back("step " + std::to_string(n));
    expected.insert(expected.end(), {"result", "special job", "contest start story",
                                     "contest preview", "preview message"});
    ASSERT_EQ(names, expected);

    // The board as it opened: four tabs, the first category's offers, the countdown running,
    // the counters on the purse.
    const json& board = screenOf(walk, "board");
    EXPECT_EQ(board["board"]["tabs"], json({1, 2, 3, 5}));
    EXPECT_EQ(board["board"]["selected"], 0);
    EXPECT_EQ(board["board"]["cards"], board["role"]["offers"]["1"]);
    std::string countdown = board["board"]["countdown"];
    ASSERT_EQ(countdown.size(), 8u) << countdown;
    EXPECT_EQ(countdown[2], ':');
    EXPECT_EQ(board["board"]["counters"]["CashItem"], board["purse"]["cash"]);
    EXPECT_EQ(board["board"]["counters"]["GoldItem"], board["purse"]["gold"]);

    // The paid refresh: the first category's price taken, the counters followed, new offers.
    const json& refreshed = screenOf(walk, "refreshed");
    auto price = shippedCell("sys_job_up", "1_1", "refresh_currency");
    ASSERT_EQ(price.substr(0, 2), "2:") << "priced in gold";
    int gold = std::stoi(price.substr(2));
    EXPECT_EQ(refreshed["purse"]["gold"], board["purse"]["gold"].get<int>() - gold);
    EXPECT_EQ(refreshed["purse"]["cash"], board["purse"]["cash"]);
    EXPECT_EQ(refreshed["board"]["counters"]["GoldItem"], refreshed["purse"]["gold"]);
    EXPECT_EQ(refreshed["board"]["cards"], refreshed["role"]["offers"]["1"]);

    // The job taken: its place, id, girl and pending start story set before the confirmation;
    // the reply of its first step at the steps' stand-in.
    const json& working = screenOf(walk, "working");
    const json& job = working["role"];
    std::vector<int> cards = refreshed["board"]["cards"];
    int id = job["id"];
    auto at = std::find(cards.begin(), cards.end(), id);
    ASSERT_NE(at, cards.end()) << "a card of the board";
    EXPECT_EQ(job["pos"], at - cards.begin());
    EXPECT_EQ(job["gfId"], 1);
    EXPECT_EQ(job["story"]["type"], 0) << "the start story played";
    EXPECT_EQ(job["story"]["oid"], shippedCell("sys_job", std::to_string(id), "start_plot"));
    EXPECT_EQ(shippedCell("sys_job", std::to_string(id), "need_ability"), "");
    const json& reply = working["reply"];
    EXPECT_EQ(reply["id"], id);
    EXPECT_EQ(reply["steps"], 1);
    EXPECT_EQ(reply["state"], 0);
    EXPECT_GT(reply["finish_rate"].get<int>(), 0);
    EXPECT_EQ(working["step"]["badge"], false) << "no streak on a first step";
    // Each step as shown and as the role keeps it, against the server's reply: the first, the
    // one the work entry resumed and those Continue played.
    for (int n = 1; n < max; ++n) {
      SCOPED_TRACE("step " + std::to_string(n));
      const json& held = screenOf(walk, n == 1 ? "working" : "step " + std::to_string(n));
      expectStep(held, id, n);
    }
    // The last step handed over to the result, the job done on both sides.
    const json& result = screenOf(walk, "result");
    EXPECT_EQ(result["popup"], "cc.vyx.velisse.item::AlertWorkResultItem") << "its stand-in";
    EXPECT_EQ(result["reply"]["steps"], max);
    EXPECT_EQ(result["role"]["steps"], max);
    EXPECT_EQ(result["role"]["rate"], result["reply"]["finish_rate"]);
    EXPECT_NE(result["role"]["state"], 0) << "no job under way";
    EXPECT_EQ(result["role"]["state"], result["reply"]["state"]);

    // Back on the main screen: a special job's own card, and the contest's preview whose tap
    // says the contest is not open.
    const json& preview = screenOf(walk, "preview message");
    EXPECT_EQ(preview["text"], shippedCell("ui", "WORK_PLAY", "value"));
    EXPECT_EQ(preview["role"]["id"], working["role"]["id"]) << "the preview takes no job";
  }

  // A step between steps: the popup shows what the server's reply says, the role keeps it.
  static void expectStep(const json& held, int id, int n) {
    const json& reply = held["reply"];
    const json& step = held["step"];
    const json& job = held["role"];
    bool won = reply.value("is_win", false);
    int max = reply.value("max_steps", 0);
    EXPECT_EQ(reply["id"], id);
    EXPECT_EQ(reply["steps"], n);
    EXPECT_EQ(reply["state"], 0);
    EXPECT_GT(reply["finish_rate"].get<int>(), 0);
    EXPECT_EQ(step["title"], shippedCell("sys_job", std::to_string(id), "name"));
    EXPECT_EQ(step["progress"], std::to_string(n) + "/" + std::to_string(max));
    EXPECT_EQ(step["assessment"], reply["finish_rate"].get<int>() / 100);
    EXPECT_EQ(step["stamp"], won ? "won" : "lost");
    EXPECT_EQ(step["badge"], won && reply.value("win_count", 0) > 1);
    EXPECT_EQ(step["continue"], true);
    EXPECT_EQ(step["angel"], !won);
    EXPECT_EQ(job["steps"], n);
    EXPECT_EQ(job["maxSteps"], max);
    EXPECT_EQ(job["rate"], reply["finish_rate"]);
    EXPECT_EQ(job["winCount"], reply.value("win_count", 0));
    EXPECT_EQ(job["resetCount"], reply.value("reset_count", 0));
    EXPECT_EQ(job["wined"], won);
    EXPECT_EQ(job["state"], 0) << "under way";
  }

  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(WorkWalk, HeadlessAndInAWindowTheBoardsRefreshAndATakenJobAgreeWithTheServer) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    testsupport::TestServer server(serverOptions());
    ASSERT_TRUE(server.running());
    fs::path area = newArea(name);
    Run walked = start(area, server, name, window, true);
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("worked ", 0), 0u) << walked.run.out << walked.run.err;
    ASSERT_TRUE(walked.dump.is_object()) << "no dump";
    const json& walk = walked.dump["walk"];
    expectTheWalk(walk);
    if (HasFatalFailure()) return;

    // The next start logs the same guest in: the server's purse and offers are the client's.
    Run next = start(area, server, name + "-next", window, false);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    const json& role = next.dump["role"];
    const json& result = screenOf(walk, "result");
    EXPECT_EQ(role["acct"], walked.dump["role"]["acct"]);
    EXPECT_EQ(role["gold"], result["purse"]["gold"]);
    EXPECT_EQ(role["cash"], result["purse"]["cash"]) << "every step's pay and cost booked";
    EXPECT_EQ(role["work"]["state"], result["role"]["state"]) << "the job is done";
    EXPECT_EQ(role["work"]["id"], result["role"]["id"]);
    EXPECT_EQ(role["work"]["offers"], result["role"]["offers"]);
  }
}
