// The job board opened through the navigator: its tabs and cards, the free refresh when the
// countdown runs out, and what a refresh reply does (sound, new offers, the price taken, chips
// flown to the top bar, the list slid out and back).
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/JobsFixture.h"
#include "vorn/media/SoundManager.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::action::ChipSteps;
using cc::vyx::velisse::item::AlertWorkItem;
using Navigator = cc::vyx::velisse::Navigator;

// Opens the board through the navigator with a price table of its own, so that the amounts taken
// in the tests can be worked out from the rows in SetUp.
class AlertWorkItemTest : public velisse_test::JobsTest {
 protected:
  void SetUp() override {
    JobsTest::SetUp();
    // Replaces the table the base fixture may have set. A row's id is the category's type and
    // level, and its price a list of currency:amount pairs: "1_2" costs 30 of currency 1 and 10 of
    // currency 2.
    vorn::data::DataManager::remove("sys_job_up");
    velisse_test::addTable("sys_job_up", {"id", "type", "level", "refresh_currency"},
                           {{"1_1", "1", "1", "2:10"},
                            {"1_2", "1", "2", "1:30,2:10"},
                            {"2_1", "2", "1", "4:5"},
                            {"2_2", "2", "2", "2:-10"},
                            {"3_1", "3", "1", "9:10"}});
    // Currency 1 is cash, 2 is gold and 4 is magic. The tests' expected amounts count down from
    // these.
    setMoney(1, 1000);
    setMoney(2, 100);
    setMoney(4, 50);
  }

  // The board as the work entry opens it, with a countdown of `left` ms to the free refresh.
  std::shared_ptr<AlertWorkItem> open(const Json& categories, std::int32_t left = 600000) {
    Json reply = categories;
    reply["job_refresh_time"] = left;
    reply["state"] = 1;
    jobs(reply);
    Navigator::flow(Navigator::GAME_WORK);
    // The cast gives null when the open alert is not this board.
    return std::dynamic_pointer_cast<AlertWorkItem>(nav()->alert());
  }
  static std::vector<std::int32_t> cardIds(const AlertWorkItem& board) {
    std::vector<std::int32_t> out;
    for (const auto& card : board.cards()) out.push_back(card->id());
    return out;
  }
  // Type 0 marks the reply to a free refresh; the tests of paid ones pass 1, 2 or 3.
  static Json refreshed(int refreshType, const Json& categories) {
    Json reply = categories;
    reply["refresh_type"] = refreshType;
    return reply;
  }
};

TEST_F(AlertWorkItemTest, TabsForTheBoardsCategoriesAndCardsOfTheFirstWhateverItsType) {
  auto board = open(offers({{4, "101"},
                            {1, "102,101"},
                            {2, "103"},
                            {3, "101"},
                            {5, "102"},
                            {6, "601"},
                            {7, "x"},
                            {8, "101"}}));
  ASSERT_NE(board, nullptr);
  const auto& tabs = board->tabs();
  ASSERT_EQ(tabs.size(), 4u);
  std::vector<int> types, indexes;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Eight categories give four tabs, as types 4, 6, 7 and 8 have none. A tab's index is its
    // category's place in the whole reply, not among the tabs: type 5 is the fourth tab and comes
    // fifth in the reply, so its index is 4.
    types.push_back(tabs[i]->type());
    indexes.push_back(tabs[i]->index());
    EXPECT_EQ(tabs[i]->y(), AlertWorkItem::TAB_Y + 200.0 * i);
    EXPECT_EQ(tabs[i]->levelText()->text(), "Lv1");
    EXPECT_EQ(tabs[i]->percentText()->text(), "25%");
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4})) << "each tab keeps its place in the list";
  // Category 4 has no tab, but it is first.
  EXPECT_EQ(board->selected(), 0);
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{101}));

  // The first tab carries index 1, so the click selects the type 1 category and its cards keep the
  // order of its id list.
  click(tabs[0]);
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{102, 101}));
  const auto& cards = board->cards();
  EXPECT_EQ(cards[0]->index(), 0);
  EXPECT_EQ(cards[1]->index(), 1);
  EXPECT_EQ(cards[1]->y(), cards[0]->height() + 15);
  EXPECT_EQ(cards[0]->category(), role()->job()->list()[1]);
}

TEST_F(AlertWorkItemTest, ASpecialJobsListGivesTheCardsTheirOwnIdsAndNoNextExpIsNoPercent) {
  // The first category's id text is empty, so its cards can come only from the "list" objects set
  // below.
  Json list = offers({{7, ""}, {1, "101"}});
  list["job_level"][0]["list"] = Json::array({{{"id", 701}, {"time", 1000}}, {{"id", 101}}});
  // With no experience to reach, the share cannot be worked out by division and must show as 0%.
  list["job_level"][1]["next_exp"] = 0;
  auto board = open(list);
  // Stored from the reply's last to its first.
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{101, 701}));
  // Type 7 gets no tab, so the single tab belongs to the second category, the one whose next_exp
  // is zero.
  ASSERT_EQ(board->tabs().size(), 1u);
  EXPECT_EQ(board->tabs()[0]->percentText()->text(), "0%");
}

