// The main screen and its function menu over fixture tables, on the navigator with stand-ins for
// every other screen; requests go to the local test server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::Json;
using cc::vyx::velisse::item::ExpandItem;
using cc::vyx::velisse::item::MenuItem;
using cc::vyx::velisse::item::PlayItem;
using cc::vyx::velisse::ui::MainUI;
using velisse_test::addTable;

// Builds a small world for each test: fixture rows in the tables, a local server as the request
// target, and a clock that moves by frames or by hand. A test first shapes the role's record with
// jobs(), girls() or contestAndSpecials(), then calls enter() to open the main screen, and
// afterwards looks at its buttons, the navigator's current screen or the server's log. State set
// before enter() is what the screen is first built from; later changes show after a notification,
// an update or a countdown step.
class MainUITest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    // The base comes first because the clock, the navigator and the tables used below belong to
    // its setup.
    ScreensTest::SetUp();
    // The test server refuses forms it finds too old.
    clock.setWall(std::chrono::duration<double, std::milli>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
    // Levels other than 0 are the interesting ones: 13 appears from level 5 and 15 from level 9,
    // so a fresh role sees eight of these ten rows.
    menuRows({{"1", "0"},
              {"2", "0"},
              {"3", "0"},
              {"4", "0"},
              {"5", "0"},
              {"6", "0"},
              {"7", "0"},
              {"13", "5"},
              {"14", "0"},
              {"15", "9"}});
    // Only 701 to 703 have rows as special jobs, which limits contestAndSpecials() to three
    // entries. Two of them share an icon id. The WORK_TIME_OUT row carries the text that a special
    // job's label shows once its time is up.
    addTable("sys_job", {"id", "type", "icon_tid", "start_plot", "value"},
             {{"601", "6", "", "cs_1", ""},
              {"701", "7", "sp_701", "j701", ""},
              {"702", "7", "sp_702", "j702", ""},
              {"703", "7", "sp_701", "j703", ""},
              {"WORK_TIME_OUT", "", "", "", "over"}});
    // Ties the contest to job 601, the one contestAndSpecials() lists, and gives it the story c601
    // that a click on its button must start.
    addTable("sys_contest", {"id", "job", "start_plot"}, {{"1", "601", "c601"}});
    // The plot column reads as story id, colon, chance. The rows cover a full pair, a missing
    // chance, a missing id and a chance that is not a number; 1005 is left out on purpose, for
    // clothes without a row.
    addTable("sys_equip", {"id", "type", "plot", "name", "star"},
             {{"1001", "1", "st1:10", "a", "1"},
              {"1002", "1", "st2", "b", "1"},
              {"1003", "1", ":1000", "c", "1"},
              {"1004", "1", "st4:100", "d", "1"},
              {"1006", "1", "st6:abc", "f", "1"}});
    Command::getInstance();
    // Without a running server each request test would just wait for its timeout, so the setup
    // stops here.
    ASSERT_TRUE(server.running());
    Common::server = server.url("/");
  }
  void TearDown() override {
    // A test may have installed a lambda that refers to its own locals. Those are gone by now, so
    // the source is dropped before the frames below run.
    Common::setRandom({});
    // Requests still under way are let finish while Command exists, so that no reply comes in
    // after its disposal or during the next test.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::dispose();
    ScreensTest::TearDown();
  }

  // fun_key rows of type 1: id and unlock level; the icon is named after the id.
  static void menuRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Rows from an earlier call are removed first, so the table holds exactly the given rows and
    // not a mixture.
    vorn::data::DataManager::remove("fun_key");
    std::vector<std::vector<std::string>> cells;
    for (const auto& [id, level] : rows) cells.push_back({id, "1", level, "menu_" + id});
    addTable("fun_key", {"id", "type", "fun_key", "iconId"}, cells);
  }
  static void jobs(const std::string& json) { role()->job()->parse(Json::parse(json)); }
  static void girls(const std::string& json) { role()->girls()->parse(Json::parse(json)); }
  // One girl, id 4, wearing the given piece of equipment, which is what the info entry looks up in
  // sys_equip.
  static void girlIn(int clothes) {
    girls(R"([{"gf_id":4,"gf_name":"A","equip":[{"index":"9","team":1,"equip_id":)" +
          std::to_string(clothes) + R"(,"state":1,"level":1}]}])");
  }
  // A contest `contestMs` away (0: open) and special jobs with these milliseconds left.
  static void contestAndSpecials(int contestMs, const std::vector<int>& specials) {
    std::string list;
    // Ids are handed out in the order of the vector: {5000, 90000, 0} makes 701 with 5000 ms, 702
    // with 90000 ms and 703 with none left. An empty vector gives an empty list.
    int id = 701;
    for (int ms : specials) {
      if (!list.empty()) list += ",";
      list += R"({"id":)" + std::to_string(id++) + R"(,"time":)" + std::to_string(ms) + "}";
    }
    jobs(R"({"job_level":[{"type":6,"list":"601","left_time":)" + std::to_string(contestMs) +
         R"(},{"type":7,"list":[)" + list + "]}]}");
  }

  std::shared_ptr<MainUI> enter() {
    toGame();
    auto main = MainUI::ui();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. A caller may therefore receive null after a failure.
    EXPECT_TRUE(main);
    return main;
  }
  static void click(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::CLICK);
    target->dispatchEvent(e);
  }
  static bool nothingSent() { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  // The fields, as name=value, of the first request of command `cmd` the server logged.
  std::vector<std::string> sent(int cmd) {
    std::vector<std::string> out;
    std::string id = "showId=" + std::to_string(cmd);
    EXPECT_TRUE(testsupport::runFramesUntil([&] {
      for (const auto& request : server.requests()) {
        // Cleared for each logged request, so fields of one that did not match never mix with the
        // next.
        out.clear();
        for (const auto& field : request["fields"]) {
          std::string name = field[0];
          // These two fields are left out so that callers can compare the whole list with fixed
          // strings.
          if (name == "t" || name == "v") continue;
          out.push_back(name + "=" + field[1].get<std::string>());
        }
        if (std::find(out.begin(), out.end(), id) != out.end()) return true;
      }
      out.clear();
      return false;
    }));
    return out;
  }
  static std::vector<double> xs(const std::vector<platform::DisplayObjectPtr>& column) {
    std::vector<double> out;
    for (const auto& b : column) out.push_back(b->x());
    return out;
  }
  static std::vector<double> ys(const std::vector<platform::DisplayObjectPtr>& column) {
    std::vector<double> out;
    for (const auto& b : column) out.push_back(b->y());
    return out;
  }
  // Draws the picture of a label when stale; the count of its draws so far.
  static std::uint64_t draws(const cc::vyx::velisse::item::TextPtr& label) {
    label->picture();
    return label->pictureDraws();
  }

  // As a member it exists before SetUp() takes its address and lasts until after TearDown() has
  // waited for the open requests.
  testsupport::TestServer server;
};

