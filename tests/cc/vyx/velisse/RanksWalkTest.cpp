// The leaderboard walk of the accounts driver, as the executable runs it: a guest at feature
// level 6, ranked this week on the advert board and last period on the movie board, swipes the
// menu to the job ranking, opens it, swipes its pages to the movies, opens last period's podium
// there and swipes through its cards, goes back to a new board and closes it; then opens the
// talent ranking and swipes to the week's job total. Every tap and swipe goes through the stage.
// Once headless and once in a window on a virtual display, at once, each against a server of its
// own. What each board showed (lines, dots, headers, buttons) is checked against the rows the
// server sent, the seeded results and the role's girl; never pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/support/DriverRun.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "cc/vyx/velisse/support/Tutorial.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertWorkTopItem;
using nlohmann::json;

// The seeded results of the first guest (pid 1): this week's advert, last period's movie.
constexpr int ADVERT_JOB = 201;
constexpr int ADVERT_SCORE = 400;
constexpr int MOVIE_JOB = 501;
constexpr int MOVIE_SCORE = 900;
// Scores of the computer-run rows on a board without players (rankings.py).
constexpr int FILLER_LOW = 150;
constexpr int FILLER_HIGH = 1500;
// Whose portrait and name a player's card shows, and who names a line of no one.
constexpr const char* PLAYER_PERSON = "1004";

std::string cell(const std::string& table, const std::string& id, const std::string& column) {
  return Common::getConfigValue(table, id, column);
}

// The figures a score can show on a category's board: times each factor of the category.
std::set<std::string> figuresOf(std::int64_t score, int category) {
  std::ifstream in(fs::path(VELISSE_TEST_DIR) / ".." / "assets" / "data" / "zh-CN" /
                   "sys_job_rank.txs");
  std::set<std::string> out;
  std::string line;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n < 2 || line.empty()) continue;
    std::stringstream cut(line);
    std::string id, type, rate;
    std::getline(cut, id, '\t');
    std::getline(cut, type, '\t');
    std::getline(cut, rate, '\t');
    if (std::stoi(type) != category) continue;
    std::int64_t figure = score * std::stoll(rate);
    out.insert(figure >= 10000 ? std::to_string(figure / 10000) + "万" : std::to_string(figure));
  }
  return out;
}

const json& heldOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held.value("screen", "") == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

const json& entryOf(const json& list, int category) {
  for (const auto& entry : list)
    if (entry.value("type", 0) == category) return entry;
  static const json none = json::object();
  ADD_FAILURE() << "no entry of category " << category;
  return none;
}

std::vector<std::string> toldLines(const std::string& err, const std::string& prefix) {
  std::vector<std::string> found;
  std::stringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("driver: " + prefix)) found.push_back(line);
  return found;
}

class RanksWalk : public velisse_test::TablesTest {
 protected:
  struct Walk {
    velisse_test::GameRun run;
    json dump;
    std::vector<json> requests;
  };

  void SetUp() override {
    velisse_test::TablesTest::SetUp();
    for (const char* table : {"ui", "sys_npc", "sys_job"}) velisse_test::shippedTable(table);
  }

  void TearDown() override {
    std::error_code ec;
    for (const auto& area : areas_) fs::remove_all(area, ec);
    velisse_test::TablesTest::TearDown();
  }

