// A player's day through the accounts driver, as the executable runs it against a fresh test
// server: a new guest plays the tutorial, then a job (whose result claims the achievements her
// start levels completed), a study course, a date waited out to its reward, the bag (a swap, a
// piece put on, an upgrade), friends (another player added by code, a box opened), the tasks and
// achievements (a task claimed, the claimed achievement on the wall), the shop and a cash pack,
// a login gift and a wish, the daily star, the three leaderboards and the quit dialog; a later
// start logs straight in with the role the day left, a third plays the contest once it has opened
// (its steps, the show, the podium, the result) and a fourth logs in with the role the contest
// left. Each ctest entry plays it once, headless or in a window on a virtual display. What each
// screen showed and the role at it are checked against the replies and against each other (the
// claims and the wish against their replies and the role just before them), the role at the end
// of each start against what the server gives the next login, and the server's log for
// refusals; the contact sheet and the dumps go to test-output/day/ for people to look at.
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

// Commands whose replies the day keeps.
constexpr int kDailyRewardKey = 10014;
constexpr int kWishKey = 10024;
constexpr int kRewardAchieveKey = 10027;

// The latest reply the day kept of that command, with the role just before it.
const json& keptReply(const json& day, int cmd) {
  const json& replies = day["replies"];
  for (auto it = replies.rbegin(); it != replies.rend(); ++it)
    if ((*it)["cmd"] == cmd) return *it;
  static const json none = json::object();
  ADD_FAILURE() << "no reply of command " << cmd;
  return none;
}

// A reward's currency gains by type, 1 to 5, from 0.
std::vector<int> gainsOf(const json& reward) {
  std::vector<int> gains(5, 0);
  for (const auto& c : reward.value("currency", json::array())) {
    int type = c["type"];
    if (type >= 1 && type <= 5) gains[static_cast<std::size_t>(type - 1)] += c["value"].get<int>();
  }
  return gains;
}

// The purse of a daily rewards' screen as the day's role gives it, by type from 1.
std::vector<int> purseOf(const json& currency) {
  std::vector<int> out;
  for (int type = 1; type <= 5; ++type) out.push_back(currency[std::to_string(type)]);
  return out;
}

// Each bag entry a reward's goods name is in the bag after it as the reply gives it: the slot,
// its kind, its id; with the bag before it, the count the reply adds on top of what was there.
void expectGoodsIn(const json& goods, const json& after, const json* before = nullptr) {
  for (const auto& good : goods) {
    const json& slot = good["index"];
    std::string index =
        slot.is_string() ? slot.get<std::string>() : std::to_string(slot.get<int>());
    ASSERT_TRUE(after.contains(index)) << good.dump();
    EXPECT_EQ(after[index]["team"], good["team"]) << good.dump();
    if (good.contains("id")) {
      EXPECT_EQ(after[index]["id"], good["id"]) << good.dump();
    }
    if (before && good.contains("count")) {
      int was = before->contains(index) ? (*before)[index]["count"].get<int>() : 0;
      EXPECT_EQ(after[index]["count"], was + good["count"].get<int>()) << good.dump();
    }
  }
}