using Doubles = std::vector<double>;

}  // namespace

// --- The function menu.

TEST_F(MainUITest, MenuLayoutFollowsTheStageWidth) {
  const struct {
    int width, perPage, firstX, step, pagesOf10, pagesOf11;
  } cases[] = {{600, 5, 2, 120, 2, 3},
               {640, 5, 6, 128, 2, 3},
               {768, 6, 6, 128, 2, 2},
               {100, 1, -8, 100, 10, 11}};
  // Worked through for 600: five buttons share the width, so the step is 600 / 5 = 120, and ten
  // entries fill two pages while an eleventh needs a third. In each row firstX equals (step - 116)
  // / 2, which gives 2 for 120, 6 for 128 and -8 for 100.
  for (const auto& c : cases) {
    EXPECT_EQ(MenuItem::perPage(c.width), c.perPage) << c.width;
    EXPECT_EQ(MenuItem::buttonX(c.width, 0), c.firstX) << c.width;
    EXPECT_EQ(MenuItem::buttonX(c.width, 1) - MenuItem::buttonX(c.width, 0), c.step) << c.width;
    EXPECT_EQ(MenuItem::pagesFor(c.width, 10), c.pagesOf10) << c.width;
    EXPECT_EQ(MenuItem::pagesFor(c.width, 11), c.pagesOf11) << c.width;
    EXPECT_EQ(MenuItem::pagesFor(c.width, 0), 0) << c.width;
  }
  // Five steps of 128 plus the first offset of 6 make 646, which is 6 into the second stage width.
  EXPECT_EQ(MenuItem::buttonX(640, 5), 646) << "the sixth entry starts page 2";
}