  Walk walk(const std::string& name, bool window) {
    fs::path area = fs::temp_directory_path() /
                    ("velisse-ranks-walk-" + name + "-" + std::to_string(std::random_device{}()));
    {
      std::lock_guard<std::mutex> lock(areasLock_);
      areas_.push_back(area);
    }
    fs::create_directories(area);
    fs::path periods = area / "periods.json";
    std::ofstream(periods)
        << json{{"current",
                 {{{"pid", "1"}, {"category", 2}, {"job", ADVERT_JOB}, {"score", ADVERT_SCORE}}}},
                {"previous",
                 {{{"pid", "1"}, {"category", 5}, {"job", MOVIE_JOB}, {"score", MOVIE_SCORE}}}}}
               .dump();
    testsupport::TestServer::Options options;
    options.startFunKey = 6;
    options.seed = 23;
    options.periods = periods.string();
    testsupport::TestServer server(options);
    EXPECT_TRUE(server.running());

    Walk w;
    auto driven = velisse_test::runDriver(
        area, server,
        {.name = "ranks-walk-" + name, .window = window, .walk = "ranks", .limitMs = 100000});
    w.run = driven.run;
    w.dump = driven.dump;
    w.requests = server.requests();
    std::ofstream(fs::path(VELISSE_TEST_OUTPUT) / ("ranks-walk-" + name + ".log")) << w.run.err;
    return w;
  }

  // The requests of a command, with their fields by name.
  static std::vector<json> sent(const Walk& w, int showId) {
    std::vector<json> found;
    for (const auto& r : w.requests) {
      json fields = json::object();
      for (const auto& f : r["fields"]) fields[f[0].get<std::string>()] = f[1];
      if (fields.value("showId", "") == std::to_string(showId)) found.push_back(fields);
    }
    return found;
  }

