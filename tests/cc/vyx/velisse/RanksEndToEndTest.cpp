// The leaderboards against the local test server, a guest at feature level 6 and a previous
// period seeded: the job leaderboard's pages, its claim, the previous period's podium, and the
// talent leaderboard's pages, its daily reward and a tapped line's girl. Pages are turned by
// swipes through the stage.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertOtherGirlInfoUI;
using cc::vyx::velisse::item::AlertTalentTopItem;
using cc::vyx::velisse::item::AlertWorkPreTopItem;
using cc::vyx::velisse::item::AlertWorkTopItem;

// What the server books for first place on last period's board (rankings.py).
constexpr int FIRST_PLACE_CASH = 3000;
constexpr int FIRST_PLACE_GOLD = 30;

// Both tests run start() first and then work the boards through taps and swipes on the stage. The
// helpers cover what the two boards have in common, except that turning pages needs one overload
// per board, since each is swiped over a different area.
class RanksEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // The first guest of the server (pid 1) was ranked on last period's song board.
  void start() {
    auto periods = storage_ / "periods.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server is handed its path.
    std::ofstream(periods)
        << nlohmann::json{{"previous",
                           {{{"pid", "1"}, {"category", 3}, {"job", 301}, {"score", 900}}}}}
               .dump();
    testsupport::TestServer::Options options;
    options.startFunKey = 6;
    options.periods = periods.string();
    serve(options);
    launch();
    // This comes after launch() and before the guest registers. Each table is removed before its
    // shipped version is asked for, since the expectations below look up box texts and titles by
    // their ids in "error" and "ui".
    for (const char* table : {"ui", "error", "sys_npc", "sys_job", "sys_job_rank"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
    registerGuest();
  }
  // The menu's entry, brought into its window and tapped.
  void openEntry(int id) {
    // A failed ASSERT returns from this helper only and the test body goes on, so callers check
    // the opened alert themselves.
    ASSERT_TRUE(velisse_test::bringMenuEntry(*screen, id, [this] { frame(16); }));
    ASSERT_TRUE(tap(velisse_test::menuButton(id)));
  }
  // Both amounts are read through role() on every call, so the same helpers serve before and after
  // a second launch().
  int cash() { return role()->bag()->currency()->cash()->value(); }
  int gold() { return role()->bag()->currency()->gold()->value(); }
  // A swipe across an area through the stage (negative dx: to the next page), then its slide.
  void swipe(const platform::DisplayObjectPtr& over, double x, double y, double dx) {
    // The start point is turned into stage coordinates once, before the press, so the drag keeps
    // to a fixed path even if the area moves under it.
    auto at = over->localToGlobal({x, y});
    screen->injectMouseDown(at.x, at.y);
    // Four equal steps with a frame before each: a dx of -300 moves to -75, -150, -225 and -300
    // from the start. The release then falls where the last move ended.
    for (int k = 1; k <= 4; ++k) {
      frame(16);
      screen->injectMouseMove(at.x + dx * k / 4, at.y);
    }
    screen->injectMouseUp(at.x + dx, at.y);
    // Forty frames of 16 ms give the slide 640 ms to come to rest before the page is read.
    for (int k = 0; k < 40; ++k) frame(16);
  }
  // The direction is chosen anew before each swipe. The page has to be one the board has, because
  // the loop ends only when it is reached.
  void turn(const std::shared_ptr<AlertWorkTopItem>& board, int page) {
    while (board->page() != page)
      swipe(board->slider(), 200, 100, page > board->page() ? -300 : 300);
  }
  void turn(const std::shared_ptr<AlertTalentTopItem>& board, int page) {
    while (board->page() != page) swipe(board->list(), 237, 170, page > board->page() ? -200 : 200);
  }
  // The talent board's shown ranking answers the current page.
  static bool showsItsPage(const std::shared_ptr<AlertTalentTopItem>& board) {
    // A reply to an earlier page differs in type or code, so waiting on this skips it. is_object()
    // has to come before value(), which throws on other kinds of JSON; the -1 defaults keep a
    // reply lacking either field from passing as a page with type or code 0.
    auto reply = board->lastReply().toJson();
    return board->records().empty() && reply.is_object() &&
           reply.value("type", -1) == board->type() && reply.value("code", -1) == board->code();
  }
};

TEST_F(RanksEndToEnd, JobBoardPagesTheClaimOnceAndLastPeriodsPodium) {
  start();
  ASSERT_EQ(Common::getFunKey(), 6u);
  openEntry(11);
  auto board = std::dynamic_pointer_cast<AlertWorkTopItem>(nav()->alert());
  ASSERT_TRUE(board);
  ASSERT_TRUE(until([&] { return board->ranked(); }));
  checkScreen("job leaderboard");
  for (int page = 0; page < AlertWorkTopItem::PAGES; ++page) {
    const auto& lines = board->lines(page);
    ASSERT_EQ(lines.size(), 6u) << page;
    EXPECT_EQ(lines[0]->type(), AlertWorkTopItem::categoryOf(page)) << "category order";
    EXPECT_TRUE(lines[4]->hasRow()) << "computer-run rows fill the board";
    EXPECT_FALSE(lines[5]->hasRow()) << "nothing ranked this period";
  }
  EXPECT_FALSE(board->claimButton()->visible());
  // Page 1 is the song board, category 3, the one seeded. Going on to page 2 and back shows that
  // the button follows the page, and leaves the board where the claim and the podium are wanted.
  turn(board, 1);
  EXPECT_TRUE(board->claimButton()->visible()) << "ranked last period on the song board";
  turn(board, 2);
  EXPECT_FALSE(board->claimButton()->visible());
  turn(board, 1);

  int cashBefore = cash();
  int goldBefore = gold();
  ASSERT_TRUE(tap(board->claimButton()));
  // Any change of cash ends the wait; the exact amounts are checked afterwards, 3000 more cash and
  // 30 more gold.
  ASSERT_TRUE(until([&] { return cash() != cashBefore; }));
  EXPECT_EQ(cash(), cashBefore + FIRST_PLACE_CASH);
  EXPECT_EQ(gold(), goldBefore + FIRST_PLACE_GOLD);
  EXPECT_TRUE(board->claimButton()->visible());
  // The button stays after a successful claim, so a second tap is possible; its refusal shows as a
  // box with the text of error 603.
  ASSERT_TRUE(tap(board->claimButton()));
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "603", "value"));
  checkScreen("job leaderboard: claimed again");
  for (const auto& box :
       velisse_test::popupsOf<cc::vyx::velisse::item::AlertTip>(app->popupLayer()))
    ASSERT_TRUE(tap(box->closeButton()));
  EXPECT_EQ(cash(), cashBefore + FIRST_PLACE_CASH) << "a refused claim books nothing";

  // Last period's podium of the songs: the player first, computer-run girls after.
  ASSERT_TRUE(board->previousButton()->visible());
  ASSERT_TRUE(tap(board->previousButton()));
  ASSERT_EQ(nav()->current(), Navigator::GAME_WORK_PRETOP);
  auto podium = std::dynamic_pointer_cast<AlertWorkPreTopItem>(nav()->alert());
  ASSERT_TRUE(podium);
  // The podium takes the category of the page it was opened from, here page 1.
  EXPECT_EQ(podium->category(), 3);
  ASSERT_EQ(podium->cards().size(), 5u);
  checkScreen("previous period podium");
  // The girl the tutorial named.
  EXPECT_EQ(podium->cards()[0]->sname(), role()->girls()->list().at(0)->name());
  EXPECT_EQ(podium->cards()[0]->value1(), "网络单曲:900分");
  // Her talent is her seven levels, what she wears included.
  int talent = 0;
  for (const auto& ability : role()->girls()->list().at(0)->ability()->getAbilitys())
    talent += ability->value();
  EXPECT_EQ(podium->cards()[0]->value2(), "歌手才艺:" + std::to_string(talent) + "分");
  // The total is the seeded 900 plus the talent sum, so a talent of 120 would read 1020. This
  // label has a full-width colon while the two lines above use a plain one, and the comparison is
  // exact.
  EXPECT_EQ(podium->cards()[0]->value(), "总分：" + std::to_string(900 + talent));
  EXPECT_EQ(podium->places()[0]->person(), 1004);
  EXPECT_NE(podium->places()[1]->person(), 1004);
  EXPECT_EQ(podium->title()->text(), Common::getConfigValue("ui", "PRETOP_TIP2", "value"));
  ASSERT_TRUE(tap(podium->closeButton()));
  // Closing the podium brings up a new board, on page 0 although the podium was opened from page
  // 1, and it has to wait for a ranking again.
  auto fresh = std::dynamic_pointer_cast<AlertWorkTopItem>(nav()->alert());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->page(), 0);
  ASSERT_TRUE(until([&] { return fresh->ranked(); }));
  ASSERT_TRUE(tap(fresh->closeButton()));
  settle();
  EXPECT_EQ(nav()->current(), Navigator::GAME);

  // The server's purse is the bag's at the next login.
  int cashAfter = cash();
  int goldAfter = gold();
  launch();
  Common::load();
  Common::login();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(cash(), cashAfter);
  EXPECT_EQ(gold(), goldAfter);
}