TEST_F(MainUITest, MenuShowsTheUnlockedEntriesInPagesWithDots) {
  auto main = enter();
  const auto& menu = main->menu();
  // The menu is placed from the bottom edge: 165 above the end of the 960 high stage, so at 795.
  EXPECT_EQ(menu->y(), 960 - 165);
  EXPECT_EQ(menu->x(), 0);
  // Level 0: 1-7 and 14 (15 waits for level 9, 13 for level 5).
  ASSERT_EQ(menu->buttons().size(), 8u);
  std::vector<int> ids;
  for (std::size_t i = 0; i < menu->buttons().size(); ++i) {
    const auto& b = menu->buttons()[i];
    ids.push_back(b->id());
    // The buttons run on in one row across the pages: the sixth lies at 2 + 5 * 120 = 602, just
    // past the 600 wide first page.
    EXPECT_EQ(b->x(), 2 + 120 * static_cast<double>(i));
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(b->icon(), "ui/{lang}item/menu_" + std::to_string(b->id()) + ".png");
  }
  // Sorted before comparing, so the test fixes which entries are shown but not their order.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 14}));
  ASSERT_EQ(menu->slider()->numChildren(), 8) << "every button lies in the slider";
  EXPECT_EQ(menu->slider()->getChildAt(7), menu->buttons()[7]);
  EXPECT_EQ(menu->slider()->count(), 2);
  EXPECT_EQ(menu->dots()->count(), 2);
  // The row of dots is centred, with the result cut to a whole pixel.
  EXPECT_EQ(menu->dots()->x(), static_cast<int>((600 - menu->dots()->width()) / 2));

  // A raised level shows once the feature record tells; the old buttons are gone at once.
  auto old = menu->buttons();
  role()->fun()->setKey(9);
  EXPECT_EQ(menu->buttons().size(), 8u) << "nothing changes before the notification";
  role()->fun()->notify();
  EXPECT_EQ(menu->buttons().size(), 10u);
  // Ten entries at five a page still fit on two pages, so the page count stays although two
  // buttons were added.
  EXPECT_EQ(menu->slider()->count(), 2);
  // The vector was copied before the rebuild. Its pointers keep the old buttons alive, so they can
  // still be asked whether they were disposed.
  for (const auto& b : old) EXPECT_TRUE(b->disposeed());
  // A bound account loses the binding entry at the next notification.
  cc::vyx::velisse::data::UserData::getInstance()->parse(Json{{"pid", "7"}, {"is_bundle", 1}});
  role()->fun()->notify();
  EXPECT_EQ(menu->buttons().size(), 9u);
}

TEST_F(MainUITest, NoMenuRowsGiveNoButtonsAndNoDots) {
  // This must come before enter(), because the menu builds its buttons from the table as the
  // screen opens.
  vorn::data::DataManager::remove("fun_key");
  auto main = enter();
  EXPECT_TRUE(main->menu()->buttons().empty());
  EXPECT_EQ(main->menu()->slider()->count(), 0);
  EXPECT_EQ(main->menu()->dots()->count(), 0);
  // The side buttons whose rows are missing show (threshold 0).
  EXPECT_EQ(main->leftColumn().size(), 3u);
}

TEST_F(MainUITest, TapsOpenTheirScreens) {
  enter();
  // Id 0 means that no date is under way, so entry 5 leads to the date screen in the table below.
  // Entries 3 and 4 are missing there because their target depends on more state; they have tests
  // of their own.
  role()->date()->parse(Json{{"date_id", 0}});
  const struct {
    int id;
    int screen;
  } cases[] = {
      {1, Navigator::GAME_TASK},     {2, Navigator::GAME_STUDY}, {5, Navigator::GAME_DATE},
      {6, Navigator::GAME_INFO_BAG}, {7, Navigator::GAME_SHOP},  {8, Navigator::GAME_INFO_FRIEND},
      {9, Navigator::GAME_HONOR},    {10, Navigator::GAME_TOPS}, {11, Navigator::GAME_WORK_TOP},
      {12, Navigator::GAME_HELP},    {13, Navigator::GAME_WISH}, {15, Navigator::GAME_BIND},
      {14, Navigator::GAME},         {99, Navigator::GAME}};
  for (const auto& c : cases) {
    // 14 and the unknown id 99 must leave the main screen where it is, which is why GAME stands as
    // their expected screen.
    MenuItem::tap(c.id);
    EXPECT_EQ(nav()->current(), c.screen) << c.id;
    // Each case starts from the main screen again, otherwise 14 and 99 would be judged against the
    // screen opened before them.
    Navigator::flow(Navigator::GAME);
    ASSERT_EQ(nav()->current(), Navigator::GAME);
  }
  // A date under way opens the running date.
  role()->date()->parse(Json{{"date_id", 3}});
  MenuItem::tap(5);
  EXPECT_EQ(nav()->current(), Navigator::GAME_DATEING);
}

