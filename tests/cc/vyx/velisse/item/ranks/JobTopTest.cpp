// The job leaderboard and the previous period's podium, opened through the navigator, with
// replies handed to the protocol as the transport delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cc/vyx/velisse/item/news/NewsItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/item/ranks/RanksFixture.h"
#include "cc/vyx/velisse/item/ranks/WorkTopItem.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertWorkPreTopItem;
using cc::vyx::velisse::item::AlertWorkTopItem;
using cc::vyx::velisse::item::NewsItem;
using cc::vyx::velisse::item::WorkTopItem;
using nlohmann::json;

// Builds one leaderboard row. With player 0 the person is a character that gf looks up in sys_npc;
// other values mark a player's row. A rank of 0 leaves the key out altogether, as for rows whose
// place follows from their position.
json row(int player, int gf, int job, int score, int rank = 0) {
  json r = {{"player_id", player}, {"gf_id", gf}, {"job_id", job}, {"score", score}};
  if (rank) r["rank"] = rank;
  return r;
}

// Makes character rows with people 1002 and 2001 in turn and scores falling by 100: rows(3, 201)
// scores 900, 800 and 700.
json rows(int n, int job) {
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(row(0, i % 2 ? 2001 : 1002, job, 900 - 100 * i));
  return out;
}

// Wraps rows as one category of a reply. The default reward is an empty object, which has no
// is_reward and so keeps the claim button hidden.
json entry(int type, const json& rankList, const json& reward = json::object()) {
  return {{"type", type}, {"rank_list", rankList}, {"reward", reward}};
}

// Gives an empty string both when the source is no file and when the file pointer is null, so
// tests can compare paths without checking first.
std::string imagePath(const cc::vyx::velisse::item::ImagePtr& image) {
  const auto* file = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&image->source());
  return file && *file ? (*file)->path() : "";
}

// Works the board through the navigator and injected mouse input. Pages 0, 1 and 2 show categories
// 2, 3 and 5; the tests use both numberings, so keep them apart.
class JobTopTest : public velisse_test::RanksFixture {
 protected:
  std::shared_ptr<AlertWorkTopItem> open() {
    Navigator::flow(Navigator::GAME_WORK_TOP);
    auto board = std::dynamic_pointer_cast<AlertWorkTopItem>(nav()->alert());
    // A fatal assertion needs a void function, so a failed cast is recorded here and the null
    // pointer still goes back to the caller.
    EXPECT_TRUE(board);
    return board;
  }
  // A swipe to the next page, then the slide's end.
  void turn(const std::shared_ptr<AlertWorkTopItem>& board, int page) {
    auto slider = board->slider();
    auto at = slider->localToGlobal({200, 100});
    int from = board->page();
    // Dragging left brings the next page. The loop makes one swipe per page, so going from 0 to 2
    // takes two, and asking for the current page swipes nothing.
    double dx = page > from ? -300 : 300;
    for (int i = from; i != page; i += page > from ? 1 : -1) {
      stage->injectMouseDown(at.x, at.y);
      // The drag is split into four steps of 75 with a frame before each, so the slider sees a
      // movement spread over time instead of one jump.
      for (int k = 1; k <= 4; ++k) {
        frame(16);
        stage->injectMouseMove(at.x + dx * k / 4, at.y);
      }
      stage->injectMouseUp(at.x + dx, at.y);
      // Sixty frames let the slide come to rest before the next swipe starts or the page is read.
      for (int k = 0; k < 60; ++k) frame(16);
    }
    // A failure here ends turn() alone; the calling test carries on.
    ASSERT_EQ(board->page(), page);
  }
  // Reads one column of all lines: 0 is the place, 1 the name, 2 the job, and another number gives
  // the figure.
  static std::vector<std::string> texts(
      const std::vector<cc::vyx::velisse::item::WorkTopItemPtr>& lines, int column) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      const auto& t = column == 0   ? line->place()
                      : column == 1 ? line->name()
                      : column == 2 ? line->job()
                                    : line->figure();
      out.push_back(t->text());
    }
    return out;
  }
};

