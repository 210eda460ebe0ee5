// The result walks of the accounts driver, as the executable runs them: a guest past the
// tutorial takes a category-2 job from the board, reads its start story and plays Continue to
// the last step; the result is held once its sequence has ended, its news tapped away, and it
// closes back to the board (headless and in a window on a virtual display). The contest's walk
// starts at the open contest's button and holds the show and the podium on the way. What each
// screen showed (the result's rows, stars, cells and multiplier; the show's cards; the podium's
// people) is checked against the server's reply and against the next start's login; never
// pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

class ResultWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  testsupport::TestServer::Options serverOptions(bool contest) {
    testsupport::TestServer::Options options;
    // Every feature open, every ability at 5, every step won: five stars.
    options.startFunKey = 99;
    options.seed = 23;
    options.jobScript = "wwwwwwwwww";
    options.contestDelayMs = contest ? 0 : -1;
    fs::path fixture = areas_.make("result-walk-fixture");
    fs::create_directories(fixture);
    options.startFixture = (fixture / "start.json").string();
    std::ofstream(options.startFixture)
        << R"({"abilities":{"1":{"1":5,"2":5,"3":5,"4":5,"5":5,"6":5,"7":5}}})";
    return options;
  }

  // One start in `area`; `walk` names the driver's walk ("" for none).
  static Run start(const fs::path& area, const testsupport::TestServer& server,
                   const std::string& name, bool window, const std::string& walk) {
    velisse_test::DriverOptions o;
    o.name = "result-walk-" + name;
    o.window = window;
    o.walk = walk;
    o.limitMs = 150000;
    return velisse_test::runDriver(area, server, o);
  }

  // The screens held, but the news a claim's stories may or may not have tapped away first.
  static std::vector<std::string> names(const json& walk) {
    std::vector<std::string> out;
    for (const auto& held : walk)
      if (held["screen"] != "news left") out.push_back(held["screen"]);
    return out;
  }

  // The result's rows against the reply that ended the job, the girl against its experience.
  static void expectResult(const json& held, bool contest) {
    const json& reply = held["reply"];
    const json& shown = held["result"];
    EXPECT_EQ(held["popup"], "cc.vyx.velisse.item::AlertWorkResultItem");
    EXPECT_EQ(reply["star"], 5) << "every step won";
    EXPECT_EQ(shown["stars"], reply["star"]);
    const json& reward = contest ? reply["contest"]["reward"] : reply["reward"];
    json amounts = json::array();
    for (const auto& c : reward["currency"])
      amounts.push_back(std::to_string(c["value"].get<int>()));
    json rows = json::array();
    for (const auto& r : shown["rewards"]) rows.push_back(r["value"]);
    EXPECT_EQ(rows, amounts);
    if (contest) {
      EXPECT_EQ(held["job"]["place"].get<int>() + 1, reply["contest"]["rank"]);
      int place = reply["contest"]["rank"];
      EXPECT_EQ(shown["multiplier"], place == 1 ? 300 : place == 2 ? 150 : place == 3 ? 100 : 30);
    } else {
      EXPECT_EQ(shown["multiplier"], 300);
      EXPECT_EQ(shown["rank"], std::to_string(reply["new_rank"]["rank"].get<int>()));
    }
    for (const auto& gain : reward["gf_ability_exp"]) {
      bool found = false;
      for (const auto& a : held["job"]["abilities"])
        if (a["type"] == gain["type"]) {
          found = true;
          // The achievements the result claimed may have added to her experience since.
          EXPECT_GE(a["level"], gain["level"]);
          if (a["level"] == gain["level"]) {
            EXPECT_GE(a["exp"], gain["exp"]);
          }
        }
      EXPECT_TRUE(found) << gain.dump();
    }
    EXPECT_TRUE(shown["close"]);
  }

  // The next start logs the same guest in: the purse the walk ended with is the server's.
  void expectKept(const fs::path& area, const testsupport::TestServer& server,
                  const std::string& name, bool window, const json& walked, const json& last) {
    Run next = start(area, server, name + "-next", window, "");
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    const json& role = next.dump["role"];
    EXPECT_EQ(role["acct"], walked["role"]["acct"]);
    EXPECT_EQ(role["cash"], last["purse"]["cash"]);
    EXPECT_EQ(role["gold"], last["purse"]["gold"]);
    EXPECT_EQ(role["work"]["state"], 1) << "no job under way";
  }

  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(ResultWalk, HeadlessAndInAWindowACategoryTwoJobEndsInItsResultAndTheBoard) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    testsupport::TestServer server(serverOptions(false));
    ASSERT_TRUE(server.running());
    fs::path area = areas_.make("result-walk-" + name);
    Run walked = start(area, server, name, window, "result");
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("resulted ", 0), 0u) << walked.run.out << walked.run.err;
    const json& walk = walked.dump["walk"];
    auto held = names(walk);
    ASSERT_GE(held.size(), 8u);
    std::vector<std::string> head(held.begin(), held.begin() + 4);
    EXPECT_EQ(head,
              (std::vector<std::string>{"main screen", "board", "confirmation", "start story"}));
    std::vector<std::string> tail(held.end() - 3, held.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"news", "result", "new board"}));
    const json& board = screenOf(walk, "board");
    const json& result = screenOf(walk, "result");
    int job = result["job"]["id"];
    EXPECT_EQ(job / 100, 2) << "a category-2 job";
    EXPECT_EQ(result["reply"]["steps"], result["reply"]["max_steps"]);
    EXPECT_EQ(held.size(), 4u + result["reply"]["max_steps"].get<std::size_t>() - 1 + 3);
    expectResult(result, false);
    // Back on the board the job was taken from, with the offers the job list brought.
    const json& after = screenOf(walk, "new board");
    EXPECT_EQ(after["current"], 33024);
    EXPECT_EQ(after["job"]["steps"], 0) << "the job's step data cleared";
    EXPECT_FALSE(board["tree"].is_null());
    expectKept(area, server, name, window, walked.dump, after);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ResultWalk, TheContestFromItsButtonThroughTheShowAndThePodium) {
  testsupport::TestServer server(serverOptions(true));
  ASSERT_TRUE(server.running());
  fs::path area = areas_.make("result-walk-contest");
  Run walked = start(area, server, "contest", false, "result-contest");
  ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
  ASSERT_EQ(walked.run.out.rfind("resulted ", 0), 0u) << walked.run.out << walked.run.err;
  const json& walk = walked.dump["walk"];
  auto held = names(walk);
  ASSERT_GE(held.size(), 6u);
  EXPECT_EQ(held.front(), "main screen");
  EXPECT_EQ(held[1], "start story");
  std::vector<std::string> tail(held.end() - 4, held.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"contest show", "news", "result", "main screen"}));
  const json& show = screenOf(walk, "contest show");
  const json& result = screenOf(walk, "result");
  const json& reply = result["reply"];
  // The show's cards: the girl's score first, each rival's own score in its row.
  EXPECT_EQ(show["girl"][0]["value"].get<std::string>().rfind(
                std::to_string(reply["contest"]["score"].get<int>()), 0),
            0u);
  std::vector<std::string> rivals;
  for (const auto& s : json::parse("[" + reply["contest"]["score_team"].get<std::string>() + "]"))
    rivals.push_back(std::to_string(s.get<int>()));
  std::vector<std::string> cards;
  for (std::size_t j = 0; j < show["rivals"].size(); ++j) {
    const json& card = show["rivals"][j];
    EXPECT_EQ(card["y"], 270 + 150 * static_cast<int>(j));
    std::string value = card["value"];
    cards.push_back(value.substr(0, value.find_first_not_of("0123456789")));
  }
  std::sort(rivals.begin(), rivals.end());
  std::sort(cards.begin(), cards.end());
  EXPECT_EQ(cards, rivals);
  expectResult(result, true);
  // The podium shows the show's first three.
  const json& news = screenOf(walk, "news");
  ASSERT_TRUE(news.contains("podium"));
  const json& ranking = result["job"]["ranking"];
  for (std::size_t k = 0; k < news["podium"].size() && k < ranking.size(); ++k)
    EXPECT_EQ(news["podium"][k], ranking[k]["id"]) << k;
  const json& last = walk.back();
  EXPECT_EQ(last["current"], 8) << "no board behind it: the main screen";
  expectKept(area, server, "contest", false, walked.dump, last);
}