TEST_F(AlertWorkItemTest, ACountdownRunOutAtTheOpeningAsksOnceAndStaysHidden) {
  for (std::int32_t left : {0, -5000}) {
    auto board = open(offers({{1, "101"}}), left);
    auto free = sent(Command::REFRESH_JOB_KEY);
    ASSERT_EQ(free.size(), 1u) << left;
    EXPECT_EQ(free[0]["type"], "0");
    EXPECT_FALSE(board->countdown()->visible());
    // The margin below a full minute allows for the time that passes while the board opens.
    EXPECT_GT(role()->job()->refreshCd()->time(), 59000) << "restarted at the table's period";
    run(2000);
    EXPECT_FALSE(board->countdown()->visible()) << "hidden for the board's life";
    EXPECT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 1u);
    Navigator::flow(Navigator::GAME);
    settle();
    // Requests add up in sent() over a test, so the second round needs a new server to count from
    // none. Common::server must then be given the new server's address.
    server_->stop();
    server_ = std::make_unique<testsupport::TestServer>([this] {
      testsupport::TestServer::Options o;
      o.script = (storage_ / "quiet.json").string();
      return o;
    }());
    Common::server = server_->url("/quiet/");
  }
}

TEST_F(AlertWorkItemTest, ACountdownRunningOutWhileOpenAsksOncePerExpiryAndStaysVisible) {
  // Unlike a countdown already over at the opening, this one has 1000 ms left: no request at 500
  // ms, one by 1100 ms, and a second a full period later.
  auto board = open(offers({{1, "101"}}), 1000);
  EXPECT_TRUE(board->countdown()->visible());
  run(500);
  EXPECT_TRUE(sent(Command::REFRESH_JOB_KEY).empty()) << "none before it is due";
  run(600);
  EXPECT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 1u);
  EXPECT_TRUE(board->countdown()->visible());
  EXPECT_TRUE(board->countdown()->text()->visible()) << "counting again";
  run(60000);
  EXPECT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 2u);
}

TEST_F(AlertWorkItemTest, AReplysSoonerExpiryOnlyRestartsTheCountdown) {
  // Opening with nothing left already spends this period's free request, so the expiry brought by
  // the reply below must not send another.
  auto board = open(offers({{1, "101"}}), 0);
  ASSERT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 1u);
  // The free reply brings a deadline already past: the widget sees it run out on its next frame.
  reply(Command::REFRESH_JOB_KEY, refreshed(0, Json{{"job_refresh_time", 0}}));
  run(1000);
  EXPECT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 1u) << "one free refresh per period at most";
  EXPECT_GT(role()->job()->refreshCd()->time(), 50000) << "but the countdown restarted";
  run(60000);
  EXPECT_EQ(sent(Command::REFRESH_JOB_KEY).size(), 2u);
}

TEST_F(AlertWorkItemTest, TheRestartPeriodIsTheTablesNumberAboveZeroElseAMinute) {
  for (const auto& [cell, period] :
       std::vector<std::pair<std::string, std::int32_t>>{{"30000", 30000},
                                                         {"", 60000},
                                                         {"abc", 60000},
                                                         {"0", 60000},
                                                         {"-5", 60000},
                                                         {"0.5", 60000}}) {
    // The table is swapped on every round, which works because refreshPeriod() reads it at each
    // call. "0.5" gets the minute as well: the period is a whole number of milliseconds, and none
    // is left of it.
    vorn::data::DataManager::remove("sys_role");
    velisse_test::addTable("sys_role", {"id", "job_refresh_time"}, {{"1", cell}});
    EXPECT_EQ(AlertWorkItem::refreshPeriod(), period) << cell;
  }
  vorn::data::DataManager::remove("sys_role");
  EXPECT_EQ(AlertWorkItem::refreshPeriod(), 60000) << "no table";
}