TEST_F(JobTopTest, OpensAskingOnceWithTheClaimHiddenAndThePreviousButtonInertRightOfCentre) {
  girl("Mei");
  auto board = open();
  ASSERT_TRUE(board);
  EXPECT_EQ(sent(Command::JOB_RANK_KEY).size(), 1u);
  EXPECT_FALSE(board->claimButton()->visible());
  EXPECT_TRUE(board->previousButton()->visible());
  EXPECT_DOUBLE_EQ(board->previousButton()->x(), AlertWorkTopItem::PREVIOUS_BESIDE_X);
  EXPECT_EQ(imagePath(board->header()), "") << "the look follows the reply";
  EXPECT_NE(imagePath(board->placeHeading()), "");
  click(board->previousButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_TOP) << "nothing to hand over yet";

  // Turning the page first changes the dots, the pictures and the period line only.
  turn(board, 1);
  EXPECT_EQ(board->dots()->index(), 1);
  EXPECT_TRUE(imagePath(board->header()).ends_with("item/song_top.png"));
  EXPECT_TRUE(imagePath(board->jobHeading()).ends_with("item/song_t.png"));
  EXPECT_TRUE(imagePath(board->figureHeading()).ends_with("item/sales_t.png"));
  // Page 1 is category 3, so the line joins TOP_WORD_3 and TOP_TIME_3, which are there without a
  // reply.
  EXPECT_EQ(board->periodText()->text(), "Songs:Tuesdays");
  EXPECT_TRUE(board->previousButton()->visible());
  EXPECT_DOUBLE_EQ(board->previousButton()->x(), AlertWorkTopItem::PREVIOUS_BESIDE_X);
  EXPECT_TRUE(board->lines(1).empty());
}

TEST_F(JobTopTest, EachEntryGoesToItsCategorysPageWhateverTheOrderAndTheOwnRowComesLast) {
  girl("Mei");
  auto board = open();
  json three = rows(3, 201);
  json songs = rows(5, 301);
  // The sixth row is the player's own. It carries a rank because its position in the list says
  // nothing about its place.
  songs.push_back(row(7, 1, 301, 42, 305));
  // Category 2 comes twice and the first entry wins: page 0 shows the three rows of job 201, not
  // the five of job 501.
  reply(Command::JOB_RANK_KEY, {{"list",
                                 {entry(5, rows(5, 501)), entry(4, rows(5, 201)), entry(2, three),
                                  entry(3, songs), entry(2, rows(5, 501))}}});
  ASSERT_TRUE(board->ranked());
  EXPECT_EQ(board->dots()->count(), 3);
  // Page 0: three rows; places 4 and 5 without one; no own row.
  const auto& ads = board->lines(0);
  ASSERT_EQ(ads.size(), 6u);
  EXPECT_EQ(texts(ads, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "-"}));
  // People with a row are named from sys_npc. Lines without one, here places 4 and 5 and the own
  // line, take the name of the player's girl.
  EXPECT_EQ(texts(ads, 1), (std::vector<std::string>{"Qing", "Lu", "Qing", "Mei", "Mei", "Mei"}));
  EXPECT_EQ(texts(ads, 2),
            (std::vector<std::string>{"Drink ad", "Drink ad", "Drink ad", "--", "--", "--"}));
  // Category 2 has the factor 10, so 900, 800 and 700 become these figures.
  EXPECT_EQ(texts(ads, 3), (std::vector<std::string>{"9000", "8000", "7000", "--", "--", "--"}));
  for (std::size_t i = 0; i < ads.size(); ++i) {
    EXPECT_DOUBLE_EQ(ads[i]->x(), 0);
    EXPECT_DOUBLE_EQ(ads[i]->y(), i * AlertWorkTopItem::LINE_STEP);
    EXPECT_EQ(ads[i]->type(), 2);
  }
  // Page 1: the songs, the own row with its place and the player's girl; page 2 the movies,
  // whose category has no factor.
  const auto& song = board->lines(1);
  ASSERT_EQ(song.size(), 6u);
  // Lines are placed in the slider's coordinates, so page 1 starts one page width to the right.
  EXPECT_DOUBLE_EQ(song[0]->x(), AlertWorkTopItem::PAGE);
  EXPECT_EQ(song[5]->top(), 305);
  EXPECT_EQ(texts(song, 0).back(), "305");
  EXPECT_EQ(texts(song, 1).back(), "Mei");
  // The own score of 42 times category 3's factor of 3.
  EXPECT_EQ(texts(song, 3).back(), "126");
  // The three-digit place 305 gets the smaller size 30 and a drop of 6, against 40 and 2 for place
  // 1.
  EXPECT_DOUBLE_EQ(song[5]->place()->format().size.value_or(0), 30);
  EXPECT_DOUBLE_EQ(song[0]->place()->format().size.value_or(0), 40);
  EXPECT_DOUBLE_EQ(WorkTopItem::placeDrop(305), 6);
  EXPECT_DOUBLE_EQ(WorkTopItem::placeDrop(1), 2);
  EXPECT_DOUBLE_EQ(WorkTopItem::placeSize(0), 40);
  EXPECT_EQ(WorkTopItem::placeText(0), "-");
  ASSERT_EQ(board->lines(2).size(), 6u);
  EXPECT_EQ(texts(board->lines(2), 3)[0], "0");
  EXPECT_EQ(board->slider()->numChildren(), 18) << "category 4 is shown nowhere";
}