  // A job leaderboard page's lines against the rows of its category the server sent.
  static void expectJobLines(const json& shown, int page, const std::string& girl) {
    int category = AlertWorkTopItem::categoryOf(page);
    SCOPED_TRACE("page " + std::to_string(page));
    const json& rows = entryOf(shown["reply"]["list"], category)["rank_list"];
    const json& lines = shown["lines"][page];
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const json& line = lines[i];
      SCOPED_TRACE("line " + std::to_string(i));
      EXPECT_EQ(line["type"], category);
      EXPECT_EQ(line["x"], page * AlertWorkTopItem::PAGE);
      EXPECT_EQ(line["y"], static_cast<int>(i) * AlertWorkTopItem::LINE_STEP);
      json row = i < rows.size() ? rows[i] : json();
      EXPECT_EQ(line["row"], row);
      if (i < 5) {
        EXPECT_EQ(line["place"], std::to_string(i + 1)) << "places 1-5 by position";
      }
      if (row.is_null()) {
        EXPECT_EQ(line["place"], "-");
        EXPECT_EQ(line["name"], girl);
        EXPECT_EQ(line["job"], "--");
        EXPECT_EQ(line["figure"], "--");
        continue;
      }
      if (i == 5) {
        EXPECT_EQ(line["place"], std::to_string(row["rank"].get<int>()));
      }
      std::string who = row["player_id"] == 0
                            ? cell("sys_npc", std::to_string(row["gf_id"].get<int>()), "name")
                            : girl;
      EXPECT_EQ(line["name"], who);
      EXPECT_EQ(line["job"], cell("sys_job", std::to_string(row["job_id"].get<int>()), "name"));
      EXPECT_EQ(figuresOf(row["score"].get<int>(), category).count(line["figure"]), 1u)
          << line["figure"];
    }
  }

  // The job leaderboard on a page: its look, its lines, its buttons, against the server's reply.
  static void expectJobBoard(const json& held, int page, const std::string& girl) {
    static const char* const looks[][4] = {
        {"ad_top.png", "ad_t.png", "popularity_t.png", "2"},
        {"song_top.png", "song_t.png", "sales_t.png", "3"},
        {"movie_top.png", "movie_t.png", "boxoffice_t.png", "5"}};
    const json& shown = held["shown"];
    const auto* look = looks[page];
    EXPECT_EQ(shown["page"], page);
    EXPECT_EQ(shown["sliderIndex"], page);
    EXPECT_EQ(shown["dots"], json({{"count", 3}, {"index", page}}));
    EXPECT_EQ(shown["header"], look[0]);
    EXPECT_EQ(shown["headings"], json({"tops_t.png", "artist_t.png", look[1], look[2]}));
    EXPECT_EQ(shown["period"], cell("ui", std::string("TOP_WORD_") + look[3], "value") + ":" +
                                   cell("ui", std::string("TOP_TIME_") + look[3], "value"));
    // Every page's lines are there whatever page shows.
    for (int p = 0; p < AlertWorkTopItem::PAGES; ++p) expectJobLines(shown, p, girl);
    // The claim only where last period ranked the guest; the podium's button on every page, as
    // last period's boards all have rows, centred when alone.
    bool claim = AlertWorkTopItem::categoryOf(page) == 5;
    EXPECT_EQ(shown["claim"]["visible"], claim);
    EXPECT_EQ(shown["previous"]["visible"], true);
    EXPECT_EQ(shown["previous"]["x"],
              claim ? AlertWorkTopItem::PREVIOUS_BESIDE_X : AlertWorkTopItem::PREVIOUS_ALONE_X);
    EXPECT_EQ(held["role"]["funKey"], 6);
  }

  // The server's rows, as seeded: this week the guest leads the adverts (the computer-run rows
  // drawn in her range), the other boards are computer-run; last period's movie reward waits.
  static void expectSeededRows(const json& reply) {
    std::vector<int> order;
    for (const auto& entry : reply["list"]) order.push_back(entry["type"]);
    EXPECT_EQ(order, (std::vector<int>{5, 2, 3})) << "the server's own order";
    const json& adverts = entryOf(reply["list"], 2)["rank_list"];
    ASSERT_EQ(adverts.size(), 6u);
    EXPECT_EQ(adverts[0]["player_id"], 1);
    EXPECT_EQ(adverts[0]["job_id"], ADVERT_JOB);
    EXPECT_EQ(adverts[0]["score"], ADVERT_SCORE);
    EXPECT_EQ(adverts[0]["rank"], 1);
    EXPECT_EQ(adverts[5], adverts[0]) << "the own row";
    for (int i = 1; i < 5; ++i) {
      EXPECT_EQ(adverts[i]["player_id"], 0);
      EXPECT_EQ(adverts[i]["score"], ADVERT_SCORE);
    }
    for (int category : {3, 5}) {
      const json& rows = entryOf(reply["list"], category)["rank_list"];
      ASSERT_EQ(rows.size(), 5u) << category;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["player_id"], 0);
        EXPECT_GE(rows[i]["score"], FILLER_LOW);
        EXPECT_LE(rows[i]["score"], FILLER_HIGH);
        if (i) {
          EXPECT_LE(rows[i]["score"], rows[i - 1]["score"]) << "best first";
        }
      }
    }
    EXPECT_EQ(entryOf(reply["list"], 5)["reward"], json({{"is_reward", false}}));
    EXPECT_EQ(entryOf(reply["list"], 2)["reward"], json::object());
  }

  // Last period's movie podium on a page: the first three places, the cards by place.
  static void expectPodium(const json& held, int page, const json& handed,
                           const std::string& girl) {
    const json& shown = held["shown"];
    EXPECT_EQ(shown["category"], 5);
    EXPECT_EQ(shown["page"], page);
    EXPECT_EQ(shown["dots"], json({{"count", 3}, {"index", page}}));
    EXPECT_EQ(shown["reply"], handed) << "the board's last ranking, handed over";
    EXPECT_EQ(shown["title"], cell("ui", "PRETOP_TIP3", "value"));
    const json& rows = entryOf(handed["pre_list"], 5)["rank_list"];
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0]["player_id"], 1) << "the guest won last period";
    EXPECT_EQ(rows[0]["score"], MOVIE_SCORE);
    EXPECT_EQ(rows[0]["gf_name"], girl);

    const json& places = shown["places"];
    ASSERT_EQ(places.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(places[i]["index"], i);
      int person = rows[i]["player_id"] == 0 ? rows[i]["gf_id"].get<int>() : 1004;
      EXPECT_EQ(places[i]["person"], person) << i;
    }
    EXPECT_LT(places[1]["x"], places[0]["x"]);
    EXPECT_LT(places[0]["x"], places[2]["x"]);

    const json& cards = shown["cards"];
    ASSERT_EQ(cards.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("card " + std::to_string(i));
      const json& row = rows[i];
      const json& card = cards[i];
      bool player = row["player_id"] != 0;
      std::string person = player ? PLAYER_PERSON : std::to_string(row["gf_id"].get<int>());
      EXPECT_EQ(card["icon"], cell("sys_npc", person, "icon"));
      EXPECT_EQ(card["name"],
                player ? row["gf_name"].get<std::string>() : cell("sys_npc", person, "name"));
      int score = row["score"];
      int ability = row["ability_score"];
      EXPECT_EQ(card["job"], cell("sys_job", std::to_string(row["job_id"].get<int>()), "name") +
                                 ":" + std::to_string(score) + "分");
      EXPECT_EQ(card["talent"], "演员才艺:" + std::to_string(ability) + "分");
      EXPECT_EQ(card["total"], "总分：" + std::to_string(score + ability));
      // Places 1-3 on the second page, 4 and 5 on the third.
      int on = 1 + i / 3;
      EXPECT_GE(card["x"], on * 550);
      EXPECT_LT(card["x"], (on + 1) * 550);
    }
    EXPECT_EQ(cards[0]["job"], cell("sys_job", std::to_string(MOVIE_JOB), "name") + ":900分");
  }

  // A talent page's lines, own line and look against the ranking the server sent.
  static void expectTalentBoard(const json& held, int page, const std::string& girl) {
    const json& shown = held["shown"];
    const json& reply = shown["reply"];
    EXPECT_EQ(shown["page"], page);
    EXPECT_EQ(shown["dots"], json({{"count", 15}, {"index", page}}));
    EXPECT_EQ(reply["type"], shown["type"]);
    EXPECT_EQ(reply["code"], shown["code"]);
    const json& list = reply["list"];
    const json& lines = shown["lines"];
    ASSERT_EQ(lines.size(), list.size());
    auto expectLine = [&](const json& line, const json& data) {
      EXPECT_EQ(line["line"], data);
      int rank = data.value("rank", 0);
      EXPECT_EQ(line["place"], rank ? std::to_string(rank) : "-");
      EXPECT_EQ(line["name"], data["gf_name"]);
      int value = data.value("value", 0);
      EXPECT_EQ(line["value"], value ? std::to_string(value) : "--");
      EXPECT_EQ(line["scheme"], page % 2);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i));
      expectLine(lines[i], list[i]);
      EXPECT_EQ(lines[i]["y"], static_cast<int>(i) * 57);
      if (i) {
        EXPECT_GE(list[i - 1]["value"], list[i]["value"]) << "best first";
      }
    }
    expectLine(shown["own"], reply["player_rank"]);
    EXPECT_EQ(reply["player_rank"]["gf_name"], girl);
    EXPECT_EQ(reply["player_rank"]["player_id"], 1);
    EXPECT_EQ(held["role"]["funKey"], 6);
  }

  std::mutex areasLock_;
  std::vector<fs::path> areas_;
};

}  // namespace