TEST_F(AlertWorkItemTest, AFreeRefreshSlidesTheNewCardsInAndTakesNothing) {
  auto board = open(offers({{1, "101"}}));
  auto before = board->cards()[0];
  // Text, true or a missing type count as free, just like 0. The null here stands for the missing
  // field and is never put into the reply.
  for (const Json& type : {Json(0), Json(nullptr), Json("abc"), Json(true)}) {
    Json r = offers({{1, "102,103"}});
    if (!type.is_null()) r["refresh_type"] = type;
    reply(Command::REFRESH_JOB_KEY, r);
    EXPECT_TRUE(vorn::media::SoundManager::contains(Common::getPath("media/lianhua.mp3", 5)));
    EXPECT_TRUE(board->presenting());
    EXPECT_TRUE(board->flights().landings.empty()) << type.dump();
    EXPECT_EQ(money(2), 100);
    EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{101})) << "rebuilt once out of sight";
    // 200 ms for the slide out plus some frames of slack. The list is then invisible and 100 to
    // the right, still holding the old card; the next 32 ms swap the cards before it slides back.
    run(200 + 64);
    EXPECT_NEAR(board->list()->alpha(), 0, 1e-9);
    EXPECT_NEAR(board->list()->x(), AlertWorkItem::LIST_X + 100, 1e-9);
    run(32);
    EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{102, 103}));
    run(600);
    EXPECT_FALSE(board->presenting());
    // A finished presentation must leave no thread behind for the board.
    EXPECT_FALSE(vorn::utils::ThreadManager::contains(board));
    EXPECT_EQ(board->list()->alpha(), 1);
    EXPECT_EQ(board->list()->x(), AlertWorkItem::LIST_X);
    EXPECT_TRUE(keyNames().empty());
    // Brings card 101 back, so the next round again starts from a list that differs from its
    // reply.
    reply(Command::REFRESH_JOB_KEY, refreshed(0, offers({{1, "101"}})));
    run(1000);
  }
}

TEST_F(AlertWorkItemTest, APaidRefreshTakesThePriceAtOnceAndFliesCashThenGold) {
  auto board = open(offers({{1, "101"}}));
  // The category comes back a level up, priced in cash and gold: the new list's price is taken.
  Json r = refreshed(1, offers({{1, "102"}}));
  // Level 2 selects row "1_2", priced "1:30,2:10": cash goes from 1000 to 970 and gold from 100 to
  // 90. Level 1 would have cost gold alone.
  r["job_level"][0]["level"] = 2;
  reply(Command::REFRESH_JOB_KEY, r);
  // The amounts drop as soon as the reply is handled, while the top bar's counters are told only
  // when the chips land, further down.
  EXPECT_EQ(money(1), 970);
  EXPECT_EQ(money(2), 90);
  const auto& landings = board->flights().landings;
  ASSERT_EQ(landings.size(), 2u);
  // The counters' left edge on a 600 wide stage: floor((600 - 640) / 2).
  int left = -20;
  EXPECT_EQ(landings[0]->chip->x(), left + 20);
  EXPECT_EQ(landings[1]->chip->x(), left + 220);
  for (const auto& landing : landings) {
    EXPECT_EQ(landing->chip->y(), 85);
    EXPECT_EQ(landing->chip->alpha(), 0);
    EXPECT_TRUE(landing->chip->parent()) << "on the popup layer";
  }
  // After 412 ms the cash chip is fully faded in, while the gold one, 200 ms behind, is not yet
  // half visible.
  run(100 + 200 + 112);
  EXPECT_EQ(landings[0]->chip->alpha(), 1) << "cash is up first";
  EXPECT_LT(landings[1]->chip->alpha(), 0.5) << "gold 200 ms later";
  run(2000);
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  // The landings keep the same 200 ms distance: cash at about 800 ms, gold at about 1000.
  expectAround(watch->keys[0].second, 800);
  expectAround(watch->keys[1].second, 1000);
  EXPECT_EQ(std::count(events.begin(), events.end(), "sound gundong.mp3"), 2);
  for (const auto& landing : landings) EXPECT_FALSE(landing->chip->parent());
  EXPECT_FALSE(board->presenting());
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{102}));
  // The category came back at level 2, but a refresh rebuilds the cards and not the tabs.
  EXPECT_EQ(board->tabs()[0]->levelText()->text(), "Lv1") << "the tabs stay as they opened";
}

TEST_F(AlertWorkItemTest, PricesWithoutACounterOrThatTakeNothing) {
  struct Case {
    int type;
    int level;
    int magic;
    std::size_t shown;
  };
  // Magic is taken but flies unseen; a negative amount or a type outside 1 to 5 takes nothing.
  for (const auto& c : {Case{2, 1, 45, 0}, Case{2, 2, 50, 0}, Case{3, 1, 50, 0}}) {
    auto board = open(offers({{c.type, "101"}}));
    Json r = refreshed(c.type, offers({{c.type, "101"}}));
    r["job_level"][0]["level"] = c.level;
    reply(Command::REFRESH_JOB_KEY, r);
    EXPECT_EQ(money(4), c.magic) << c.type << ":" << c.level;
    EXPECT_EQ(money(2), 100);
    EXPECT_EQ(money(1), 1000);
    // Where nothing was taken there may be no landing at all; what matters is that no chip reaches
    // the stage.
    for (const auto& landing : board->flights().landings)
      EXPECT_FALSE(landing->chip->parent()) << "no counter, never placed";
    run(1500);
    EXPECT_TRUE(keyNames().empty());
    // Each case expects to start from 50 magic.
    setMoney(4, 50);
  }
}