TEST_F(JobTopTest, APageWithoutItsCategoryStaysEmptyAndTheClaimIsFoundByType) {
  auto board = open();
  // The reply lacks category 2 and lists category 3 first, so matching entries to pages by
  // position would put the songs on page 0.
  json pre = json::array({entry(3, rows(2, 301))});
  reply(Command::JOB_RANK_KEY,
        {{"list", {entry(3, rows(5, 301), {{"is_reward", false}}), entry(5, rows(5, 501))}},
         {"pre_list", pre}});
  EXPECT_TRUE(board->lines(0).empty());
  EXPECT_FALSE(board->claimButton()->visible()) << "page 0 has no entry";
  EXPECT_FALSE(board->previousButton()->visible());
  turn(board, 1);
  EXPECT_EQ(board->lines(1).size(), 6u);
  EXPECT_TRUE(board->claimButton()->visible());
  EXPECT_TRUE(board->previousButton()->visible());
  EXPECT_DOUBLE_EQ(board->previousButton()->x(), AlertWorkTopItem::PREVIOUS_BESIDE_X);
  click(board->claimButton());
  auto claims = sent(Command::REWARD_JOB_RANK_KEY);
  ASSERT_EQ(claims.size(), 1u);
  // The claim sends the category, 3, and not the page index, 1.
  EXPECT_EQ(claims[0]["type"], "3");

  // The reply goes whole to the reward presentation; the buttons stay.
  int before = cash();
  reply(Command::REWARD_JOB_RANK_KEY, {{"reward", {{"currency", {{{"type", 1}, {"value", 70}}}}}}});
  EXPECT_EQ(cash(), before + 70);
  EXPECT_TRUE(board->claimButton()->visible());
  // A reply without a reward and one whose reward is plain text must both leave the cash alone.
  reply(Command::REWARD_JOB_RANK_KEY, json::object());
  reply(Command::REWARD_JOB_RANK_KEY, {{"reward", "nothing"}});
  EXPECT_EQ(cash(), before + 70);

  turn(board, 2);
  EXPECT_FALSE(board->claimButton()->visible());
  EXPECT_FALSE(board->previousButton()->visible()) << "no previous period of category 5";
}