TEST_F(MainUITest, TapsAreIgnoredOnceTheContestIsOpenEvenWithTheMenuShowing) {
  contestAndSpecials(5000, {});
  auto main = enter();
  ASSERT_TRUE(main->menu()->visible());
  // The contest opens; the screen has not rebuilt yet (no frame ran the countdown).
  clock.advance(5000);
  ASSERT_TRUE(Common::contested());
  // Both ways in are tried, a real click and a direct tap. Entry 1 would open a screen and entry 4
  // could open the board or send a request, so the two checks below cover either outcome.
  click(main->menu()->buttons().front());
  MenuItem::tap(1);
  MenuItem::tap(4);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_TRUE(nothingSent());
}

TEST_F(MainUITest, WorkEntryResumesAJobUnderWayWithTheFirstGirlElseOpensTheBoard) {
  enter();
  // The board asks for a free refresh only once its countdown has run out.
  jobs(R"({"state":1,"job_refresh_time":600000})");
  // State 1 leads to the board, while state 0, used below, stands for a job under way.
  MenuItem::tap(4);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK);
  Navigator::flow(Navigator::GAME);

  // A job under way but nobody to send: nothing goes out.
  jobs(R"({"state":0})");
  MenuItem::tap(4);
  EXPECT_TRUE(nothingSent());
  EXPECT_EQ(nav()->current(), Navigator::GAME);

  // Girl 4 is listed before girl 1, so the expected gfId of 4 shows that the choice follows the
  // list and not the lowest id.
  girls(R"([{"gf_id":4,"gf_name":"A"},{"gf_id":1,"gf_name":"B"}])");
  role()->job()->setPos(2);
  role()->job()->setId(103);
  MenuItem::tap(4);
  EXPECT_EQ(role()->job()->gfId(), 4);
  // The place and job set on the record and the girl chosen by the tap all have to reach the
  // server.
  EXPECT_EQ(sent(Command::WORK_KEY),
            (std::vector<std::string>{"m=show", "showId=10003", "pos=2", "gfId=4", "jId=103"}));
}

TEST_F(MainUITest, GirlInfoRollsForTheStoryOfTheShownGirlsClothes) {
  enter();
  // The stories have a line each, so their popup stays open to be looked at.
  velisse_test::addTable("sys_story", {"id", "text", "nextid"},
                         {{"st1", "one", "0"}, {"st4", "four", "0"}});
  const struct {
    int clothes;  // 0: no girl
    std::vector<double> draws;
    std::string story;
    const char* why;
  } cases[] = {
      {1001, {0.05, 0.019}, "", "-0.5 truncates to 0"},
      {1001, {0.05, 0.017}, "st1", "-1.5 truncates to -1"},
      {1004, {0.05, 0.1}, "st4", "50 - 100"},
      {1004, {0.5, 0.5}, "", "2500 - 100"},
      {1002, {0.0, 0.0}, "", "no chance given"},
      {1003, {0.0, 0.0}, "", "no story id"},
      {1006, {0.0, 0.0}, "", "a chance that is no number"},
      {1005, {0.0, 0.0}, "", "no table row"},
      {0, {0.0, 0.0}, "", "no girl"},
  };
  // The roll is the product of the two draws times 10000, less the chance, cut to a whole number;
  // the story plays when that is below zero. With a chance of 10, 0.05 * 0.019 * 10000 - 10 = -0.5
  // becomes 0 and opens the plain info screen, while 0.017 gives -1.5, which becomes -1 and plays
  // st1. Draws of 0 would win against any positive chance, so in those cases the missing data
  // alone decides.
  for (const auto& c : cases) {
    // Removes the girl and the story of the previous case; the case without a girl depends on it.
    cc::vyx::velisse::data::UserData::getInstance()->reset();
    // Cleared so that a true value after the tap can only have been set in this pass.
    Common::infoActioned = false;
    if (c.clothes) girlIn(c.clothes);
    std::vector<double> draws = c.draws;
    std::size_t next = 0;
    // Draws beyond the scripted ones give 0.99, whose product is far above the chances in the
    // table, so an extra roll cannot start a story by accident.
    Common::setRandom([&] { return next < draws.size() ? draws[next++] : 0.99; });
    MenuItem::tap(3);
    bool story = !c.story.empty();
    // The info screen itself takes the flag as it starts; the story comes first.
    if (story) {
      EXPECT_TRUE(Common::infoActioned) << c.why;
    }
    EXPECT_EQ(nav()->current(), story ? Navigator::GAME_INFO_STORY : Navigator::GAME_INFO) << c.why;
    EXPECT_EQ(role()->girls()->story()->oid(), c.story) << c.why;
    EXPECT_EQ(role()->girls()->story()->type(), story ? 1 : 0) << c.why;
    // Lets the opened screen finish before leaving it, and the main screen finish before the next
    // case.
    settle();
    Navigator::flow(Navigator::GAME);
    settle();
    ASSERT_EQ(nav()->current(), Navigator::GAME);
  }
}

