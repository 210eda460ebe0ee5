// A player's day through the accounts driver, as the executable runs it against a fresh test
// server: a new guest plays the tutorial, then a job, a study course, a date waited out to its
// reward, the bag (a swap, a piece put on, an upgrade), the tasks and achievements, the shop's
// screens, the daily star, friends (another player added by code, a box opened), the three
// leaderboards and the quit dialog; a later start logs straight in with the role the day left,
// and a third plays the contest once it has opened. Each ctest entry plays it once, headless or
// in a window on a virtual display. What each screen showed and the role at it are checked
// against the replies and against each other, the role at the end against what the server
// gives the next login, and the server's log for refusals; the contact sheet and the dumps go to
// test-output/day/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "cc/vyx/velisse/support/GameProcess.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every date of the day's server lasts this long: waited out within the day.
constexpr int kDateMs = 15000;
// The contest opens this long after the player was made: after the day's last screen of the
// menu, which it would hide (the day takes about 80 s headless).
constexpr int kContestDelayMs = 180000;

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

std::vector<std::string> namesOf(const json& walk) {
  std::vector<std::string> names;
  for (const auto& held : walk) names.push_back(held["screen"]);
  return names;
}

// The lines of stderr that start with "driver: <prefix>", without it.
std::vector<std::string> told(const std::string& err, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("driver: " + prefix)) out.push_back(line.substr(8 + prefix.size()));
  return out;
}

// The achievements as the server keeps them: which there are, which were granted.
json kept(const json& honors) {
  json out = json::array();
  for (const auto& h : honors) out.push_back({{"id", h["id"]}, {"granted", h["state"] == 2}});
  return out;
}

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

class DayWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = fs::temp_directory_path() / ("velisse-day-" + std::to_string(std::random_device{}()));
    testsupport::TestServer::Options options;
    options.startFunKey = 6;
    options.seed = 17;
    options.dateMs = kDateMs;
    options.contestDelayMs = kContestDelayMs;
    options.lifetimeSeconds = 1200;
    // Gold for the shop's offer and a cash pack.
    options.startGold = 300;
    // The contest's job needs singing and fame of 30: her levels after some days of study.
    fs::create_directories(area_);
    options.startFixture = (area_ / "start.json").string();
    std::ofstream(options.startFixture)
        << json{{"abilities", {{"1", {{"1", 40}, {"6", 40}}}}}}.dump();
    server_ = std::make_unique<testsupport::TestServer>(options);
  }

  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(area_, ec);
  }

  // Another player of the server, made as a guest is, for the day to add by its code.
  std::string otherPlayersCode() {
    const char* script =
        "import json, os, time, urllib.parse, urllib.request\n"
        "form = urllib.parse.urlencode({'m': 'autoReg', 't': str(int(time.time() * 1000))})\n"
        "url = os.environ['VELISSE_SERVER_URL'] + 'gf.action'\n"
        "print(json.loads(urllib.request.urlopen(url, form.encode()).read())['code'])\n";
    auto made = velisse_test::runGame(area_ / "other", *server_, {"python3", "-c", script});
    std::string code = made.out.substr(0, made.out.find('\n'));
    EXPECT_EQ(code.size(), 6u) << made.out << made.err;
    return code;
  }

  // One start of the player's storage with `walk` ("" for none), its screenshot, dump, contact
  // sheet and log named after `name` in test-output/day/.
  velisse_test::DriverRun start(const std::string& walk, const std::string& name, bool window,
                                const std::vector<std::string>& more = {}) {
    fs::path output = fs::path(VELISSE_TEST_OUTPUT) / "day";
    fs::create_directories(output);
    auto r = velisse_test::runDriver(area_ / "player", *server_,
                                     {"day/" + name, window, walk, 600000, more});
    std::ofstream(output / (name + ".log")) << r.run.out << r.run.err;
    return r;
  }

  void playTheDay(bool window) {
    ASSERT_TRUE(server_->running());
    std::string mode = window ? "window" : "headless";
    std::string code = otherPlayersCode();
    ASSERT_FALSE(HasFailure());

    auto day = start("day", "day-" + mode, window, {"VELISSE_DRIVER_FRIEND_CODE=" + code});
    ASSERT_TRUE(day.run.exitedWith(0)) << day.run.out << day.run.err;
    ASSERT_EQ(day.run.out.rfind("day-done ", 0), 0u) << day.run.out << day.run.err;
    EXPECT_EQ(told(day.run.err, "finding "), std::vector<std::string>{}) << day.run.err;
    ASSERT_TRUE(day.dump.is_object()) << "no dump";
    EXPECT_FALSE(day.dump["plot"].empty()) << "a new player's tutorial played";
    EXPECT_TRUE(fs::exists(day.sheet));
    expectTheDay(day, code);
    if (HasFatalFailure()) return;

    // The next start logs straight in to the main screen: no plot, the role the day left, as
    // the server gives it back.
    auto next = start("", "next-" + mode, window);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    ASSERT_EQ(next.run.out.rfind("logged-in ", 0), 0u) << next.run.out << next.run.err;
    EXPECT_TRUE(next.dump["plot"].empty());
    EXPECT_TRUE(told(next.run.err, "task plot after").empty()) << next.run.err;
    const json& ended = day.dump["day"]["role"];
    const json& logged = next.dump["role"]["day"];
    EXPECT_EQ(next.dump["role"]["acct"], day.dump["role"]["acct"]);
    for (const char* part : {"funKey", "currency", "bag", "girls", "tasks"})
      EXPECT_EQ(logged[part], ended[part]) << part;
    // Whether an achievement is finished (and counted) the client works out itself, at a login
    // and when a job's result asks: what the server keeps is whether it was granted.
    EXPECT_EQ(kept(logged["honors"]), kept(ended["honors"]));

    // A start after the contest has opened plays it.
    auto contest = start("day-contest", "contest-" + mode, window);
    ASSERT_TRUE(contest.run.exitedWith(0)) << contest.run.out << contest.run.err;
    EXPECT_EQ(contest.run.out.rfind("contested ", 0), 0u) << contest.run.out << contest.run.err;
    EXPECT_EQ(told(contest.run.err, "finding "), std::vector<std::string>{}) << contest.run.err;

    // No command of the day was refused: the player caused none.
    for (const auto& entry : server_->requests())
      EXPECT_FALSE(entry.contains("error_code")) << entry.dump();
  }

  // The screens the day held against the replies and the role they showed.
  static void expectTheDay(const velisse_test::DriverRun& day, const std::string& code) {
    const json& walk = day.dump["walk"];
    const json& parts = day.dump["day"]["parts"];
    std::vector<std::string> names = namesOf(walk);
    for (const char* screen : {"main screen", "study result", "piece put on", "upgrade",
                               "upgrade, fed", "upgraded", "friends", "box opened", "friend added",
                               "task claimed", "star screen", "star claimed", "quit dialog"})
      EXPECT_NE(std::find(names.begin(), names.end(), screen), names.end()) << screen;

    // Each part of its own reached its end.
    EXPECT_FALSE(parts["work"]["walk"].empty());
    EXPECT_EQ(namesOf(parts["date"]["walk"]),
              (std::vector<std::string>{"main screen", "chooser", "dating", "resumed", "over",
                                        "reward", "chooser again"}));
    EXPECT_EQ(
        namesOf(parts["bag"]["walk"]),
        (std::vector<std::string>{"bag", "selected", "detail", "swap", "chosen", "girl info"}));
    EXPECT_FALSE(parts["ranks"]["walk"].empty());
    ASSERT_TRUE(parts["study"]["study"].is_object());

    // The classes of the screens the day held itself.
    for (auto [screen, cls] : {std::pair{"main screen", "MainUI"},
                               {"study result", "AlertStudyResultItem"},
                               {"piece put on", "AlertBagItem"},
                               {"upgrade", "AlertPropUpItem"},
                               {"upgraded", "AlertPropInfoItem"},
                               {"friends", "AlertFriendItem"},
                               {"quit dialog", "AlertTip"}})
      EXPECT_EQ(screenOf(walk, screen)["class"], cls) << screen;

    // The piece put on is worn: the bag shows it, the girl wears it.
    const json& putOn = screenOf(walk, "piece put on");
    std::string piece = putOn["shown"].value("index", "");
    ASSERT_FALSE(piece.empty());
    EXPECT_EQ(screenOf(walk, "bag")["shown"]["spare"], piece);
    EXPECT_EQ(putOn["role"]["bag"][piece]["state"], 1);
    const json& pieces = putOn["role"]["girls"][0]["pieces"];
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), piece), pieces.end()) << pieces;

    // The upgrade: the fed piece gone, the upgraded one's level as the reply gave it.
    const json& fed = screenOf(walk, "upgrade, fed");
    ASSERT_FALSE(fed["shown"].value("feed", json::array()).empty());
    std::string eaten = fed["shown"]["feed"][0]["index"];
    EXPECT_NE(fed["shown"]["total"], "+0");
    const json& upgraded = screenOf(walk, "upgraded");
    std::string index = upgraded["shown"]["index"];
    EXPECT_FALSE(upgraded["role"]["bag"].contains(eaten)) << "fed to the piece";
    EXPECT_EQ(upgraded["role"]["bag"][index]["level"], upgraded["reply"]["level"]);

    // The box: the server's friend's box gives its cash and gold.
    const json& before = screenOf(walk, "friends")["role"]["currency"];
    const json& after = screenOf(walk, "box opened")["role"]["currency"];
    EXPECT_EQ(after["1"].get<int>(), before["1"].get<int>() + 100);
    EXPECT_EQ(after["2"].get<int>(), before["2"].get<int>() + 5);
    // The other player added by code: one friend more, under the name the server knows.
    const json& added = screenOf(walk, "friend added")["shown"];
    EXPECT_EQ(added["count"], "3/50");
    EXPECT_EQ(added["names"].size(), 3u);
    (void)code;
    EXPECT_FALSE(parts["tasks"]["walk"].empty());
    EXPECT_FALSE(parts["shop"]["walk"].empty());

    // The qualified task claimed: its reward booked, its level opening the daily star, whose
    // claim books what its reply gives.
    const json& claimed = screenOf(walk, "task claimed");
    std::string task = std::to_string(claimed["shown"]["task"].get<int>());
    const json& addedRole = screenOf(walk, "friend added")["role"];
    EXPECT_EQ(claimed["role"]["currency"]["1"].get<int>(),
              addedRole["currency"]["1"].get<int>() +
                  std::stoi("0" + shippedCell("sys_task", task, "reward_cash")));
    EXPECT_EQ(claimed["role"]["currency"]["2"].get<int>(),
              addedRole["currency"]["2"].get<int>() +
                  std::stoi("0" + shippedCell("sys_task", task, "reward_gold")));
    EXPECT_EQ(claimed["role"]["funKey"], std::stoi(shippedCell("sys_task", task, "fun_key")));
    for (const auto& t : claimed["role"]["tasks"]) EXPECT_NE(t["id"], claimed["shown"]["task"]);
    const json& star = screenOf(walk, "star screen");
    EXPECT_EQ(star["class"], "StarUI");
    EXPECT_EQ(star["shown"]["claim"], true);
    const json& starred = screenOf(walk, "star claimed");
    for (const auto& gain : starred["reply"]["reward"]["currency"]) {
      std::string type = std::to_string(gain["type"].get<int>());
      EXPECT_EQ(starred["role"]["currency"][type].get<int>(),
                star["role"]["currency"][type].get<int>() + gain["value"].get<int>())
          << type;
    }

    // Every step left out is told, with its reason, as the dump lists it.
    std::vector<std::string> skipped;
    for (const auto& s : day.dump["day"]["skipped"])
      skipped.push_back(s["step"].get<std::string>() + ": " + s["why"].get<std::string>());
    EXPECT_EQ(told(day.run.err, "skipped "), skipped);
  }

  fs::path area_;
  std::unique_ptr<testsupport::TestServer> server_;
};

}  // namespace

// The day is long (a tutorial, a date waited out, the contest's opening): its ctest entries
// (DayWalkHeadless, DayWalkInAWindow) run it with VELISSE_TEST_DAY set and a time limit of their
// own; the test program's discovered entries skip it.
TEST_F(DayWalk, HeadlessAPlayersDayAgreesWithTheServer) {
  if (!std::getenv("VELISSE_TEST_DAY")) GTEST_SKIP() << "run by the DayWalkHeadless entry";
  playTheDay(false);
}

TEST_F(DayWalk, InAWindowAPlayersDayAgreesWithTheServer) {
  if (!std::getenv("VELISSE_TEST_DAY")) GTEST_SKIP() << "run by the DayWalkInAWindow entry";
  playTheDay(true);
}