TEST_F(JobTopTest, TheClaimShowsOnlyForARewardPresentAndReadingFalse) {
  auto board = open();
  // JSON false and the number 0 show the claim. Strings, null, true, a missing key and a reward
  // that is no object keep it hidden.
  const std::vector<std::pair<json, bool>> cases = {
      {{{"is_reward", false}}, true},    {{{"is_reward", 0}}, true},
      {{{"is_reward", "false"}}, false}, {{{"is_reward", "0"}}, false},
      {{{"is_reward", true}}, false},    {{{"is_reward", nullptr}}, false},
      {json::object(), false},           {"false", false},
      {json::array({false}), false}};
  for (const auto& [reward, shown] : cases) {
    // One board takes all the replies, so each must also undo what the one before left. The
    // previous period has a row each time, so its button stays and just moves as the claim comes
    // and goes.
    reply(Command::JOB_RANK_KEY, {{"list", json::array({entry(2, rows(5, 201), reward)})},
                                  {"pre_list", json::array({entry(2, rows(1, 201))})}});
    EXPECT_EQ(board->claimButton()->visible(), shown) << reward.dump();
    EXPECT_DOUBLE_EQ(board->previousButton()->x(), shown ? AlertWorkTopItem::PREVIOUS_BESIDE_X
                                                         : AlertWorkTopItem::PREVIOUS_ALONE_X)
        << reward.dump();
  }
}

TEST_F(JobTopTest, RepliesOfTheWrongShapeShowEmptyPagesAndNoButtons) {
  girl("");
  auto board = open();
  // Besides missing and mistyped lists, these hold entries without a usable type and a category
  // with no rows. An empty rank_list counts like a missing category: not even the own line is
  // built.
  const std::vector<json> bad = {
      json::object(),
      {{"list", "2,3,5"}},
      {{"list", {{{"type", 2}, {"rank_list", "rows"}}}}, {"pre_list", 7}},
      {{"list", {"entry", 3, nullptr, {{"rank_list", rows(5, 201)}}}}},
      {{"list", {{{"type", nullptr}, {"rank_list", rows(5, 201)}}}}},
      {{"list", json::array({entry(2, json::array())})},
       {"pre_list", json::array({entry(2, json::array())})}},
  };
  for (const auto& body : bad) {
    reply(Command::JOB_RANK_KEY, body);
    for (int page = 0; page < 3; ++page) EXPECT_TRUE(board->lines(page).empty()) << body.dump();
    EXPECT_FALSE(board->claimButton()->visible()) << body.dump();
    EXPECT_FALSE(board->previousButton()->visible()) << body.dump();
  }
  // Rows that are no objects are places without a row; a girl without a name takes person 1001's.
  reply(Command::JOB_RANK_KEY,
        {{"list",
          {entry(2,
                 json::array(
                     {nullptr, "row", 5, row(0, 1002, 201, 10), json::array(), {{"rank", 3}}}))}}});
  const auto& lines = board->lines(0);
  ASSERT_EQ(lines.size(), 6u);
  // A place without a row shows two dashes. The last row is an object with a rank but no job, so
  // its job is an empty text instead.
  EXPECT_EQ(texts(lines, 2), (std::vector<std::string>{"--", "--", "--", "Drink ad", "--", ""}));
  EXPECT_EQ(texts(lines, 1)[0], "Xia");
  EXPECT_EQ(lines[5]->top(), 3);
  EXPECT_EQ(texts(lines, 3)[5], "0") << "a row without a score";
}