// --- Side buttons.

TEST_F(MainUITest, LeftColumnFollowsTheUnlockLevels) {
  // Below row 13's level, at row 14's: daily reward and daily star.
  auto main = enter();
  EXPECT_EQ(main->leftColumn().size(), 2u);
  EXPECT_EQ(xs(main->leftColumn()), (Doubles{20, 20}));
  EXPECT_EQ(ys(main->leftColumn()), (Doubles{175, 305}));
  // At level 5 the wish button joins at the top and pushes the other two down one place. The
  // places are 130 apart: 175, 305, 435.
  role()->fun()->setKey(5);
  // The level alone changes nothing on screen, and no notification is sent here, so the columns
  // are rebuilt by hand.
  main->update();
  EXPECT_EQ(ys(main->leftColumn()), (Doubles{175, 305, 435}));
  EXPECT_TRUE(main->rightColumn().empty()) << "no contest job, no special jobs";
  EXPECT_FALSE(Common::contested());
}

TEST_F(MainUITest, RightColumnHoldsTheContestCountdownAndTheSpecialJobs) {
  contestAndSpecials(3600000, {5000, 90000, 0});
  auto main = enter();
  const auto& right = main->rightColumn();
  ASSERT_EQ(right.size(), 4u);
  EXPECT_EQ(xs(right), (Doubles{460, 460, 460, 460}));
  // The contest stands first, and the special jobs follow at steps of 140 from 165.
  EXPECT_EQ(ys(right), (Doubles{165, 305, 445, 585}));
  auto contest = std::dynamic_pointer_cast<PlayItem>(right[0]);
  ASSERT_TRUE(contest);
  EXPECT_TRUE(contest->label()->visible());
  // Labels show whole seconds rounded down. A few milliseconds have passed since the hour was set,
  // so it already reads one second less.
  EXPECT_EQ(contest->label()->text(), "00:59:59");
  // The model keeps the special jobs from the reply's last to its first.
  auto soon = std::dynamic_pointer_cast<ExpandItem>(right[3]);
  auto expired = std::dynamic_pointer_cast<ExpandItem>(right[1]);
  ASSERT_TRUE(soon && expired);
  EXPECT_TRUE(soon->label()->visible());
  EXPECT_EQ(soon->label()->text(), "00:00:04");
  EXPECT_FALSE(expired->label()->visible()) << "already run out: its icon only";
  EXPECT_FALSE(vorn::utils::ThreadManager::contains(expired));
  EXPECT_TRUE(main->menu()->visible());

  // Running out while shown: the table's text, staying, and off the pump.
  for (int i = 0; i < 320; ++i) frame(16);
  EXPECT_EQ(soon->label()->text(), "over");
  EXPECT_TRUE(soon->label()->visible());
  EXPECT_FALSE(vorn::utils::ThreadManager::contains(soon));
  EXPECT_TRUE(vorn::utils::ThreadManager::contains(contest));
}

TEST_F(MainUITest, EveryUpdateRebuildsTheSideButtonsAndDisposesTheOldOnes) {
  contestAndSpecials(3600000, {90000});
  auto main = enter();
  auto left = main->leftColumn();
  auto right = main->rightColumn();
  // A reply handed to the screen changes nothing.
  main->readDatas(Command::DAILY_REWARD_LIST_KEY, platform::Value());
  EXPECT_EQ(main->leftColumn(), left);
  // A return to the main screen rebuilds.
  Navigator::flow(Navigator::GAME_SHOP);
  EXPECT_FALSE(main->mainView()->visible());
  // Coming back to the main screen is what runs the update here; no table or record has changed in
  // between.
  Navigator::flow(Navigator::CMD_BACK);
  ASSERT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_TRUE(main->mainView()->visible());
  ASSERT_EQ(main->leftColumn().size(), left.size());
  ASSERT_EQ(main->rightColumn().size(), right.size());
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_NE(main->leftColumn()[i], left[i]);
    EXPECT_EQ(left[i]->parent(), nullptr);
  }
  for (const auto& b : right) {
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(
        vorn::utils::ThreadManager::contains(std::dynamic_pointer_cast<vorn::utils::IRunnable>(b)))
        << "a disposed countdown leaves the pump";
  }
  // The container holds the new buttons alone. A leftover old one would raise the count.
  EXPECT_EQ(main->sideButtons()->numChildren(), static_cast<int>(left.size() + right.size()));
}

