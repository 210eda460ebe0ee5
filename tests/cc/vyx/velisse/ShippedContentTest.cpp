/*
 * Runs GoogleTest checks over the files under the source tree's assets directory. Before a test
 * runs, the fixture reads the resource list in data/init.xml, parses each table it finds into the
 * process-wide DataManager under the file's stem, and empties the store again afterwards. The
 * tests then follow ids from cell to cell through small helpers, rebuild the paths those cells
 * stand for and hand the files to the platform decoders. File helpers return an empty value
 * instead of failing, so the assertion at the point of use is what reports a missing file. ASSERT
 * guards the lookups that later lines dereference or index, while EXPECT lets a loop go on and
 * list further bad rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/EditNameAction.h"
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/item/ranks/TopsItem.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyTip.h"
#include "platform/core/Unicode.h"
#include "platform/io/Md5.h"
#include "platform/io/MovieFile.h"
#include "platform/io/PictureDecoder.h"
#include "platform/io/Xml.h"
#include "platform/media/AudioDuration.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

// Checks over the content the game ships: the tables load as the game loads them, every row is
// kept, the rows the screens name are there, every story ends, and every asset a table or a
// screen names is a file that decodes, with the size its screen lays it out by.

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Common;

// The root comes from the VELISSE_SOURCE_DIR build definition, so the tests read the source tree's
// assets whatever the working directory is. The path is built once, on first use.
const fs::path& assets() {
  static const fs::path dir = fs::path(VELISSE_SOURCE_DIR) / "assets";
  return dir;
}

// Reads in binary mode so that no line ending is translated. The carriage-return check and the
// manifest's digest and byte count depend on seeing the exact bytes. A file that can't be opened
// gives nullopt, while an empty file gives an empty string.
std::optional<std::string> readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing file and an empty one both come back as no bytes. Callers pass the result straight to
// a decoder and assert on what the decoder returns.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
  auto text = readText(path);
  return text ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>{};
}

// The path with the language marker expanded as the game expands it.
std::string expand(std::string path) {
  // Each pass replaces one marker, and the replacement holds no marker itself, so the loop ends.
  // The replacement brings its own slash: "data/{lang}sys_date.txs" becomes
  // "data/zh-CN/sys_date.txs".
  for (auto at = path.find("{lang}"); at != std::string::npos; at = path.find("{lang}"))
    path.replace(at, 6, "zh-CN/");
  return path;
}

// Cuts with the game's own splitter so that the tests see the same fields as the game. The parts
// are copied into owned strings, which lets a caller pass a temporary such as the result of
// cell().
std::vector<std::string> split(std::string_view text, char by) {
  std::vector<std::string> out;
  for (auto part : vorn::data::Config::split(text, std::string_view(&by, 1)))
    out.emplace_back(part);
  return out;
}

// An empty cell, "0" and "null" all stand for no reference. Story and touch chains end on any of
// the three.
bool named(const std::string& cell) {
  return !cell.empty() && cell != "0" && cell != "null";
}

// Returns the paths as the list writes them, with the language marker unexpanded and repeated
// entries kept. An unreadable or unparsable list gives no paths, so the fixture then loads no
// tables at all.
std::vector<std::string> resourcePaths() {
  std::vector<std::string> paths;
  auto text = readText(assets() / "data/init.xml");
  if (!text) return paths;
  auto doc = platform::Xml::parse(*text);
  if (!doc) return paths;
  for (const auto& res : platform::Xml::children(doc->child("Resource"), "res"))
    paths.push_back(platform::Xml::attribute(res, "path"));
  return paths;
}

// A missing file reaches the reader as empty bytes, so callers test the optional and need no
// separate check that the file exists.
std::optional<platform::MovieFile> readMovie(const fs::path& path) {
  return platform::MovieFile::read(readBytes(path));
}

// A frame number of 0 or below counts as the label being absent.
bool hasLabel(const platform::MovieFile& movie, const std::string& label) {
  return movie.frameOf(label) > 0;
}

// Reloads the tables for each test, so a test may rely on the store holding just what the resource
// list names. The store is shared by the whole process, which is why both SetUp and TearDown clear
// it.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears first as well, because other tests in the same binary may have left tables of their
    // own under the same names.
    vorn::data::DataManager::dispose(true);
    for (const auto& path : resourcePaths()) {
      auto bytes = readText(assets() / expand(path));
      // A file that can't be read is skipped silently here.
      // ResourceListNamesEveryTableAndEachFileExists is the test that reports it, by file and by
      // table name.
      if (!bytes) continue;
      auto config = std::make_shared<vorn::data::Config>();
      config->setParseLayer("\t");
      config->setParseStartRow(1);
      config->parseDatas(std::string_view(*bytes), true);
      // The key is the file name without directory or extension, so "data/zh-CN/sys_date.txs" is
      // stored as "sys_date". A path listed twice is added twice under one key.
      vorn::data::DataManager::add(fs::path(expand(path)).stem().string(), config);
    }
  }
  void TearDown() override { vorn::data::DataManager::dispose(true); }

  // A table that isn't loaded gives an empty list, and a loop over it would then pass without
  // checking anything. Tests that depend on such a loop need a check of their own that the table
  // has rows.
  static std::vector<std::string> ids(const std::string& table) {
    auto all = Common::getConfigAllObject(table);
    return all ? all->keys() : std::vector<std::string>{};
  }
  // The tests take an empty result to mean that there is nothing there, so most checks for a
  // required row compare against "".
  static std::string cell(const std::string& table, const std::string& id,
                          const std::string& column) {
    return Common::getConfigValue(table, id, column);
  }
  // Every (row id, cell) of a column, cells that name nothing left out.
  static std::vector<std::pair<std::string, std::string>> cells(const std::string& table,
                                                                const std::string& column) {
    // Blank cells drop out here, so a loop over the result can't notice a row that lacks the
    // column. Where every row must be filled, compare the size with that of ids(), as the refresh
    // price check does.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& id : ids(table))
      if (auto value = cell(table, id, column); named(value)) out.emplace_back(id, value);
    return out;
  }
};

TEST_F(ShippedContent, ResourceListNamesEveryTableAndEachFileExists) {
  auto paths = resourcePaths();
  // The counts are exact: 33 entries less the 2 repeats checked below leave 31 distinct paths.
  // Adding a table to the list means changing both numbers.
  EXPECT_EQ(paths.size(), 33u);
  std::set<std::string> distinct(paths.begin(), paths.end());
  EXPECT_EQ(distinct.size(), 31u);
  for (const auto& path : distinct) {
    EXPECT_TRUE(fs::is_regular_file(assets() / expand(path))) << path;
    // These two tables are the ones kept outside the language directory; any other path must start
    // with the language marker. The rfind from position 0 works as a starts-with test.
    bool plain = path == "data/sys_time_divide.txs" || path == "data/fun_key.txs";
    EXPECT_EQ(path.rfind(plain ? "data/" : "data/{lang}", 0), 0u) << path;
    EXPECT_TRUE(vorn::data::DataManager::contains(fs::path(expand(path)).stem().string())) << path;
  }
  for (auto twice : {"data/{lang}sys_date.txs", "data/{lang}sys_equip.txs"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), twice), 2) << twice;
}

// The loader silently drops a row whose cell count differs from its header, and keeps the
// first of two rows with one id: both would lose content without a word.
TEST_F(ShippedContent, EveryRowKeepsItsHeadersCellCountAndItsOwnId) {
  auto listed = resourcePaths();
  for (const auto& path : std::set<std::string>(listed.begin(), listed.end())) {
    auto text = readText(assets() / expand(path));
    ASSERT_TRUE(text) << path;
    // Lines are cut at '\n' alone, so a carriage return would stay in the last cell of its row and
    // spoil comparisons with it.
    EXPECT_EQ(text->find('\r'), std::string::npos) << path;
    auto lines = split(*text, '\n');
    ASSERT_GE(lines.size(), 2u) << path;
    auto header = split(lines[1], '\t');
    EXPECT_EQ(header[0], "id") << path;
    std::set<std::string> seen;
    std::size_t rows = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      // A final newline leaves one empty part at the end, which is no row. An empty line anywhere
      // else isn't excused and goes on to the cell count check.
      if (lines[i].empty() && i + 1 == lines.size()) break;
      auto row = split(lines[i], '\t');
      EXPECT_EQ(row.size(), header.size()) << path << " line " << i + 1;
      EXPECT_TRUE(seen.insert(row[0]).second) << path << " repeats id " << row[0];
      ++rows;
    }
    // Compares what the loader kept with the rows counted in the raw text. A file with 12 data
    // lines must give 12 keys, so a row dropped for whatever reason shows up here.
    EXPECT_EQ(ids(fs::path(expand(path)).stem().string()).size(), rows) << path;
  }
}

TEST_F(ShippedContent, FixedRowsAreThere) {
  // Text rows looked up by a fixed id. Only a value that isn't empty is asked for; the wording is
  // free apart from the placeholders checked below.
  for (auto id : {"TIP",
                  "TASK_FINISH",
                  "CHANG_NAME0",
                  "CHANG_NAME1",
                  "EDIT_NAME_TIP1",
                  "EDIT_NAME_TIP2",
                  "EDIT_NAME_TIP3",
                  "FRIEND_CODE",
                  "FRIEND_TIP1",
                  "FRIEND_TIP2",
                  "FRIEND_CODE_TIP1",
                  "FRIEND_CODE_TIP2",
                  "FRIEND_CODE_TIP3",
                  "FRIEND_MSG",
                  "BUY_APP",
                  "DAILY_STAR",
                  "TOP_STAR",
                  "VIP_TIP2",
                  "VIP_TIP3",
                  "WORK_TYPE",
                  "WORK_REFRESH",
                  "WORK_ENTER",
                  "WORK_PLAY",
                  "CHANGE_WIN",
                  "CHANG_FAIL",
                  "UNCHANGE_COUNT",
                  "CONTEST_SCORE",
                  "CONTEST_TOP",
                  "SCORE",
                  "TOP_WORD_2",
                  "TOP_TIME_2",
                  "TOP_WORD_3",
                  "TOP_TIME_3",
                  "TOP_WORD_5",
                  "TOP_TIME_5",
                  "PRETOP_TIP1",
                  "PRETOP_TIP2",
                  "PRETOP_TIP3",
                  "TOP_TIP1",
                  "TOP_TIP2",
                  "TOP_TIP",
                  "DATE_TIP1",
                  "DATE_TIP2",
                  "DATE_BUFF_TIME",
                  "DATE_BUY",
                  "MONTH",
                  "DATE",
                  "EVENT_TIP1",
                  "TASK_TIP1",
                  cc::vyx::velisse::item::AlertTaskingItem::RETRY_TEXT,
                  "HONOR_FINISH",
                  "DAILY_VIP_AWARDS",
                  "DAILY_LOGIN_AWARDS",
                  "DAILY_WINS_AWARDS",
                  "DAILY_USEGOLD_AWARDS",
                  "VIP_TIP1",
                  "VIP_TIP",
                  "VIP_TIME",
                  "VIP_BUY",
                  "TODAY_10GAME_WINS",
                  "TODAY_USEGOLD"})
    EXPECT_NE(cell("ui", id, "value"), "") << id;
  // Texts whose placeholders the screens fill.
  const std::map<std::string, std::string> placeholders = {
      {"TASK_FINISH", "{name}"}, {"FRIEND_MSG", "{s}"},    {"DAILY_STAR", "{name}"},
      {"WORK_TYPE", "{s}"},      {"WORK_ENTER", "{name}"}, {"CHANG_FAIL", "{n1}"},
      {"DATE_TIP2", "{%}"},      {"DATE_BUY", "{time}"},   {"HONOR_FINISH", "{name}"},
      {"VIP_TIME", "{time}"},    {"TODAY_USEGOLD", "{n}"}, {"EDIT_NAME_TIP1", "\\n"},
      {"TOP_TIP1", "\\n"},       {"TOP_STAR", "{n}"},      {"DATE_BUFF_TIME", "{time}"}};
  // The mark has to occur somewhere in the text. The "\\n" entries look for a backslash followed
  // by the letter n, as the table file writes it, and not for a real line break.
  for (const auto& [id, mark] : placeholders)
    EXPECT_NE(cell("ui", id, "value").find(mark), std::string::npos) << id;
  for (auto id : {"2", "3", "4"}) EXPECT_NE(cell("error", id, "value"), "") << id;

  EXPECT_EQ(cell("sys_role", "1", "bag_size"), "100");
  EXPECT_NE(cell("sys_role", "1", "wish_cost"), "");
  // The cell holds two fields joined by "_"; one or three would fail.
  EXPECT_EQ(split(cell("sys_role", "1", "max_normal_ap"), '_').size(), 2u);
  // Each comma-separated cost is one wish box and needs a text under its index from 0. Three costs
  // need WISH_BOX0, WISH_BOX1 and WISH_BOX2.
  for (int box = 0; box < static_cast<int>(split(cell("sys_role", "1", "wish_cost"), ',').size());
       ++box)
    EXPECT_NE(cell("ui", "WISH_BOX" + std::to_string(box), "value"), "") << box;

  for (int id = 1; id <= 15; ++id) {
    auto key = std::to_string(id);
    ASSERT_NE(Common::getConfigObject("fun_key", key), nullptr) << id;
    // Compares two truth values: row 14 must have a type other than "1", and the other fourteen
    // rows must have type "1".
    EXPECT_EQ(cell("fun_key", key, "type") == "1", id != 14) << id;
  }
  EXPECT_EQ(cell("fun_key", "1", "fun_key"), "0");

  for (auto id : {"10001", "1001", "1004"}) EXPECT_NE(cell("sys_npc", id, "name"), "") << id;
  // An icon is a plain number other than "0", since "0" would read as no picture.
  for (const auto& id : ids("sys_npc")) {
    auto icon = cell("sys_npc", id, "icon");
    EXPECT_TRUE(!icon.empty() && icon.find_first_not_of("0123456789") == std::string::npos &&
                icon != "0")
        << id;
  }

  ASSERT_NE(Common::getConfigObject("sys_task", "1"), nullptr);
  // std::stoi throws on an empty cell, so the row is asserted to exist first.
  EXPECT_GE(std::stoi(cell("sys_task", "1", "fun_key")), 1);
  // RewardsEndToEnd expects the pass to take 300 gold, so a new price has to be changed there too.
  EXPECT_EQ(cell("sys_vip", "1", "need_gold"), "300");
  // This row of the job table is a text and not a job. Its empty type keeps it out of
  // cells("sys_job", "type"), and so out of the job checks built on that list.
  EXPECT_EQ(cell("sys_job", "WORK_TIME_OUT", "value"), cell("ui", "WORK_TIME_OUT", "value"));
  EXPECT_EQ(cell("sys_job", "WORK_TIME_OUT", "type"), "");
  ASSERT_NE(Common::getConfigObject("sys_touch", "1_1_1"), nullptr);
}

TEST_F(ShippedContent, EveryScreenHasSomethingToShow) {
  // Collects the types in use and compares the whole set, so both a type that no job uses any more
  // and a new eighth type fail.
  std::set<std::string> jobTypes;
  for (const auto& [id, type] : cells("sys_job", "type")) jobTypes.insert(type);
  EXPECT_EQ(jobTypes, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  for (const auto& [id, type] : cells("sys_job", "type")) {
    // Looks up the level 1 row for the job's type. The assertion has to come before the price is
    // read through the pointer.
    auto price = Common::getConfigKey("sys_job_up", "type", type, "level", "1");
    ASSERT_NE(price, nullptr) << id;
    EXPECT_EQ(split(Common::cellText(*price, "refresh_currency"), ':').size(), 2u) << id;
  }
  // These four categories are also the ones whose job board tabs are checked in
  // PicturesDecodeWithTheSizesTheScreensUse.
  for (auto type : {"1", "2", "3", "5"})
    EXPECT_NE(Common::getConfigKeyObject("sys_job_rank", "type", type), nullptr) << type;
  // Every refresh price is one pair of a currency of the top bar's kinds and an amount, read the
  // same by the price tip and by the board; one category pays in cash, the others in gold.
  std::set<std::string> currencies;
  for (const auto& [id, price] : cells("sys_job_up", "refresh_currency")) {
    auto pair = split(price, ':');
    ASSERT_EQ(pair.size(), 2u) << id << " " << price;
    EXPECT_EQ(price.find(','), std::string::npos) << id;
    int type = std::stoi(pair[0]);
    EXPECT_TRUE(type >= 1 && type <= 5) << id;
    EXPECT_GT(std::stoi(pair[1]), 0) << id;
    currencies.insert(pair[0]);
  }
  EXPECT_EQ(currencies, (std::set<std::string>{"1", "2"}));
  // cells() leaves blanks out, so equal counts prove that no row lacks a price.
  EXPECT_EQ(ids("sys_job_up").size(), cells("sys_job_up", "refresh_currency").size())
      << "no row without a price";
  // A job's retry: "0", or a limit then pairs of a currency 1 to 5 and an amount above 0; the
  // jobs between them allow one, two and no retries, priced in gold, cash, or both.
  std::set<std::string> limits;
  // Gathers, for each job with a retry, the currencies of its price as one string. A price in both
  // currencies gives "12", in the order the cell lists them.
  std::set<std::string> priced;
  for (const auto& id : ids("sys_job")) {
    auto retry = cell("sys_job", id, "change_result");
    if (retry.empty() || retry == "0") {
      limits.insert("0");
      continue;
    }
    auto f = split(retry, ':');
    // A limit followed by whole pairs always makes an odd number of fields. For example,
    // "2:1:500:2:20" has five: limit 2, then 500 of currency 1 and 20 of currency 2, so it adds
    // "2" to the limits and "12" to the kinds.
    ASSERT_TRUE(f.size() >= 3 && f.size() % 2 == 1) << id << " " << retry;
    EXPECT_GT(std::stoi(f[0]), 0) << id;
    limits.insert(f[0]);
    std::string kinds;
    for (std::size_t i = 1; i + 1 < f.size(); i += 2) {
      int type = std::stoi(f[i]);
      EXPECT_TRUE(type >= 1 && type <= 5) << id;
      EXPECT_GT(std::stoi(f[i + 1]), 0) << id;
      kinds += f[i];
    }
    priced.insert(kinds);
  }
  // These values must occur somewhere among the jobs, but others are allowed. The kinds depend on
  // order: a cell that lists currency 2 before 1 gives "21" and doesn't count as "12".
  for (const char* limit : {"0", "1", "2"}) EXPECT_TRUE(limits.count(limit)) << limit;
  for (const char* kinds : {"1", "2", "12"}) EXPECT_TRUE(priced.count(kinds)) << kinds;
  // A card's note fits its row: "WORK_TYPE" and the remark in 30-point type across 300.
  for (const auto& [id, remark] : cells("sys_job", "remark")) {
    auto note = cell("ui", "WORK_TYPE", "value");
    // Replaces the three characters of "{s}". If the text lost its placeholder, find would give
    // npos and replace would throw std::out_of_range; FixedRowsAreThere checks that the
    // placeholder is there.
    note.replace(note.find("{s}"), 3, remark);
    // 300 over 30 leaves room for 10 UTF-16 units, with the fixed words of the note included in
    // the count.
    EXPECT_LE(platform::Unicode::utf16Length(note) * 30, 300u) << id << " " << note;
  }

  // The contest: its job is a category-6 job, rows numbered from 1, a rival per score.
  auto contests = ids("sys_contest");
  ASSERT_FALSE(contests.empty());
  // The keys must run "1", "2", "3" and so on in table order; a gap or a swapped pair of rows
  // fails.
  for (std::size_t i = 0; i < contests.size(); ++i) {
    EXPECT_EQ(contests[i], std::to_string(i + 1));
    // Two lookups in one: the contest's job cell gives a job id, and that job's type must be "6".
    // A job id with no row also fails, since its type can't be "6".
    EXPECT_EQ(cell("sys_job", cell("sys_contest", contests[i], "job"), "type"), "6");
    auto rivals = split(cell("sys_contest", contests[i], "npc"), ',');
    EXPECT_GE(rivals.size(), 2u);
    for (const auto& npc : rivals) EXPECT_NE(cell("sys_npc", npc, "name"), "") << npc;
  }

  // Courses for all seven abilities, each level's id naming its course row.
  for (int ability = 1; ability <= 7; ++ability) {
    // Zero or less is taken as no course at that level. The id must then also be a row in
    // sys_study, which holds the course itself.
    auto id = Common::getStudyId(ability, 1);
    EXPECT_GT(id, 0) << ability;
    EXPECT_NE(Common::getConfigObject("sys_study", std::to_string(id)), nullptr) << ability;
  }
  for (const auto& id : ids("sys_study_up")) {
    EXPECT_EQ(cell("sys_study_up", id, "id"), id);
    EXPECT_NE(Common::getConfigObject("sys_study", id), nullptr) << id;
  }

  // Dates, and events whose news resolve, of all three news kinds.
  EXPECT_GE(ids("sys_date").size(), 3u);
  std::set<std::string> newsTypes;
  bool namedHeadline = false;
  for (const auto& [id, news] : cells("sys_event", "news_id")) {
    ASSERT_NE(Common::getConfigObject("sys_news", news), nullptr) << id;
    auto type = cell("sys_news", news, "type");
    newsTypes.insert(type);
    // Only picture news fill the player's name into a headline.
    if (type == "1" && cell("sys_news", news, "title1").find("{name}") != std::string::npos)
      namedHeadline = true;
    // News of type 2 may come without a picture; the other types need one in pic1.
    if (type != "2") {
      EXPECT_TRUE(named(cell("sys_news", news, "pic1"))) << news;
    }
  }
  EXPECT_EQ(newsTypes, (std::set<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(namedHeadline);
  // Headlines are cut at their first "_", after which a colour index 1 to 6 follows.
  for (const auto& id : ids("sys_news"))
    for (auto column : {"title1", "title2"}) {
      auto title = cell("sys_news", id, column);
      if (title.empty()) continue;
      // A title such as "A new star_3" gives the headline and colour 3. A title with no "_" gives
      // one part and a second "_" gives three, and either stops the test.
      auto parts = split(title, '_');
      ASSERT_EQ(parts.size(), 2u) << id << " " << column;
      EXPECT_TRUE(parts[1].size() == 1 && parts[1][0] >= '1' && parts[1][0] <= '6') << id;
    }
  for (const auto& [id, events] : cells("sys_achievement", "active_events")) {
    // The cell is a pair, and its second field must be the id of a news row.
    auto fields = split(events, ':');
    ASSERT_EQ(fields.size(), 2u) << id;
    EXPECT_NE(Common::getConfigObject("sys_news", fields[1]), nullptr) << id;
  }

  // Equipment in every slot; clothes with a model for every girl.
  std::set<std::string> slots;
  for (const auto& [id, type] : cells("sys_equip", "type")) slots.insert(type);
  for (auto slot : {"1", "2", "3", "4"}) EXPECT_TRUE(slots.count(slot)) << slot;
  for (auto girl : {"1001", "1002"}) {
    // The special_role column holds a single digit, the last one of the girl's id: "1001" is
    // matched by "1".
    auto gid = std::string(1, girl[3]);
    // Becomes true once one piece of type 1 belongs to this girl and has an action of two fields.
    // Such pieces needn't all qualify; one is enough.
    bool dressed = false;
    for (const auto& [id, role] : cells("sys_equip", "special_role"))
      dressed |= role == gid && cell("sys_equip", id, "type") == "1" &&
                 split(cell("sys_equip", id, "action"), ':').size() == 2;
    EXPECT_TRUE(dressed) << girl;
  }
  // Every material described in its own table; no goods row stands in for a material or a piece.
  for (const auto& id : ids("sys_material")) {
    EXPECT_NE(cell("sys_material", id, "desc"), "") << id;
    EXPECT_EQ(Common::getConfigObject("sys_goods", id), nullptr) << id;
  }
  for (const auto& id : ids("sys_equip"))
    EXPECT_EQ(Common::getConfigObject("sys_goods", id), nullptr);

  // Every shop tab, distinct orders within a tab, offers that resolve.
  std::map<std::string, std::set<std::string>> sorts;
  for (const auto& id : ids("sys_shop")) {
    auto tab = cell("sys_shop", id, "type");
    // insert reports false when the tab already holds that order. The comparison is between texts,
    // and indexing the map also records the tab for the count below.
    EXPECT_TRUE(sorts[tab].insert(cell("sys_shop", id, "sort")).second) << id;
    auto team = cell("sys_shop", id, "team");
    // Team 1 sells equipment and team 2 goods; any other value is looked up among the materials,
    // so an unknown team fails only if its goods_id isn't a material.
    auto table = team == "1" ? "sys_equip" : team == "2" ? "sys_goods" : "sys_material";
    EXPECT_NE(Common::getConfigObject(table, cell("sys_shop", id, "goods_id")), nullptr) << id;
    // A price of currencies the purse knows, each pair a type and an amount above 0.
    auto price = split(cell("sys_shop", id, "price"), ',');
    EXPECT_FALSE(price.empty()) << id;
    for (const auto& pair : price) {
      auto fields = split(pair, ':');
      ASSERT_EQ(fields.size(), 2u) << id << " " << pair;
      // The fields are compared as text, where "12" also lies between "1" and "5". The length
      // check is what rules such values out.
      EXPECT_TRUE(fields[0] >= "1" && fields[0] <= "5" && fields[0].size() == 1)
          << id << " " << pair;
      // std::atoi gives 0 for text that isn't a number, so a malformed amount fails this check
      // instead of throwing.
      EXPECT_GT(std::atoi(fields[1].c_str()), 0) << id << " " << pair;
    }
  }
  EXPECT_EQ(sorts.size(), 3u);
  for (auto tab : {"2", "3", "4"}) EXPECT_TRUE(sorts.count(tab)) << tab;

  // Every achievement kind and rule, distinct places on the wall.
  std::set<std::string> kinds, rules, places;
  for (const auto& id : ids("sys_achievement")) {
    EXPECT_EQ(cell("sys_achievement", id, "id"), id);
    kinds.insert(cell("sys_achievement", id, "sys_type"));
    rules.insert(cell("sys_achievement", id, "op_type"));
    // The slash keeps page and place apart: page 1 with sort 12 and page 11 with sort 2 would
    // otherwise both read "112".
    EXPECT_TRUE(
        places
            .insert(cell("sys_achievement", id, "page") + "/" + cell("sys_achievement", id, "sort"))
            .second)
        << id;
  }
  for (auto kind : {"1", "2", "3", "4", "5"}) EXPECT_TRUE(kinds.count(kind)) << kind;
  for (auto rule : {"1", "2", "3"}) EXPECT_TRUE(rules.count(rule)) << rule;

  // Fifteen daily gifts, five of each kind, in kind order.
  auto gifts = ids("sys_daily_gift");
  ASSERT_EQ(gifts.size(), 15u);
  // Integer division gives the expected kind: positions 0 to 4 are kind 1, 5 to 9 are kind 2 and
  // 10 to 14 are kind 3. The order of the rows in the table therefore matters.
  for (std::size_t i = 0; i < gifts.size(); ++i)
    EXPECT_EQ(cell("sys_daily_gift", gifts[i], "type"), std::to_string(i / 5 + 1)) << gifts[i];

  // Random names fit the naming dialog (at most four ideographs).
  EXPECT_FALSE(ids("sys_first_name").empty());
  for (auto type : {"0", "1"})
    EXPECT_NE(Common::getConfigKeyObject("sys_name", "type", type), nullptr);
  EXPECT_FALSE(ids("sys_help").empty());
}

// Tries each first name with each second name of both types, then compares the rename price and
// the help pages with what the dialogs' own functions return.
TEST_F(ShippedContent, NamingAndHelpTablesServeTheirDialogs) {
  // Every random name is one the name field holds whole and the server accepts: digits,
  // Latin letters and common ideographs, nothing filtered, a width of at most 8.
  auto firsts = cells("sys_first_name", "first_name");
  ASSERT_FALSE(firsts.empty());
  for (auto type : {"0", "1"}) {
    std::size_t pairs = 0;
    for (const auto& [id, name] : cells("sys_name", "name")) {
      if (cell("sys_name", id, "type") != type) continue;
      for (const auto& [firstId, first] : firsts) {
        std::string whole = first + name;
        ++pairs;
        // The width is measured with the game's own function, so the limit of 8 applies to the
        // joined name and not to its halves.
        EXPECT_LE(Common::getStringbit(whole), 8) << whole;
        // The filter must hand the name back unchanged. Joining can form a filtered word that
        // neither half contains, which is why whole names are tested.
        EXPECT_EQ(Common::getFilter(whole), whole) << whole;
        // Decodes to code points first, because a single byte of a UTF-8 ideograph can't be tested
        // against these ranges.
        for (char32_t c : platform::Unicode::decodeUtf8(whole))
          EXPECT_TRUE((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
                      (c >= U'A' && c <= U'Z') || (c >= 0x4E00 && c <= 0x9FA5))
              << whole;
      }
    }
    // Without this, a type with no rows would skip the inner loops and pass.
    EXPECT_GT(pairs, 0u) << type;
  }

  // The rename costs gold, which the dialog shows and the rename action deducts alike.
  auto cost = cc::vyx::velisse::item::AlertEditName::renameCost();
  EXPECT_GT(cost->gold()->value(), 0);
  auto price = cc::vyx::velisse::action::EditNameAction::nameCost();
  ASSERT_NE(price, nullptr);
  // The dialog and the action each work out the price on their own. If they differed, the player
  // would be shown one amount and charged another.
  EXPECT_EQ(price->currencys()->gold()->value(), cost->gold()->value());

  // Help pages: ids that are numbers, in a table order that is neither theirs nor their text
  // order, so that the numeric sort shows; pages broken into lines.
  auto help = ids("sys_help");
  ASSERT_GE(help.size(), 3u);
  std::vector<double> numbers;
  for (const auto& id : help) {
    // std::stod would accept a number with trailing text and throw on plain words, so ids that
    // aren't pure digits stop the test first.
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    numbers.push_back(std::stod(id));
  }
  // Two sorted copies for comparison. As text "10" comes before "9", as numbers after it, so the
  // table needs ids of different lengths for the two orders to differ.
  auto asText = help;
  std::sort(asText.begin(), asText.end());
  auto asNumbers = help;
  std::sort(asNumbers.begin(), asNumbers.end(),
            [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
  // The ids mustn't already stand in rising order in the table. Otherwise the page check below
  // would pass even if the dialog didn't sort.
  EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_NE(asText, asNumbers);
  auto pages = cc::vyx::velisse::item::AlertHelpItem::pageTexts();
  ASSERT_EQ(pages.size(), help.size());
  std::sort(numbers.begin(), numbers.end());
  // Turns the smallest number back into a key. This finds the row only if the id is written
  // without leading zeros.
  std::string lowest = std::to_string(static_cast<int>(numbers.front()));
  std::string first = cell("sys_help", lowest, "text");
  // Table cells mark a line break with "/", so "a/b" must reach the dialog as two lines.
  std::replace(first.begin(), first.end(), '/', '\n');
  EXPECT_EQ(pages.front(), first);
  for (const auto& page : pages) {
    EXPECT_NE(page.find('\n'), std::string::npos) << page;
    EXPECT_EQ(page.find('/'), std::string::npos) << page;
  }

  // The refusals of the test server's logins, purchases, names and store logins have their texts.
  for (auto code : {"101", "103", "104", "110", "113", "114", "118", "119"})
    EXPECT_NE(cell("error", code, "value"), "") << code;
}

TEST_F(ShippedContent, EveryNamedStoryExistsAndEnds) {
  // The columns that start a story, by table. A new column that names stories belongs here, or its
  // stories will be reported as unreached at the end of the walk.
  const std::vector<std::pair<std::string, std::vector<std::string>>> starts = {
      {"sys_job",
       {"start_plot", "win3_plot", "win6_plot", "win10_plot", "lost_plot", "star1_plot",
        "star2_plot", "star3_plot", "star4_plot", "star5_plot"}},
      {"sys_contest", {"start_plot", "plot1", "plot2", "plot3", "plot4", "plot5"}},
      {"sys_study", {"start_plot", "win3_plot", "win6_plot", "win10_plot"}},
      {"sys_event", {"action_id"}},
      {"sys_task", {"start_plot", "need_plot"}},
      {"sys_achievement", {"start_plot"}},
  };
  std::vector<std::pair<std::string, std::string>> origins;
  for (const auto& [table, columns] : starts)
    for (const auto& column : columns)
      for (const auto& [id, story] : cells(table, column))
        origins.emplace_back(table + " " + id + " " + column, story);
  // The story is the part of the cell before the first ":".
  for (const auto& [id, plot] : cells("sys_equip", "plot"))
    origins.emplace_back("sys_equip " + id, split(plot, ':')[0]);
  // Starting from each story row as well finds a broken or looping chain even when no other table
  // leads to it.
  for (const auto& id : ids("sys_story")) origins.emplace_back("sys_story", id);

  std::set<std::string> reached;
  for (const auto& [who, start] : origins) {
    // The rows seen on this walk alone. Several origins may share a story, so meeting a row again
    // is an error only within one chain.
    std::set<std::string> chain;
    std::string at = start;
    while (named(at)) {
      ASSERT_NE(Common::getConfigObject("sys_story", at), nullptr) << who << " reaches " << at;
      // Inserting fails on a row already passed. Without this stop, a story whose nextid leads
      // back to itself would keep the loop running for ever.
      ASSERT_TRUE(chain.insert(at).second) << who << " loops at " << at;
      // Walks that began at a story row don't count here; otherwise each story would reach itself
      // and the check for unused rows could not fail.
      if (who != "sys_story") reached.insert(at);
      at = cell("sys_story", at, "nextid");
    }
  }
  // No story row is dead weight: each is reached from a cell.
  for (const auto& id : ids("sys_story")) EXPECT_TRUE(reached.count(id)) << id;

  // Every row's cells as the story players read them: a model cell of a girl id, a kind of 1 to 3
  // and a label; a function and a picture effect the plot player knows.
  for (const auto& [id, action] : cells("sys_story", "action")) {
    auto f = split(action, ':');
    ASSERT_EQ(f.size(), 3u) << id;
    // The digit check below finds nothing wrong with an empty string, so emptiness has to be
    // tested separately.
    EXPECT_FALSE(f[0].empty()) << id;
    EXPECT_EQ(f[0].find_first_not_of("0123456789"), std::string::npos) << id;
    EXPECT_TRUE(f[1] == "1" || f[1] == "2" || f[1] == "3") << id;
    EXPECT_FALSE(f[2].empty()) << id;
  }
  for (const auto& id : ids("sys_story"))
    for (auto column : {"function", "effType"}) {
      std::string value = cell("sys_story", id, column);
      EXPECT_TRUE(value.empty() || value == "0" || value == "1" || value == "2")
          << id << " " << column << " " << value;
    }

  // The tutorial names the player and the girl.
  std::set<std::string> functions;
  // This walk has no guard against loops. It relies on the one above, which has already followed
  // the same start and left the test if the chain didn't end.
  for (auto at = cell("sys_task", "1", "start_plot"); named(at);
       at = cell("sys_story", at, "nextid"))
    functions.insert(cell("sys_story", at, "function"));
  EXPECT_TRUE(functions.count("1"));
  EXPECT_TRUE(functions.count("2"));
}

TEST_F(ShippedContent, EveryCourseHasItsRowPriceMoviesSceneAndStreakStories) {
  // A line per ability, its levels from 1 on without a gap, each the id of its own row.
  std::map<std::string, std::set<int>> levels;
  for (const auto& id : ids("sys_study_up")) {
    EXPECT_EQ(cell("sys_study_up", id, "id"), id);
    int level = std::stoi(cell("sys_study_up", id, "level"));
    levels[cell("sys_study_up", id, "type")].insert(level);
    // Looks the course up the other way round, from ability and level to id. Two rows with the
    // same ability and level can't both pass, which also covers repeats that the set of levels
    // would hide.
    EXPECT_EQ(Common::getStudyId(std::stoi(cell("sys_study_up", id, "type")), level),
              std::stoi(id));
  }
  ASSERT_EQ(levels.size(), 7u);
  for (const auto& [type, held] : levels) {
    // The set is sorted, so its first element is the lowest level.
    EXPECT_EQ(*held.begin(), 1) << type;
    // Distinct levels that start at 1 have no gap exactly when their count equals the highest one.
    // Levels 1, 2 and 4 make a count of 3 against a highest of 4, and fail.
    EXPECT_EQ(static_cast<int>(held.size()), *held.rbegin()) << type << ": a level is missing";
  }
  for (const auto& id : ids("sys_study_up")) {
    auto row = Common::getConfigObject("sys_study", id);
    ASSERT_TRUE(row) << "course " << id << " has no row";
    // A price the chooser shows, an attempt's energy, a retry the tip can price.
    auto price = Common::getNeedData(row, Common::CURRENCY_FLAG);
    // getNeedData reads one kind of need from the row, chosen by the flag. The price and the
    // energy are asked for separately, and a course must have both.
    ASSERT_TRUE(price) << id;
    EXPECT_TRUE(cc::vyx::velisse::item::AlertStudyTip::retryPrice(std::stoi(id))) << id;
    auto energy = Common::getNeedData(row, Common::AP_FLAG);
    ASSERT_TRUE(energy) << id;
    EXPECT_GT(energy->aps()->getAp(1)->value(), 0) << id;
    for (auto column : {"start_plot", "scene", "action_id", "win3_plot", "win6_plot", "win10_plot"})
      EXPECT_TRUE(named(cell("sys_study", id, column))) << id << " " << column;
    // A course has two movies built from one id, with the suffix _w or _l, and both must be
    // readable.
    auto action = cell("sys_study", id, "action_id");
    for (auto suffix : {"_w.dbs", "_l.dbs"})
      EXPECT_TRUE(readMovie(assets() / ("ui/cg/" + action + suffix))) << id << suffix;
    EXPECT_TRUE(fs::exists(assets() / ("ui/scene/" + cell("sys_study", id, "scene") + ".jpg")))
        << id;
  }
  EXPECT_FALSE(cell("ui", "CHANGE_WIN", "value").empty());
}

TEST_F(ShippedContent, ConfigurationNamesNoServerAndUpdateManifestMatchesIt) {
  auto config = readText(assets() / "config.xml");
  ASSERT_TRUE(config);
  auto doc = platform::Xml::parse(*config);
  ASSERT_TRUE(doc);
  auto root = doc->child("config");
  ASSERT_TRUE(root);
  // The shipped configuration lists no server at all, so an entry added for local testing and left
  // in would fail here.
  EXPECT_TRUE(platform::Xml::children(root.child("servers"), "server").empty());
  for (auto key : {"update", "adsrv", "home", "appid"})
    EXPECT_EQ(platform::Xml::childText(root, key), "") << key;
  // std::stod throws when there is no number to read, so an empty version fails the test as well.
  EXPECT_LE(std::stod(platform::Xml::childText(root, "version")), 2.0);

  auto manifest = readText(assets() / "update.xml");
  ASSERT_TRUE(manifest);
  auto update = platform::Xml::parse(*manifest);
  ASSERT_TRUE(update);
  auto files = platform::Xml::children(update->child("Update"), "file");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(platform::Xml::attribute(files[0], "path"), "config.xml");
  EXPECT_EQ(platform::Xml::attribute(files[0], "name"), "config");
  // The digest and size are taken over the raw bytes. Any change to config.xml, even to a line
  // ending, means updating both md5 and byte in update.xml.
  EXPECT_EQ(platform::Xml::attribute(files[0], "md5"), platform::Md5::hex(*config));
  EXPECT_EQ(platform::Xml::attribute(files[0], "byte"), std::to_string(config->size()));
}

// Pictures the screens place by a stated size.
TEST_F(ShippedContent, PicturesDecodeWithTheSizesTheScreensUse) {
  // One picture with the size expected of it. The width is always compared, the height only when
  // it isn't 0.
  struct Size {
    const char* path;
    int width;
    int height;  // 0: any
  };
  const std::vector<Size> sizes = {
      {"ui/zh-CN/login_back.jpg", 768, 1136},
      {"ui/zh-CN/logo.png", 768, 0},
      {"ui/zh-CN/item/server.png", 407, 0},
      {"ui/zh-CN/button/quick_enter.png", 188, 0},
      {"ui/zh-CN/button/user_login.png", 188, 0},
      {"ui/zh-CN/button/enter.png", 305, 0},
      {"ui/scene/cj20.jpg", 768, 1136},
      {"ui/scene/cj80.jpg", 768, 1136},
      {"ui/item/num.png", 360, 25},
      {"ui/item/num1.png", 360, 25},
      {"ui/item/num2.png", 360, 25},
      {"ui/item/num3.png", 360, 25},
      {"ui/item/num0.png", 176, 20},
      {"ui/zh-CN/item/checkbox_all.png", 110, 44},
      {"ui/item/heart_piont.png", 196, 60},
      // The job board's tabs fill their 160 x 150.
      {"ui/zh-CN/item/work_1.png", 160, 150},
      {"ui/zh-CN/item/work_2.png", 160, 150},
      {"ui/zh-CN/item/work_3.png", 160, 150},
      {"ui/zh-CN/item/work_5.png", 160, 150},
      // The study chooser's cards are 158 x 186; its buttons are placed as 160 wide.
      {"ui/zh-CN/item/study_back_1.png", 158, 186},
      {"ui/zh-CN/item/study_back_7.png", 158, 186},
      {"ui/zh-CN/button/continue.png", 160, 0},
      {"ui/zh-CN/button/angel.png", 160, 0},
  };
  // Takes paths with the language already written out; unlike the leaderboard test's helper, it
  // doesn't expand the marker.
  auto decode = [](const std::string& path) {
    return platform::PictureDecoder::decode(readBytes(assets() / path));
  };
  for (const auto& want : sizes) {
    auto picture = decode(want.path);
    ASSERT_TRUE(picture) << want.path;
    EXPECT_EQ(picture->width, want.width) << want.path;
    if (want.height) {
      EXPECT_EQ(picture->height, want.height) << want.path;
    }
  }
  for (const auto& [id, scene] : cells("sys_story", "scene")) {
    auto picture = decode("ui/scene/" + scene + ".jpg");
    ASSERT_TRUE(picture) << scene;
    EXPECT_EQ(picture->width, 768);
    EXPECT_EQ(picture->height, 1136);
  }

  // Nine-slice frames hold their centre with a border on every side.
  const std::map<std::string, std::array<int, 4>> frames = {
      {"item_back", {40, 40, 469, 587}},  {"item_box_26", {10, 10, 482, 39}},
      {"bar_back_1", {20, 20, 588, 22}},  {"item_box_19", {10, 10, 297, 24}},
      {"item_box_20", {10, 10, 297, 24}}, {"item_box_21", {10, 10, 297, 24}},
      {"item_box_22", {10, 10, 297, 24}}, {"item_box", {40, 40, 269, 377}},
      {"item_box_1", {20, 20, 211, 25}},  {"item_box_13", {30, 30, 540, 226}},
      {"input_back", {15, 15, 384, 46}},  {"menu_back", {50, 50, 540, 59}},
      {"top_back", {30, 30, 580, 26}},    {"abilitys_back", {20, 20, 107, 10}},
      {"select_2", {32, 30, 117, 60}}};
  // Each rectangle is left border, top border, centre width and centre height, and the right and
  // bottom borders are taken to equal the left and top. For item_back that asks for at least 2 *
  // 40 + 469 = 549 by 2 * 40 + 587 = 667.
  for (const auto& [name, rect] : frames) {
    auto picture = decode("ui/item/" + name + ".png");
    ASSERT_TRUE(picture) << name;
    EXPECT_GE(picture->width, 2 * rect[0] + rect[2]) << name;
    EXPECT_GE(picture->height, 2 * rect[1] + rect[3]) << name;
  }

  // Every picture shipped decodes.
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets())) {
    auto ext = entry.path().extension();
    // The comparison is case-sensitive, so a file ending in ".PNG" is neither decoded nor counted
    // here.
    if (ext != ".png" && ext != ".jpg") continue;
    ++count;
    EXPECT_TRUE(platform::PictureDecoder::decode(readBytes(entry.path()))) << entry.path();
  }
  // Guards against a walk that finds few or no pictures and would otherwise pass for lack of
  // anything to check.
  EXPECT_GT(count, 200u);
}

// The leaderboards' pictures: every page's header, headings and buttons are shipped, and the
// backgrounds and line bars have the sizes the popups lay them out at.
TEST_F(ShippedContent, LeaderboardPagesHaveTheirPictures) {
  using cc::vyx::velisse::item::AlertTalentTopItem;
  using cc::vyx::velisse::item::AlertWorkTopItem;
  auto decode = [](const std::string& path) {
    return platform::PictureDecoder::decode(readBytes(assets() / expand(path)));
  };
  // This local list hides the helper function of the same name for the rest of the test.
  std::vector<std::string> named = {
      AlertWorkTopItem::PLACE_HEADING, AlertWorkTopItem::NAME_HEADING,
      "ui/{lang}button/reward_t.png",  "ui/{lang}button/top_t.png",
      "ui/{lang}button/awords_t.png",  "ui/{lang}item/news_back_1.png",
      "ui/button/close_1.png"};
  for (int page = 0; page < AlertWorkTopItem::PAGES; ++page) {
    // A page's look mixes two kinds of strings: header, job and figure are picture paths, while
    // word and time are ids of rows in the ui table.
    const auto& look = AlertWorkTopItem::look(page);
    named.insert(named.end(), {look.header, look.job, look.figure});
    EXPECT_NE(cell("ui", look.word, "value"), "") << look.word;
    EXPECT_NE(cell("ui", look.time, "value"), "") << look.time;
  }
  for (const auto& page : AlertTalentTopItem::pages()) {
    named.insert(named.end(), {page.header, page.title});
    EXPECT_NE(cell("ui", page.tip, "value"), "") << page.tip;
  }
  for (const auto& path : named) EXPECT_TRUE(decode(path)) << path;
  // The sizes come from the popups' own constants, so changing a layout without redrawing its
  // background fails here.
  const std::vector<std::tuple<std::string, int, int>> sized = {
      {"ui/item/item_back_18.png", AlertWorkTopItem::WIDTH, AlertWorkTopItem::HEIGHT},
      {"ui/item/item_back_19.png", AlertTalentTopItem::WIDTH, AlertTalentTopItem::HEIGHT},
      {"ui/item/item_bar_4.png", cc::vyx::velisse::item::TopsItem::WIDTH,
       cc::vyx::velisse::item::TopsItem::HEIGHT}};
  for (const auto& [path, w, h] : sized) {
    auto picture = decode(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->width, w) << path;
    EXPECT_EQ(picture->height, h) << path;
  }
}

// The date places and the events they own, as the date popups show them.
TEST_F(ShippedContent, DatePlacesShowTheirPicturesAndTheirEventsTheirNews) {
  auto decode = [](const std::string& path) {
    return platform::PictureDecoder::decode(readBytes(assets() / path));
  };
  ASSERT_FALSE(ids("sys_date").empty());
  for (const auto& id : ids("sys_date")) {
    // Adds the place to the message of any failure below, which is why several of the checks carry
    // no text of their own.
    SCOPED_TRACE("place " + id);
    EXPECT_FALSE(cell("sys_date", id, "name").empty());
    // The card's picture fills the card; the date's fills its window at 0.85.
    auto card = decode(Common::getCellPath("ui/icon/", cell("sys_date", id, "icon_id"), ".png"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 158);
    EXPECT_EQ(card->height, 158);
    auto picture = decode(Common::getCellPath("ui/cg/", cell("sys_date", id, "action_id"), ".png"));
    ASSERT_TRUE(picture);
    // At 0.85 the window's 470 by 317 needs a picture of at least 553 by 373: 553 * 0.85 is
    // 470.05, while 552 * 0.85 is only 469.2.
    EXPECT_GE(picture->width * 0.85, 470);
    EXPECT_GE(picture->height * 0.85, 317);
    EXPECT_GT(std::stoi(cell("sys_date", id, "need_time")), 0);
    for (const auto& pair : split(cell("sys_date", id, "need_ability"), ',')) {
      // A place without requirements has an empty cell. Anything else must be pairs of an ability
      // and a value, such as "1:20,3:15", whose ability has a name.
      if (pair.empty()) continue;
      auto f = split(pair, ':');
      ASSERT_EQ(f.size(), 2u) << pair;
      EXPECT_TRUE(Common::getAbilityName(std::stoi(f[0]))) << pair;
    }
  }
  // Every event a place can own: its news shows (a picture, a podium or headlines), its
  // requirement reads as the chooser's tip reads it.
  ASSERT_FALSE(ids("sys_event").empty());
  for (const auto& id : ids("sys_event")) {
    SCOPED_TRACE("event " + id);
    // Goes through the event's news_id to the type of that news. An event without news ends up
    // with no valid type and fails the next line.
    auto type = cell("sys_news", cell("sys_event", id, "news_id"), "type");
    EXPECT_TRUE(type == "1" || type == "2" || type == "3") << type;
    for (const auto& pair : split(cell("sys_event", id, "need_ability"), ',')) {
      // For events a plain "0" also means no requirement; it has no ":" and would fail the pair
      // check if it weren't skipped.
      if (pair.empty() || pair == "0") continue;
      auto f = split(pair, ':');
      ASSERT_EQ(f.size(), 2u) << pair;
      EXPECT_TRUE(Common::getAbilityName(std::stoi(f[0]))) << pair;
    }
  }
}

// The touch chain from its start row: each row entered at a higher count with a camera of its
// own, sounds and silence; the start row's zones are polygons of every kind of value, two of them
// overlapping, and every camera a row names is an entry of three numbers.
TEST_F(ShippedContent, TouchChainRisesAndItsZonesAreOfEveryKind) {
  std::vector<std::string> chain;
  std::set<std::string> cameras;
  bool silent = false;
  for (std::string id = "1_1_1"; named(id) && chain.size() < 50;
       id = cell("sys_touch", id, "nextid")) {
    ASSERT_NE(Common::getConfigObject("sys_touch", id), nullptr) << id;
    // The first row has nothing before it. From the second on, the count needed must be strictly
    // higher than that of the row before.
    if (!chain.empty()) {
      EXPECT_GT(std::stoi(cell("sys_touch", id, "need_value")),
                std::stoi(cell("sys_touch", chain.back(), "need_value")))
          << id;
    }
    chain.push_back(id);
    cameras.insert(cell("sys_touch", id, "camera"));
    // Stays true once any row has a "0" in either sound column, so one silent cell in the chain is
    // enough.
    silent = silent || cell("sys_touch", id, "h_sound") == "0" ||
             cell("sys_touch", id, "n_sound") == "0";
    EXPECT_EQ(cell("sys_touch", id, "c_action"), "1") << id;
    auto camera = std::stoi(cell("sys_touch", id, "camera"));
    // The camera number counts from 1, so camera 2 is entries[1]. Zero or less means there is no
    // entry to look up.
    if (camera > 0) {
      auto entries =
          split(cell("sys_touch_area", cell("sys_touch", id, "w_action"), "camera"), ':');
      // Must hold before the entry is indexed just below; a camera past the end of the list would
      // read outside it.
      ASSERT_LE(camera, static_cast<int>(entries.size())) << id;
      auto fields = split(entries[camera - 1], ',');
      ASSERT_EQ(fields.size(), 3u) << id;
      EXPECT_GT(std::stod(fields[2]), 0) << id;
    }
  }
  EXPECT_GE(chain.size(), 3u);
  // Equal sizes mean that no camera number occurs twice in the chain.
  EXPECT_EQ(cameras.size(), chain.size()) << "each row its own camera";
  EXPECT_TRUE(silent) << "a row without a sound";

  // A touch zone reduced to the value it scores and the box around its points.
  struct Zone {
    int value;
    double left, right, bottom, top;
  };
  std::vector<Zone> zones;
  // The cell alternates between a zone's name and its points, as in "1:0,0,10,0,10,5:2:...", so
  // the number of fields has to be even.
  auto fields = split(cell("sys_touch_area", cell("sys_touch", "1_1_1", "w_action"), "area"), ':');
  ASSERT_EQ(fields.size() % 2, 0u);
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    auto points = split(fields[i + 1], ',');
    ASSERT_EQ(points.size() % 2, 0u) << fields[i];
    // Six numbers are three points, the fewest that enclose an area.
    ASSERT_GE(points.size(), 6u) << fields[i];
    // The zone's value stands in the start row's column "a" plus the zone's name: zone "2" reads
    // a2. The bounds start reversed at 1e9 and -1e9, so the first point replaces all four.
    Zone zone{std::stoi(cell("sys_touch", "1_1_1", "a" + fields[i])), 1e9, -1e9, 1e9, -1e9};
    for (std::size_t k = 0; k < points.size(); k += 2) {
      double x = std::stod(points[k]), y = std::stod(points[k + 1]);
      zone.left = std::min(zone.left, x);
      zone.right = std::max(zone.right, x);
      zone.bottom = std::min(zone.bottom, y);
      zone.top = std::max(zone.top, y);
    }
    zones.push_back(zone);
  }
  auto any = [&](auto test) { return std::any_of(zones.begin(), zones.end(), test); };
  EXPECT_TRUE(any([](const Zone& z) { return z.value > 0; }));
  EXPECT_TRUE(any([](const Zone& z) { return z.value == 0; }));
  EXPECT_TRUE(any([](const Zone& z) { return z.value < 0; }));
  // The shipped zones are rectangles, so overlapping boxes are overlapping zones.
  bool overlap = false;
  // Tests each pair once. The comparisons are strict, so boxes that share only an edge, such as 0
  // to 10 and 10 to 20, don't overlap.
  for (std::size_t a = 0; a < zones.size(); ++a)
    for (std::size_t b = a + 1; b < zones.size(); ++b)
      overlap = overlap || (zones[a].left < zones[b].right && zones[b].left < zones[a].right &&
                            zones[a].bottom < zones[b].top && zones[b].bottom < zones[a].top);
  EXPECT_TRUE(overlap);
}

// Every asset a table cell names, as the screens build its path.
TEST_F(ShippedContent, EveryAssetACellNamesIsShipped) {
  // A set, so a file named by many cells is read and decoded once.
  std::set<std::string> paths;
  auto each = [&](const std::string& table, const std::string& column,
                  const std::function<void(const std::string&)>& add) {
    for (const auto& [id, value] : cells(table, column)) add(value);
  };
  // Builds the function that turns a cell into a path. Prefix and suffix are captured by value
  // because the parameters are gone once this returns; paths is captured by reference so that the
  // insertions reach the outer set.
  auto under = [&](std::string prefix, std::string suffix) {
    return [&paths, prefix, suffix](const std::string& v) { paths.insert(prefix + v + suffix); };
  };
  each("fun_key", "iconId", under("ui/zh-CN/item/", ".png"));
  each("sys_npc", "icon", under("ui/npc/", ".png"));
  for (auto table : {"sys_story", "sys_job", "sys_study"})
    each(table, "scene", under("ui/scene/", ".jpg"));
  each("sys_story", "sound", under("media/", ".mp3"));
  each("sys_touch", "h_sound", under("media/", ".mp3"));
  each("sys_touch", "n_sound", under("media/", ".mp3"));
  each("sys_story", "pic", under("ui/npc/", ".png"));
  each("sys_story", "action_pic", under("ui/gc/", ".png"));
  each("sys_job", "icon_id", under("ui/map/", ".jpg"));
  each("sys_job", "icon_tid", under("ui/zh-CN/item/", ".png"));
  // One action id stands for two movies, so each cell adds both.
  for (auto table : {"sys_job", "sys_study"}) {
    each(table, "action_id", under("ui/cg/", "_w.dbs"));
    each(table, "action_id", under("ui/cg/", "_l.dbs"));
  }
  each("sys_date", "icon_id", under("ui/icon/", ".png"));
  each("sys_date", "action_id", under("ui/cg/", ".png"));
  each("sys_news", "pic1", under("ui/map/", ".jpg"));
  for (auto table : {"sys_equip", "sys_goods", "sys_material"})
    each(table, "icon_id", under("ui/icon/", ".png"));
  each("sys_equip", "pic_id", under("ui/icon/", ".png"));
  each("sys_achievement", "iconId", under("ui/icon/", ".png"));
  for (const auto& [id, action] : cells("sys_story", "action")) {
    auto f = split(action, ':');
    ASSERT_EQ(f.size(), 3u) << id;
    // The fields are girl, kind and label. Kind 1 uses the girl's own model, so girl 1001 gives
    // "tex/1001_0.dbs"; the other kinds put the label in front, as in "tex/label_1001_0.dbs".
    paths.insert(f[1] == "1" ? "tex/" + f[0] + "_0.dbs" : "tex/" + f[2] + "_" + f[0] + "_0.dbs");
  }
  for (const auto& [id, action] : cells("sys_equip", "action"))
    paths.insert("tex/" + split(action, ':')[1] + ".dbs");
  // Each cost is one box, and boxes share movies: indexes 0 to 3 alternate between box_0 and
  // box_1, then 4 uses box_2 and 5 uses box_3.
  auto boxes = split(cell("sys_role", "1", "wish_cost"), ',');
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    paths.insert("ui/box_" + std::to_string(i > 3 ? i - 2 : i % 2) + ".dbs");
  for (auto fixed : {"ui/logo.png", "ui/loading.dbs", "tex/Stand0.dbs", "media/bgm/bgm1.mp3",
                     "media/bgm/bgm2.mp3", "media/renwu.mp3", "media/gundong.mp3",
                     "media/jiasuo.mp3", "media/lianhua.mp3", "media/jinbi.mp3",
                     "media/chenggong.mp3", "media/shibai.mp3", "media/xingyun.mp3"})
    paths.insert(fixed);

  for (const auto& path : paths) {
    auto file = assets() / path;
    ASSERT_TRUE(fs::is_regular_file(file)) << path;
    auto ext = file.extension();
    if (ext == ".png" || ext == ".jpg") {
      EXPECT_TRUE(platform::PictureDecoder::decode(readBytes(file))) << path;
    } else if (ext == ".mp3") {
      EXPECT_GT(platform::AudioDuration::ofMp3(readBytes(file)), 100.0) << path;
    } else {
      // Whatever is neither a picture nor an mp3 is read as a movie, so adding a file of another
      // type to the set means adding a branch above.
      auto movie = readMovie(file);
      ASSERT_TRUE(movie) << path;
      EXPECT_GT(movie->frames.size(), 1u) << path;
    }
  }
}

// A model's motion runs from its label to a label that stops it; the clothes' idle re-play takes
// the base label or the next one.
TEST_F(ShippedContent, ModelsHoldTheMotionsTheirRowsName) {
  // Collects the labels by movie first, so that each file is read once however many rows use it.
  std::map<std::string, std::set<std::string>> wanted;
  for (const auto& [id, action] : cells("sys_equip", "action")) {
    auto f = split(action, ':');
    // The next label keeps the first letter and adds one to the number after it: "a3" gives "a4".
    // std::stoi throws if no number follows the letter.
    auto next = f[0].substr(0, 1) + std::to_string(std::stoi(f[0].substr(1)) + 1);
    wanted["tex/" + f[1] + ".dbs"].insert({f[0], next});
  }
  for (const auto& [id, action] : cells("sys_story", "action")) {
    auto f = split(action, ':');
    // Only kind 1 takes its label from the girl's own model. For the other kinds the label is part
    // of the file name, which EveryAssetACellNamesIsShipped checks.
    if (f[1] == "1") wanted["tex/" + f[0] + "_0.dbs"].insert(f[2]);
  }
  // The three motion columns of the touch rows all play in one movie. Blank cells aren't filtered
  // out, so each row must fill all three.
  for (const auto& id : ids("sys_touch"))
    for (auto column : {"w_action", "h_action", "n_action"})
      wanted["tex/Stand0.dbs"].insert(cell("sys_touch", id, column));
  ASSERT_FALSE(wanted.empty());
  for (const auto& [path, labels] : wanted) {
    auto movie = readMovie(assets() / path);
    ASSERT_TRUE(movie) << path;
    for (const auto& label : labels) {
      EXPECT_TRUE(hasLabel(*movie, label)) << path << " lacks " << label;
      // The waiting motions of the touch screen loop; every other motion stops.
      bool loops = path == "tex/Stand0.dbs" && label[0] == 'w';
      // The closing label is the motion's name with a suffix: in Stand0 "w1" needs "w1R", while
      // "h1" needs "h1@". In any other movie a name that starts with w still ends in "@".
      EXPECT_TRUE(hasLabel(*movie, label + (loops ? "R" : "@"))) << path << " " << label;
    }
  }
}

}  // namespace