TEST_F(JobTopTest, FiguresAreTheScoreTimesADrawnFactorWrittenInTenThousands) {
  // Replaces the fixture's factors, so that category 2 has two rows to draw from and category 3 an
  // empty one.
  vorn::data::DataManager::remove("sys_job_rank");
  velisse_test::addTable("sys_job_rank", {"id", "type", "score_rate"},
                         {{"a", "2", "10"}, {"b", "2", "1000"}, {"c", "3", ""}});
  auto figure = [](std::int32_t score, std::int32_t type) {
    return Common::getTenThousand(Common::getRankFigure(score, type));
  };
  // A draw of 0.0 takes the first row of the type, factor 10: 999 gives 9990 and is written in
  // full, 1000 gives 10000 and becomes 1万, and 2599 gives 25990, cut and not rounded to 2万.
  Common::setRandom([] { return 0.0; });
  EXPECT_EQ(figure(999, 2), "9990");
  EXPECT_EQ(figure(1000, 2), "1万");
  EXPECT_EQ(figure(2599, 2), "2万");
  EXPECT_EQ(figure(5, 3), "0") << "an empty cell";
  EXPECT_EQ(figure(5, 5), "0") << "no row";
  // A draw near 1 takes the second row, factor 1000: 999000 is 99.9 ten-thousands, cut to 99.
  Common::setRandom([] { return 0.99; });
  EXPECT_EQ(figure(999, 2), "99万");
  // 2^31 / 1000 and more wraps as 32-bit integers do.
  EXPECT_EQ(Common::getRankFigure(2147484, 2), Common::wrapProduct(2147484, 1000));
  // The product 2147484000 exceeds the 32-bit maximum of 2147483647; taking off 4294967296 leaves
  // this value.
  EXPECT_EQ(Common::wrapProduct(2147484, 1000), -2147483296);
  EXPECT_EQ(Common::wrapProduct(-3, 7), -21);

  // Every line draws its own factor, again at each rebuild.
  std::vector<double> draws = {0.0, 0.9, 0.0, 0.9, 0.0, 0.9, 0.9};
  std::size_t next = 0;
  // Hands out the listed draws in order, then 0.0 once they run out, so extra draws do not read
  // past the end.
  Common::setRandom([&] { return next < draws.size() ? draws[next++] : 0.0; });
  auto board = open();
  reply(Command::JOB_RANK_KEY,
        {{"list",
          json::array({entry(2, json::array({row(0, 1002, 201, 3), row(0, 1002, 201, 3)}))})}});
  // Both rows score 3, but the first line draws 0.0 for factor 10 and the second 0.9 for factor
  // 1000.
  EXPECT_EQ(texts(board->lines(0), 3)[0], "30");
  EXPECT_EQ(texts(board->lines(0), 3)[1], "3000");
}