// The daily rewards walk's bag entries ({slot: [kind, id, count]}) as the day's role has them.
json bagOfEntries(const json& entries) {
  json out = json::object();
  for (const auto& [index, e] : entries.items())
    out[index] = {{"team", e[0]}, {"id", e[1]}, {"count", e[2]}};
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
    // The contest's job needs singing and fame of 30: her levels after some days of study. They
    // complete the achievements of singing and fame levels too, which the job's result claims.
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
    // What the claims and the wish put in the bag is the server's too, in the slots the replies
    // named (stacks may have grown since), and the achievements stay granted.
    for (int cmd : {kDailyRewardKey, kWishKey, kRewardAchieveKey}) {
      const json& reply = keptReply(day.dump["day"], cmd)["reply"];
      json rewards = reply.contains("list") ? reply["list"] : json::array({reply});
      for (const auto& r : rewards)
        expectGoodsIn(r["reward"].value("goods", json::array()), logged["bag"]);
    }
    for (const auto& entry : keptReply(day.dump["day"], kRewardAchieveKey)["reply"]["list"])
      for (const auto& h : logged["honors"])
        if (h["id"] == entry["id"]) {
          EXPECT_EQ(h["state"], 2) << h.dump();
        }

    // A start after the contest has opened plays it.
    auto contest = start("day-contest", "contest-" + mode, window);
    ASSERT_TRUE(contest.run.exitedWith(0)) << contest.run.out << contest.run.err;
    EXPECT_EQ(contest.run.out.rfind("contested ", 0), 0u) << contest.run.out << contest.run.err;
    EXPECT_EQ(told(contest.run.err, "finding "), std::vector<std::string>{}) << contest.run.err;
    ASSERT_TRUE(contest.dump.is_object()) << "no dump";
    expectTheContest(contest.dump);
    if (HasFatalFailure()) return;

    // The start after it logs in with the role the contest left: its reward is the server's.
    auto after = start("", "after-contest-" + mode, window);
    ASSERT_TRUE(after.run.exitedWith(0)) << after.run.out << after.run.err;
    const json& contested = contest.dump["day"]["role"];
    const json& again = after.dump["role"]["day"];
    for (const char* part : {"funKey", "currency", "bag", "girls", "tasks"})
      EXPECT_EQ(again[part], contested[part]) << part;
    EXPECT_EQ(kept(again["honors"]), kept(contested["honors"]));

    // No command of the day was refused: the player caused none.
    for (const auto& entry : server_->requests())
      EXPECT_FALSE(entry.contains("error_code")) << entry.dump();
  }

  // The contest: its show's scores, first places and the story of her place, then the result
  // with the reward and the place the reply gave.
  static void expectTheContest(const json& dump) {
    const json& walk = dump["day"]["parts"]["result-contest"]["walk"];
    std::vector<std::string> held;
    for (const auto& h : walk)
      if (h["screen"] != "news left") held.push_back(h["screen"]);
    ASSERT_GE(held.size(), 6u);
    EXPECT_EQ(held.front(), "main screen");
    std::vector<std::string> tail(held.end() - 4, held.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"contest show", "news", "result", "main screen"}));
    const json& show = screenOf(walk, "contest show");
    const json& result = screenOf(walk, "result");
    const json& reply = result["reply"];
    ASSERT_TRUE(reply.contains("contest")) << reply.dump();
    EXPECT_EQ(result["popup"], "cc.vyx.velisse.item::AlertWorkResultItem");
    // The girl's score first; her rivals' scores each in a card.
    EXPECT_EQ(show["girl"][0]["value"].get<std::string>().rfind(
                  std::to_string(reply["contest"]["score"].get<int>()), 0),
              0u);
    EXPECT_EQ(show["rivals"].size(),
              json::parse("[" + reply["contest"]["score_team"].get<std::string>() + "]").size());
    // The first places as the contest ranked them, under the contest's name.
    const json& ranking = result["job"]["ranking"];
    ASSERT_TRUE(show.contains("tops")) << "the first places were not held";
    const json& tops = show["tops"]["cards"];
    ASSERT_EQ(tops.size(), std::min<std::size_t>(3, ranking.size()));
    for (std::size_t k = 0; k < tops.size(); ++k) {
      EXPECT_EQ(tops[k]["name"], ranking[k]["name"]) << k;
      EXPECT_EQ(tops[k]["value"], "TOP" + std::to_string(k + 1)) << k;
    }
    EXPECT_EQ(show["tops"]["tip"],
              shippedCell("sys_contest", "1", "name") + shippedCell("ui", "CONTEST_TOP", "value"));
    // The story of her place: the shipped contest is the last, so first place has its own.
    int place = result["job"]["place"];
    EXPECT_EQ(place + 1, reply["contest"]["rank"]);
    ASSERT_TRUE(show.contains("placement")) << "the story of her place was not held";
    EXPECT_EQ(show["placement"]["type"], 7);
    EXPECT_EQ(show["placement"]["oid"], shippedCell("sys_contest", "1",
                                                    place == 0  ? "plot5"
                                                    : place < 3 ? "plot3"
                                                                : "plot4"));
    // The result pays the contest's reward by her place.
    json amounts = json::array();
    for (const auto& c : reply["contest"]["reward"]["currency"])
      amounts.push_back(std::to_string(c["value"].get<int>()));
    json rows = json::array();
    for (const auto& r : result["result"]["rewards"]) rows.push_back(r["value"]);
    EXPECT_EQ(rows, amounts);
    EXPECT_EQ(result["result"]["multiplier"], place == 0   ? 300
                                              : place == 1 ? 150
                                              : place == 2 ? 100
                                                           : 30);
    EXPECT_TRUE(result["result"]["close"]);
    // The podium shows the first three.
    const json& news = screenOf(walk, "news");
    ASSERT_TRUE(news.contains("podium"));
    for (std::size_t k = 0; k < news["podium"].size() && k < ranking.size(); ++k)
      EXPECT_EQ(news["podium"][k], ranking[k]["id"]) << k;
    EXPECT_EQ(walk.back()["current"], 8) << "back on the main screen";
    // The achievements her place completed, claimed at the result's end: the purse it shows
    // holds their rewards as the reply gives them.
    for (const auto& claim : dump["day"]["replies"]) {
      if (claim["cmd"] != kRewardAchieveKey) continue;
      std::vector<int> purse = purseOf(claim["before"]["currency"]);
      for (const auto& entry : claim["reply"]["list"]) {
        EXPECT_EQ(entry["state"], 2) << entry.dump();
        std::vector<int> gains = gainsOf(entry["reward"]);
        for (std::size_t t = 0; t < 5; ++t) purse[t] += gains[t];
      }
      EXPECT_EQ(result["purse"]["cash"], purse[0]);
      EXPECT_EQ(result["purse"]["gold"], purse[1]);
    }
  }

  // The screens the day held against the replies and the role they showed.
  static void expectTheDay(const velisse_test::DriverRun& day, const std::string& code) {
    const json& walk = day.dump["walk"];
    const json& parts = day.dump["day"]["parts"];
    std::vector<std::string> names = namesOf(walk);
    for (const char* screen :
         {"main screen", "achievements claimed", "study result", "piece put on", "upgrade",
          "upgrade, fed", "upgraded", "friends", "box opened", "friend added", "task claimed",
          "achievement claimed", "star screen", "star claimed", "quit dialog"})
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
                               {"achievement claimed", "AlertHonorItem"},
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

    expectTheClaims(day.dump["day"], walk);

    // Every step left out is told, with its reason, as the dump lists it; the day leaves none.
    std::vector<std::string> skipped;
    for (const auto& s : day.dump["day"]["skipped"])
      skipped.push_back(s["step"].get<std::string>() + ": " + s["why"].get<std::string>());
    EXPECT_EQ(told(day.run.err, "skipped "), skipped);
    EXPECT_EQ(skipped, std::vector<std::string>{});
  }

  // The achievements the job's result claimed, the login gift and the wish, each against its
  // reply and the role before and after it.
  static void expectTheClaims(const json& day, const json& walk) {
    // The achievements: those the start's levels completed, granted once, their rewards booked
    // by the time the main screen is back, and the first of them shown finished on the wall.
    const json& claim = keptReply(day, kRewardAchieveKey);
    const json& granted = claim["reply"]["list"];
    ASSERT_FALSE(granted.empty()) << claim.dump();
    const json& back = screenOf(walk, "achievements claimed");
    std::vector<int> expected = purseOf(claim["before"]["currency"]);
    json ids = json::array();
    for (const auto& entry : granted) {
      EXPECT_EQ(entry["state"], 2) << entry.dump();
      ids.push_back(entry["id"]);
      std::vector<int> gains = gainsOf(entry["reward"]);
      for (std::size_t t = 0; t < 5; ++t) expected[t] += gains[t];
      bool booked = false;
      for (const auto& h : back["role"]["honors"])
        if (h["id"] == entry["id"]) booked = h["state"] == 2;
      EXPECT_TRUE(booked) << entry.dump();
      std::string id = std::to_string(entry["id"].get<int>());
      EXPECT_EQ(gains[0], std::stoi("0" + shippedCell("sys_achievement", id, "reward_cash"))) << id;
      EXPECT_EQ(gains[1], std::stoi("0" + shippedCell("sys_achievement", id, "reward_gold"))) << id;
    }
    EXPECT_EQ(back["shown"]["ids"], ids);
    EXPECT_EQ(purseOf(back["role"]["currency"]), expected);
    const json& wall = screenOf(walk, "achievement claimed")["shown"];
    EXPECT_EQ(wall["id"], granted[0]["id"]);
    EXPECT_TRUE(wall["finished"]);
    EXPECT_FALSE(wall["grey"]);
    std::vector<int> shownGains(5, 0);
    for (const auto& item : wall["panel"])
      if (item["section"] == "reward" && item["icon"].get<std::string>().starts_with("ui/icon/c_"))
        shownGains[static_cast<std::size_t>(item["icon"].get<std::string>()[10] - '1')] =
            std::stoi(item["number"].get<std::string>());
    EXPECT_EQ(shownGains, gainsOf(granted[0]["reward"])) << wall["panel"].dump();

    // The daily rewards: the first login gift claimed, its reward and nothing else booked.
    const json& rewards = day["parts"]["awords"]["walk"];
    std::vector<std::string> names = namesOf(rewards);
    ASSERT_EQ(names, (std::vector<std::string>{"pass", "logins", "claimed", "wishes", "wished",
                                               "closed"}));
    const json& gift = keptReply(day, kDailyRewardKey);
    const json& claimed = screenOf(rewards, "claimed");
    EXPECT_EQ(claimed["shown"]["rows"][0]["id"], gift["reply"]["id"]);
    EXPECT_EQ(claimed["shown"]["rows"][0]["state"], 2);
    std::vector<int> purse = purseOf(gift["before"]["currency"]);
    EXPECT_EQ(screenOf(rewards, "logins")["role"]["purse"], json(purse));
    std::vector<int> gains = gainsOf(gift["reply"]["reward"]);
    for (std::size_t t = 0; t < 5; ++t) purse[t] += gains[t];
    EXPECT_EQ(claimed["role"]["purse"], json(purse));
    EXPECT_GT(gains[0] + gains[1], 0) << gift.dump();
    expectGoodsIn(gift["reply"]["reward"].value("goods", json::array()),
                  bagOfEntries(claimed["role"]["entries"]), &gift["before"]["bag"]);

    // The wish: the first box's price out, the reply's gain and goods in.
    const json& wish = keptReply(day, kWishKey);
    const json& wishes = screenOf(rewards, "wishes");
    const json& wished = screenOf(rewards, "wished");
    EXPECT_EQ(wished["shown"]["box"], wishes["shown"]["boxes"][0]["id"]);
    std::vector<int> was = purseOf(wish["before"]["currency"]);
    EXPECT_EQ(wishes["role"]["purse"], json(was));
    const json& box = wishes["shown"]["boxes"][0];
    was[static_cast<std::size_t>(box["type"].get<int>() - 1)] +=
        std::stoi(box["price"].get<std::string>());
    std::vector<int> won = gainsOf(wish["reply"]["reward"]);
    for (std::size_t t = 0; t < 5; ++t) was[t] += won[t];
    EXPECT_EQ(wished["role"]["purse"], json(was));
    const json& goods = wish["reply"]["reward"].value("goods", json::array());
    EXPECT_FALSE(goods.empty()) << wish.dump();
    expectGoodsIn(goods, bagOfEntries(wished["role"]["entries"]), &wish["before"]["bag"]);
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