TEST_F(MainUITest, OpenContestLeavesOnlyTheContestButton) {
  contestAndSpecials(0, {90000});
  // At level 9 the whole left column would normally show, so a single button there proves that the
  // open contest replaces the layout and not that levels are missing.
  role()->fun()->setKey(9);
  auto main = enter();
  ASSERT_EQ(main->leftColumn().size(), 1u);
  EXPECT_TRUE(main->rightColumn().empty());
  auto contest = std::dynamic_pointer_cast<PlayItem>(main->leftColumn()[0]);
  ASSERT_TRUE(contest);
  EXPECT_EQ(contest->x(), 20);
  // The contest button moves from the right column to the first place of the left one, where it
  // needs no countdown.
  EXPECT_EQ(contest->y(), 175);
  EXPECT_FALSE(contest->label()->visible());
  EXPECT_EQ(main->sideButtons()->numChildren(), 1);
  EXPECT_FALSE(main->menu()->visible());
}

TEST_F(MainUITest, ContestCountdownEndingSwitchesTheLayoutInsideItsOwnStep) {
  contestAndSpecials(1000, {90000});
  auto main = enter();
  auto contest = std::dynamic_pointer_cast<PlayItem>(main->rightColumn().at(0));
  ASSERT_TRUE(contest);
  // The button counts from its own reading: a later change of the job's timer is not followed.
  role()->job()->getType6()->time()->setTime(1000000);
  for (int i = 0; i < 60; ++i) frame(16);
  EXPECT_TRUE(contest->disposeed()) << "the screen rebuilt when the button reached 0";
  EXPECT_FALSE(contest->label()->visible());
  EXPECT_EQ(contest->value(), 0);
  // The contest is not open by the job's timer, so the ordinary layout is back, counting anew.
  auto again = std::dynamic_pointer_cast<PlayItem>(main->rightColumn().at(0));
  ASSERT_TRUE(again);
  EXPECT_NE(again, contest);
  // The new button read the timer during the frames above. These take 960 ms, so about 999000 of
  // the 1000000 ms must be left.
  EXPECT_GT(again->value(), 990000);

  // Both clocks agree: at zero the contest layout comes at once.
  role()->job()->getType6()->time()->setTime(500);
  // Needed because a button does not follow its timer; the rebuilt one starts from the new 500 ms.
  main->update();
  auto last = std::dynamic_pointer_cast<PlayItem>(main->rightColumn().at(0));
  // 40 frames of 16 ms make 640 ms, enough for the 500 ms to run out.
  for (int i = 0; i < 40; ++i) frame(16);
  EXPECT_TRUE(last->disposeed());
  EXPECT_TRUE(main->rightColumn().empty());
  ASSERT_EQ(main->leftColumn().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<PlayItem>(main->leftColumn()[0]));
  EXPECT_FALSE(main->menu()->visible());
}

TEST_F(MainUITest, ACountdownWhoseShownSecondIsUnchangedLaysOutNoText) {
  contestAndSpecials(3600000, {7200000});
  auto main = enter();
  auto contest = std::dynamic_pointer_cast<PlayItem>(main->rightColumn().at(0));
  auto special = std::dynamic_pointer_cast<ExpandItem>(main->rightColumn().at(1));
  ASSERT_TRUE(contest && special);
  // Onto the start of a second, then frames within it.
  std::int32_t left = role()->job()->getType6()->time()->time();
  // With 3599872 ms left this frame takes 873 ms and leaves 3598999, so the shown second has only
  // just begun. The 50 frames below use 800 ms and stay within it.
  frame(left % 1000 + 1);
  auto contestDraws = draws(contest->label());
  auto specialDraws = draws(special->label());
  std::string shown = contest->label()->text();
  for (int i = 0; i < 50; ++i) {
    frame(16);
    // Ends the loop should the second change early, as a draw would then be correct.
    if (contest->label()->text() != shown) break;
    EXPECT_EQ(draws(contest->label()), contestDraws);
  }
  frame(1000);
  EXPECT_NE(contest->label()->text(), shown);
  // Going on from the example, 3598199 becomes 3597199: the shown time moves by one second and is
  // laid out once, not once per frame.
  EXPECT_EQ(draws(contest->label()), contestDraws + 1);
  // The special job may change its second at another moment than the contest, so its count is only
  // required to have grown.
  EXPECT_GT(draws(special->label()), specialDraws);
}