TEST_F(JobTopTest, ThePreviousPeriodGetsTheCategoryAndTheReplyAndBackIsANewBoardOnPageZero) {
  auto board = open();
  json pre = json::array({entry(3, json::array({row(0, 1002, 301, 120), row(9, 1, 301, 90)}))});
  // row() sets no talent score, so it is added here. The podium's total is the sum of both: 120 +
  // 35 = 155 and 90 + 12.5 = 102.5.
  pre[0]["rank_list"][0]["ability_score"] = 35;
  pre[0]["rank_list"][1]["gf_name"] = "Hana";
  pre[0]["rank_list"][1]["ability_score"] = 12.5;
  json ranking = {{"list", {entry(2, rows(5, 201)), entry(3, rows(5, 301))}}, {"pre_list", pre}};
  reply(Command::JOB_RANK_KEY, ranking);
  turn(board, 1);
  ASSERT_TRUE(board->previousButton()->visible());
  click(board->previousButton());
  ASSERT_EQ(nav()->current(), Navigator::GAME_WORK_PRETOP);
  auto podium = std::dynamic_pointer_cast<AlertWorkPreTopItem>(nav()->alert());
  ASSERT_TRUE(podium);
  EXPECT_EQ(podium->category(), 3);
  // The whole reply is handed over, current list included; the podium picks its category's rows
  // out of pre_list itself.
  EXPECT_EQ(podium->reply().toJson(), ranking);
  ASSERT_EQ(podium->cards().size(), 2u);
  EXPECT_EQ(podium->cards()[0]->value(), "总分：155");
  EXPECT_EQ(podium->cards()[1]->value(), "总分：102.5");
  EXPECT_EQ(podium->cards()[1]->sname(), "Hana");
  EXPECT_EQ(podium->cards()[1]->icon(), "4") << "a player's card shows person 1004";
  // Every card sits on its own page of the slider.
  for (const auto& card : podium->cards()) {
    EXPECT_EQ(card->parent(), podium->slider()->contentLayer());
    // Both edges are checked, so a card neither starts before the second page nor spills over into
    // the third.
    EXPECT_GE(card->x(), AlertWorkPreTopItem::PAGE);
    EXPECT_LE(card->x() + card->width(), 2 * AlertWorkPreTopItem::PAGE);
  }
  EXPECT_EQ(podium->title()->text(), "Last songs");
  // Two rows leave the third place to the generic figure.
  EXPECT_EQ(podium->places()[2]->person(), NewsItem::DEFAULT_PERSON);

  // A board reply that still arrives is no hand-over.
  reply(Command::JOB_RANK_KEY,
        {{"list", json::array()}, {"pre_list", json::array({entry(2, rows(5, 201))})}});
  EXPECT_EQ(podium->category(), 3);
  EXPECT_EQ(podium->cards().size(), 2u);

  click(podium->closeButton());
  ASSERT_EQ(nav()->current(), Navigator::GAME_WORK_TOP);
  auto fresh = std::dynamic_pointer_cast<AlertWorkTopItem>(nav()->alert());
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, board);
  EXPECT_EQ(fresh->page(), 0);
  // The new board does not inherit the old ranking. It asks again on opening, which makes two
  // requests over the whole test.
  EXPECT_FALSE(fresh->ranked());
  EXPECT_EQ(sent(Command::JOB_RANK_KEY).size(), 2u);

  click(fresh->closeButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

// Opens the podium without going through the board, so that a test can choose the category and the
// rows freely.
class PreTopTest : public velisse_test::RanksFixture {
 protected:
  // The podium opened as the board opens it, or a podium not yet placed given its data first.
  std::shared_ptr<AlertWorkPreTopItem> open(int category, const json& rankList) {
    // The flow comes first, so that the popup exists when readDatas passes the data on.
    Navigator::flow(Navigator::GAME_WORK_PRETOP);
    Navigator::readDatas(category, platform::Value::fromJson(ranking(category, rankList)));
    return std::dynamic_pointer_cast<AlertWorkPreTopItem>(nav()->alert());
  }
  // The current list is left empty because the podium takes its rows from pre_list.
  static json ranking(int category, const json& rankList) {
    return {{"list", json::array()}, {"pre_list", json::array({entry(category, rankList)})}};
  }
  // A row with a talent score as well. The job is 501 whatever the category, and gf_name is left
  // out when the name is empty.
  static json scored(int player, int gf, int score, double talent, const std::string& name = "") {
    json r = row(player, gf, 501, score);
    r["ability_score"] = talent;
    if (!name.empty()) r["gf_name"] = name;
    return r;
  }
};

TEST_F(PreTopTest, TwoRowsGiveTwoCardsOnPageTwoAndAGenericThirdFigure) {
  auto podium = open(5, json::array({scored(0, 1002, 120, 35), scored(4, 1, 80, 7, "Hana")}));
  ASSERT_TRUE(podium);
  EXPECT_EQ(podium->dots()->count(), 3);
  EXPECT_EQ(podium->title()->text(), "Last movies");
  ASSERT_EQ(podium->places().size(), 3u);
  EXPECT_EQ(podium->places()[0]->person(), 1002);
  // The second row exists but belongs to a player, who gets the generic figure just as the third
  // place without a row does.
  EXPECT_EQ(podium->places()[1]->person(), NewsItem::DEFAULT_PERSON);
  EXPECT_EQ(podium->places()[2]->person(), NewsItem::DEFAULT_PERSON);
  // As y grows downwards, the winner stands highest, with the second to the left and the third to
  // the right.
  EXPECT_LT(podium->places()[0]->y(), podium->places()[1]->y());
  EXPECT_LT(podium->places()[1]->x(), podium->places()[0]->x());
  EXPECT_GT(podium->places()[2]->x(), podium->places()[0]->x());
  ASSERT_EQ(podium->cards().size(), 2u);
  const auto& npc = podium->cards()[0];
  EXPECT_EQ(npc->icon(), "2");
  EXPECT_EQ(npc->sname(), "Qing");
  // The job name follows the row's job_id, while the talent label below follows the category.
  EXPECT_EQ(npc->value1(), "Movie role:120分");
  EXPECT_EQ(npc->value2(), "演员才艺:35分");
  EXPECT_EQ(npc->value(), "总分：155");
  EXPECT_EQ(npc->snameText()->text(), "Qing") << "shown once on the stage";
  const auto& player = podium->cards()[1];
  EXPECT_EQ(player->sname(), "Hana");
  EXPECT_EQ(player->icon(), "4");
  EXPECT_DOUBLE_EQ(npc->x(), AlertWorkPreTopItem::PAGE + AlertWorkPreTopItem::CARD_X);
  EXPECT_DOUBLE_EQ(player->y() - npc->y(), AlertWorkPreTopItem::CARD_STEP);
}

TEST_F(PreTopTest, OnlyTheFirstFiveRowsGetCardsThreeThenTwo) {
  json seven = json::array();
  // Scores fall from 100 to 94 in list order, so the two rows left without a card are the last
  // ones.
  for (int i = 0; i < 7; ++i) seven.push_back(scored(0, 2001, 100 - i, 1));
  auto podium = open(2, seven);
  ASSERT_EQ(podium->cards().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Cards 0 to 2 belong on page 1 and cards 3 and 4 on page 2; page 0 gets none.
    double page = i < 3 ? 1 : 2;
    EXPECT_DOUBLE_EQ(podium->cards()[i]->x(),
                     page * AlertWorkPreTopItem::PAGE + AlertWorkPreTopItem::CARD_X)
        << i;
  }
  EXPECT_EQ(podium->cards()[4]->value2(), "模特才艺:1分");
  EXPECT_EQ(podium->title()->text(), "Last ads");
}

TEST_F(PreTopTest, ACategoryWithoutRowsShowsThreeGenericFiguresAndNoCards) {
  auto podium = open(3, json::array());
  EXPECT_TRUE(podium->cards().empty());
  for (const auto& place : podium->places()) EXPECT_EQ(place->person(), NewsItem::DEFAULT_PERSON);
  // The first podium has to be gone before the next is opened, so that open() returns the new
  // popup.
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  ASSERT_EQ(nav()->current(), Navigator::GAME);
  auto other = open(4, json::array({scored(0, 1002, 1, 1)}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->title()->text(), "") << "no title for another category";
  ASSERT_EQ(other->cards().size(), 1u);
  // Category 4 has no talent label, so the text starts with the colon; the card is built all the
  // same.
  EXPECT_EQ(other->cards()[0]->value2(), ":1分");
}

TEST_F(PreTopTest, AHandOverBeforeThePopupIsPlacedShowsWhenItIs) {
  auto early = std::make_shared<AlertWorkPreTopItem>();
  early->readDatas(3, platform::Value::fromJson(ranking(3, json::array({scored(0, 1002, 5, 5)}))));
  // Data that arrives early is kept, and the cards are built once the popup is placed.
  EXPECT_TRUE(early->cards().empty());
  Navigator::pop(early, true, "center");
  ASSERT_EQ(early->cards().size(), 1u);
  EXPECT_EQ(early->cards()[0]->parent(), early->slider()->contentLayer());
  EXPECT_EQ(early->cards()[0]->sname(), "Qing");
  // A second hand-over to the placed popup is ignored, so the category stays 3.
  early->readDatas(5, platform::Value::fromJson(ranking(5, json::array())));
  EXPECT_EQ(early->category(), 3);
  early->remove();
}

// Runs without a fixture, so the card is on no stage: its values must be readable although no text
// object exists yet.
TEST(ScoreItem1, EmptyAndRepeatedTextsChangeNothingAndEarlierOnesShowOnTheStage) {
  cc::vyx::velisse::item::ScoreItem1 card;
  card.setSname("A");
  card.setSname("");
  EXPECT_EQ(card.sname(), "A");
  card.setValue("总分：1");
  card.setValue("总分：1");
  EXPECT_EQ(card.value(), "总分：1");
  EXPECT_FALSE(card.snameText()) << "nothing drawn off the stage";
}

}  // namespace