TEST_F(AlertWorkItemTest, APaidRefreshPastTheNewListsEndTakesTheFirstCategorysPrice) {
  auto board = open(offers({{2, "103"}, {3, "101"}, {1, "101"}}));
  // Index 2 is the third category, but the reply holds only one. The selection therefore falls
  // back to 0 before the price is looked up, and row "1_1" takes 10 gold.
  board->select(2);
  reply(Command::REFRESH_JOB_KEY, refreshed(1, offers({{1, "102"}})));
  EXPECT_EQ(board->selected(), 0);
  EXPECT_EQ(money(2), 90) << "the first category's price";
  run(1500);
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{102}));

  // No category at all: nothing is taken, nothing shown.
  reply(Command::REFRESH_JOB_KEY, refreshed(1, Json{{"job_level", Json::array()}}));
  EXPECT_EQ(money(2), 90);
  EXPECT_TRUE(board->flights().landings.empty());
  // The old cards stay until the list has slid out, so their removal shows only after some time.
  run(1000);
  EXPECT_TRUE(board->cards().empty());
}

TEST_F(AlertWorkItemTest, AReplyDuringAPresentationEndsItAndItsChipsLandAtOnce) {
  auto board = open(offers({{1, "101"}}));
  reply(Command::REFRESH_JOB_KEY, refreshed(1, offers({{1, "102"}})));
  // A copy, not a reference: the next reply replaces the board's flights, and the old chip has to
  // be looked at afterwards.
  auto first = board->flights().landings;
  ASSERT_EQ(first.size(), 1u);
  run(200);
  EXPECT_TRUE(keyNames().empty());
  // The second reply cuts the first presentation short. Its chip leaves the stage and its key
  // fires immediately, so the counter does not miss that payment: 100 - 10 - 10 = 80.
  reply(Command::REFRESH_JOB_KEY, refreshed(1, offers({{1, "103"}})));
  EXPECT_FALSE(first[0]->chip->parent()) << "the old chip left";
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_gold"})) << "its key went at once";
  EXPECT_EQ(money(2), 80) << "both prices taken";
  run(2000);
  // The second chip lands in its own time and adds the second key; the first is not sent twice.
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_gold", "tween_gold"}));
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{103}));

  // A board closed mid-flight takes its chips with it, and the counters still count.
  reply(Command::REFRESH_JOB_KEY, refreshed(1, offers({{1, "101"}})));
  // Copied again so the chip can be checked once the board is closed. Closing also fires the
  // pending key, the third, and ends the board's thread.
  auto last = board->flights().landings;
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_FALSE(last[0]->chip->parent());
  EXPECT_EQ(keyNames().size(), 3u);
  EXPECT_FALSE(vorn::utils::ThreadManager::contains(board));
}

TEST_F(AlertWorkItemTest, RepliesWithoutCategoriesKeepThemAndOtherCommandsAreNotTheBoards) {
  auto board = open(offers({{1, "101,102"}}));
  // Here job_level is text instead of a list, so the board keeps its categories and shows the same
  // cards after the slide.
  reply(Command::REFRESH_JOB_KEY, Json{{"refresh_type", 0}, {"job_level", "101"}});
  run(1000);
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{101, 102}));
  // Handed straight to the board under another command's key. The body would be a valid paid
  // refresh, so only the key can be the reason that nothing moves and no gold is taken.
  board->readDatas(Command::WORK_KEY, data(refreshed(1, offers({{1, "103"}}))));
  EXPECT_FALSE(board->presenting());
  EXPECT_EQ(money(2), 100);
  // An id without a row is an empty card; nothing throws, nothing is sent again.
  reply(Command::REFRESH_JOB_KEY, refreshed(0, offers({{1, "999,abc"}})));
  run(1000);
  // 999 keeps its id although no row matches it, and "abc", not a number, becomes 0.
  EXPECT_EQ(cardIds(*board), (std::vector<std::int32_t>{999, 0}));
  EXPECT_TRUE(sent(Command::REFRESH_JOB_KEY).empty());
}

TEST_F(AlertWorkItemTest, TheCloseButtonStepsBack) {
  auto board = open(offers({{1, "101"}}));
  // Closing goes through the navigator, which returns to the game and no longer holds an alert.
  click(board->closeButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(nav()->alert(), nullptr);
}

}  // namespace