TEST_F(MainUITest, SideButtonClicks) {
  contestAndSpecials(3600000, {90000, 80000});
  role()->fun()->setKey(5);
  girls(R"([{"gf_id":4,"gf_name":"A"}])");
  auto main = enter();
  ASSERT_EQ(main->leftColumn().size(), 3u);
  // At level 5 the order is wish, daily reward, daily star. The column is read anew for each click
  // because returning to the main screen replaces its buttons.
  click(main->leftColumn()[0]);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WISH);
  Navigator::flow(Navigator::GAME);
  click(main->leftColumn()[2]);
  EXPECT_EQ(nav()->current(), Navigator::GAME_STAR);
  settle();
  EXPECT_EQ(MainUI::ui(), nullptr) << "the star screen is the root now";
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  ASSERT_EQ(nav()->current(), Navigator::GAME);
  // The star screen took the place of the main screen, so going back made a new one. The old
  // pointer would lead to disposed buttons.
  main = MainUI::ui();
  ASSERT_TRUE(main);

  // A special job sets the job story and opens its popup.
  auto special = std::dynamic_pointer_cast<ExpandItem>(main->rightColumn().at(2));
  ASSERT_TRUE(special);
  click(special);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_EXPAND);
  EXPECT_EQ(role()->job()->story()->oid(), "j" + std::to_string(special->entry()->id()));
  // The story carries the very job object behind the button, not another with equal values.
  EXPECT_EQ(role()->job()->story()->data().as<cc::vyx::velisse::data::JobData>(), special->entry());
  Navigator::flow(Navigator::GAME);

  // The contest before it opens plays its opening story.
  click(main->rightColumn().at(0));
  // The story may be set a little after the click, so up to three frames are allowed for it.
  for (int i = 0; i < 3 && role()->job()->story()->oid() != "c601"; ++i) frame();
  EXPECT_EQ(role()->job()->story()->oid(), "c601") << "the story the contest's opening plays";

  // The daily reward asks the server for its list.
  click(main->leftColumn()[1]);
  EXPECT_EQ(sent(Command::DAILY_REWARD_LIST_KEY),
            (std::vector<std::string>{"m=show", "showId=10015"}));
}

// --- Scene, visibility and the live screen.

class MainUISceneTest : public MainUITest {
 protected:
  // Odd differences to the 768 x 1136 scenes: truncated halves differ from halving down.
  int stageWidth() const override { return 601; }
  int stageHeight() const override { return 961; }
};

TEST_F(MainUISceneTest, SceneIsCentredByTruncatedHalvesAndKeptForEmptyNames) {
  auto main = enter();
  // The scene has no width until its picture has loaded, and its place is checked only after that.
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return main->scene()->width() > 0; }));
  // (601 - 768) / 2 is -83.5 and (961 - 1136) / 2 is -87.5. Cutting towards zero gives -83 and
  // -87, where rounding down would give -84 and -88.
  EXPECT_EQ(main->scene()->x(), -83);
  EXPECT_EQ(main->scene()->y(), -87);
  auto shown = main->scene()->source();
  // Besides the empty names, these hold a step up, a leading slash, a backslash or a colon. They
  // leave the current scene in place.
  for (const char* kept : {"", "0", "../cj22", "/cj22", "..\\cj22", "c:cj22"}) {
    main->setScene(kept);
    EXPECT_EQ(main->scene()->source(), shown) << kept;
  }
  main->setScene("cj22");
  EXPECT_NE(main->scene()->source(), shown);
  main->restScene();
  EXPECT_EQ(main->scene()->source(), shown) << "the default scene's cache entry again";
  EXPECT_EQ(main->scrollRect(), platform::Rectangle(0, 0, 601, 961));
}

TEST_F(MainUITest, HideKeepsTheSceneAndTopBarAndStopsPageTurns) {
  auto main = enter();
  EXPECT_TRUE(main->menu()->slider()->touched());
  main->hide();
  EXPECT_FALSE(main->mainView()->visible());
  EXPECT_FALSE(main->menu()->slider()->touched());
  EXPECT_TRUE(main->scene()->visible());
  EXPECT_TRUE(main->top()->visible());
  // The bar is a sibling of the main view, so hiding that view does not take the bar with it.
  EXPECT_EQ(main->top()->parent(), main->mainView()->parent()) << "outside the main view";
  main->show();
  EXPECT_TRUE(main->mainView()->visible());
  EXPECT_TRUE(main->menu()->slider()->touched());
}