TEST_F(RanksWalk, HeadlessAndInAWindowTheBoardsShowTheServersRows) {
  auto inWindow = std::async(std::launch::async, [this] { return walk("window", true); });
  std::vector<Walk> walks;
  walks.push_back(walk("headless", false));
  walks.push_back(inWindow.get());
  for (const Walk& w : walks) {
    ASSERT_TRUE(w.run.exitedWith(0)) << w.run.out << w.run.err;
    ASSERT_EQ(w.run.out.rfind("ranked ", 0), 0u) << w.run.out << w.run.err;
    EXPECT_EQ(toldLines(w.run.err, "finding "), std::vector<std::string>{});
    ASSERT_TRUE(w.dump.is_object()) << "no dump";
    const json& walk = w.dump["walk"];
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    ASSERT_EQ(names,
              (std::vector<std::string>{
                  "job board", "job board, page 1", "job board, page 2", "podium", "podium, page 1",
                  "podium, page 2", "job board, back", "talent board", "talent board, page 1"}));
    // Each of them held to the screen checks.
    for (const char* screen :
         {"job leaderboard", "job leaderboard: page 1", "job leaderboard: page 2",
          "previous period podium", "previous period podium: places 1 to 3",
          "previous period podium: places 4 and 5", "job leaderboard: back from the podium",
          "talent leaderboard", "talent leaderboard: page 1"})
      EXPECT_EQ(toldLines(w.run.err, std::string(screen) + " after ").size(), 1u) << screen;

    EXPECT_EQ(w.dump["role"]["funKey"], 6);
    std::string girl = w.dump["role"]["girls"][0]["name"];
    ASSERT_FALSE(girl.empty());
    EXPECT_EQ(walk[0]["role"]["girl"], girl);

    // The job leaderboard: one ranking, shown page by page in category order.
    const json& board = heldOf(walk, "job board");
    expectSeededRows(board["shown"]["reply"]);
    if (HasFatalFailure()) return;
    expectJobBoard(board, 0, girl);
    for (int page : {1, 2}) {
      const json& held = heldOf(walk, "job board, page " + std::to_string(page));
      EXPECT_EQ(held["shown"]["reply"], board["shown"]["reply"]) << "lines follow a reply only";
      expectJobBoard(held, page, girl);
    }

    // The podium from the movie page, each of its pages.
    const json& handed = heldOf(walk, "job board, page 2")["shown"]["reply"];
    expectPodium(heldOf(walk, "podium"), 0, handed, girl);
    expectPodium(heldOf(walk, "podium, page 1"), 1, handed, girl);
    expectPodium(heldOf(walk, "podium, page 2"), 2, handed, girl);
    // Back: a new board on its first page, with a ranking of its own.
    expectJobBoard(heldOf(walk, "job board, back"), 0, girl);
    EXPECT_EQ(sent(w, Command::JOB_RANK_KEY).size(), 2u) << "each board asks once";

    // The talent leaderboard: the ability ranking, then the week's job total.
    const json& talent = heldOf(walk, "talent board");
    expectTalentBoard(talent, 0, girl);
    const json& abilities = talent["shown"];
    EXPECT_EQ(abilities["type"], 51);
    EXPECT_EQ(abilities["header"], "ab_top.png");
    EXPECT_EQ(abilities["title"], "ab_t.png");
    std::string tip = cell("ui", "TOP_TIP1", "value");
    auto cut = tip.find("\\n");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(abilities["tip"], tip.substr(0, cut) + "\n" + tip.substr(cut + 2));
    EXPECT_TRUE(abilities["reward"]["visible"].get<bool>());
    EXPECT_EQ(abilities["reply"]["list"].size(), 10u) << "the guest and the computer-run girls";
    EXPECT_GT(abilities["reply"]["player_rank"]["rank"], 0);

    const json& total = heldOf(walk, "talent board, page 1");
    expectTalentBoard(total, 1, girl);
    const json& week = total["shown"];
    EXPECT_EQ(week["type"], 13);
    EXPECT_EQ(week["header"], "fy_top.png");
    EXPECT_EQ(week["title"], "ot_t.png");
    EXPECT_EQ(week["tip"], "  " + cell("ui", "TOP_TIP2", "value"));
    EXPECT_FALSE(week["reward"]["visible"].get<bool>());
    // The week's scores summed: the seeded advert alone.
    EXPECT_EQ(
        week["reply"]["list"],
        json::array({{{"gf_name", girl}, {"value", ADVERT_SCORE}, {"player_id", 1}, {"rank", 1}}}));
    auto ranks = sent(w, Command::RANK_KEY);
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0]["type"], "51");
    EXPECT_EQ(ranks[0]["code"], "0");
    auto totals = sent(w, Command::TOTAL_JOB_RANK_KEY);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_FALSE(totals[0].contains("type")) << "no fields";
    EXPECT_FALSE(totals[0].contains("code"));
  }
}