TEST_F(RanksEndToEnd, TalentBoardPagesItsDailyRewardOnceAndATappedLinesGirl) {
  start();
  openEntry(10);
  auto board = std::dynamic_pointer_cast<AlertTalentTopItem>(nav()->alert());
  ASSERT_TRUE(board);
  ASSERT_TRUE(until([&] { return showsItsPage(board); }));
  checkScreen("talent leaderboard");
  ASSERT_EQ(board->lines().size(), 10u) << "the player and the computer-run girls";
  // The default of 0 makes a missing rank fail like an unranked player.
  EXPECT_GT(board->ownLine()->line().value("rank", 0), 0);
  EXPECT_TRUE(board->rewardButton()->visible());

  turn(board, 1);
  ASSERT_TRUE(until([&] { return showsItsPage(board); }));
  EXPECT_EQ(commands("show", Command::TOTAL_JOB_RANK_KEY).size(), 1u);
  // The board keeps six lines even when the ranking has nothing to fill them, so the count alone
  // doesn't show results; hasLine() does.
  EXPECT_EQ(board->lines().size(), 6u) << "no job results this week";
  turn(board, 5);
  ASSERT_TRUE(until([&] { return showsItsPage(board); }));
  ASSERT_EQ(board->lines().size(), 6u) << "code 102 has no job";
  for (const auto& line : board->lines()) EXPECT_FALSE(line->hasLine());
  // Two quick swipes: only the current page's ranking shows.
  swipe(board->list(), 237, 170, -200);
  // No reply is awaited between the swipes, which go from page 5 over 6 to 7. Whatever arrives for
  // page 6, the wait below ends only on the ranking of page 7.
  swipe(board->list(), 237, 170, -200);
  ASSERT_EQ(board->page(), 7);
  ASSERT_TRUE(until([&] { return showsItsPage(board); }));
  EXPECT_EQ(board->lastReply().toJson()["code"], 120);

  turn(board, 0);
  ASSERT_TRUE(until([&] { return showsItsPage(board); }));
  int cashBefore = cash();
  ASSERT_TRUE(tap(board->rewardButton()));
  ASSERT_TRUE(until([&] { return cash() != cashBefore; }));
  // The reward is measured rather than compared with a constant; the refused second tap, error
  // 604, must then leave the cash at this same sum.
  int gained = cash() - cashBefore;
  EXPECT_GT(gained, 0);
  ASSERT_TRUE(tap(board->rewardButton()));
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "604", "value"));
  EXPECT_EQ(cash(), cashBefore + gained);
  for (const auto& box :
       velisse_test::popupsOf<cc::vyx::velisse::item::AlertTip>(app->popupLayer()))
    ASSERT_TRUE(tap(box->closeButton()));

  // A computer-run line in sight opens that girl.
  std::shared_ptr<cc::vyx::velisse::item::TopsItem> tapped;
  // The first match is kept. Computer-run girls have negative ids on this board, and the default
  // of 0 leaves out lines without an id. The line must be visible because the tap goes through the
  // stage.
  for (const auto& line : board->lines())
    if (!tapped && line->visible() && line->line().value("player_id", 0) < 0) tapped = line;
  ASSERT_TRUE(tapped);
  auto name = tapped->line().value("gf_name", "");
  ASSERT_TRUE(tap(tapped));
  ASSERT_TRUE(until([] { return nav()->current() == Navigator::GAME_INFO_OTHER; }));
  auto other = std::dynamic_pointer_cast<AlertOtherGirlInfoUI>(nav()->alert());
  ASSERT_TRUE(other);
  // The alert can be current before its girl is there, so the name is read only after this wait.
  ASSERT_TRUE(until([&] { return other->girl() != nullptr; }));
  EXPECT_EQ(other->nameText()->text(), name);
  checkScreen("talent leaderboard: a line's girl");
  ASSERT_TRUE(tap(other->titleBar()->closeButton()));
  settle();
  // The cast is done again because closing the girl's screen gives a new board, which starts on
  // page 0.
  auto fresh = std::dynamic_pointer_cast<AlertTalentTopItem>(nav()->alert());
  ASSERT_TRUE(fresh) << "back to a new talent board";
  EXPECT_EQ(fresh->page(), 0);
}

}  // namespace