TEST_F(MainUITest, LiveScreenIsNullUnderOtherRootsAndAfterDispose) {
  EXPECT_EQ(MainUI::ui(), nullptr);
  auto main = enter();
  EXPECT_EQ(MainUI::ui(), main);
  Navigator::flow(Navigator::GAME_INFO);
  settle();
  EXPECT_EQ(MainUI::ui(), nullptr);
  EXPECT_TRUE(main->disposeed());
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  ASSERT_TRUE(MainUI::ui());
  // The old screen is still held by its pointer, so its address cannot be reused and the
  // comparison is reliable.
  EXPECT_NE(MainUI::ui(), main);
  auto fresh = MainUI::ui();
  // Disposed directly, without a change of screen, to show that the live screen is forgotten then
  // as well.
  fresh->dispose();
  EXPECT_EQ(MainUI::ui(), nullptr);
}

TEST_F(MainUITest, ATaskPlotWithNothingToPlayStepsBackToANewMainScreenAsItOpens) {
  toStart();
  Navigator::flow(Navigator::GAME_TASKING);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(popupName(), "");
  settle();
  ASSERT_TRUE(MainUI::ui());
  EXPECT_EQ(nav()->ui(), MainUI::ui());
  // The task plot leaves no entry behind, so a step back from here cannot lead into it again.
  EXPECT_EQ(nav()->history(), std::vector<int>{Navigator::GAME});
}

TEST_F(MainUITest, ContestButtonWithoutTimeLeftNeverCounts) {
  auto main = enter();
  for (int ms : {0, -5}) {
    auto button = std::make_shared<PlayItem>();
    // The button is put into the container before its value is set, as it would be on the live
    // screen.
    main->sideButtons()->addChild(button);
    button->setValue(ms);
    EXPECT_FALSE(vorn::utils::ThreadManager::contains(button)) << ms;
    EXPECT_FALSE(button->label()->visible()) << ms;
    // A negative rest is held as 0 and not kept as -5.
    EXPECT_EQ(button->value(), 0) << ms;
    button->remove();
  }
  // A long wait shows hours beyond two digits.
  auto button = std::make_shared<PlayItem>();
  main->sideButtons()->addChild(button);
  // 360000000 ms / 3600000 ms an hour is 100 hours.
  button->setValue(360000000);
  EXPECT_EQ(button->label()->text(), "100:00:00");
  button->remove();
  EXPECT_FALSE(vorn::utils::ThreadManager::contains(button)) << "a disposed button leaves the pump";
}

namespace {

// The main screen drawn in software, each frame's Draw phase after the loop's others.
class MainUIDrawnTest : public MainUITest {
 protected:
  platform::StageOptions::Backend stageBackend() const override {
    return platform::StageOptions::Backend::Software;
  }
  // Frames at 30 a second for `seconds`; how many were drawn.
  int drawnOver(int seconds) {
    std::uint64_t before = stage->framesDrawn();
    for (int i = 0; i < seconds * 30; ++i) {
      // The frame moves the clock and steps the countdowns, then draw() gets its chance. The
      // counter rises only if the stage really drew.
      frame(1000.0 / 30);
      stage->draw();
    }
    return static_cast<int>(stage->framesDrawn() - before);
  }
};

}  // namespace

TEST_F(MainUIDrawnTest, AnIdleMainScreenIsDrawnOnlyWhenItsCountdownsTick) {
  auto main = enter();
  // One second for whatever entering the screen still sets in motion, so that the measured seconds
  // start at rest.
  drawnOver(1);
  EXPECT_EQ(drawnOver(3), 0) << "nothing counts down, nothing moves";

  contestAndSpecials(3600000, {7200000, 90000});
  main->update();
  // Again a second of settling, since the rebuilt columns themselves cause drawing.
  drawnOver(1);
  auto contest = std::dynamic_pointer_cast<PlayItem>(main->rightColumn().at(0));
  ASSERT_TRUE(contest);
  std::string shown = contest->label()->text();
  int drawn = drawnOver(3);
  EXPECT_NE(contest->label()->text(), shown);
  // Each countdown steps once a second, not necessarily in the same frame as the others.
  EXPECT_GE(drawn, 3);
  // Three countdowns over three seconds: at least 3 drawn frames if they tick together, and at
  // most 9 if each ticks in a frame of its own. Drawing every frame would give 90.
  EXPECT_LE(drawn, 3 * 3);
}
