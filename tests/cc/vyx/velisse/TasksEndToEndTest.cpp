// The task list, the achievements wall and the achievement sequence against the local test
// server, for a player of the starting level that opens both menu entries: a task's plots played
// from its row, its condition met, its claim booked alike on both sides and refused when sent
// again; the wall, an achievement whose need the first girl meets claimed and presented, the
// purse agreeing with the server's, and the claim refused when sent again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/ByteBuffer.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/Tutorial.h"
#include "vorn/net/HttpRequest.h"

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertHonorItem;
using cc::vyx::velisse::item::AlertHonorRewardTip;
using cc::vyx::velisse::item::AlertTaskItem;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::TaskItem;
using cc::vyx::velisse::item::TaskItemPtr;

// The starting level at which the menu shows the task list (1) and the wall (9).
constexpr int kStartLevel = 4;
// The task a friend added qualifies, and the achievement of a singing level of 3.
constexpr int kFriendTask = 7;
constexpr int kSingingHonor = 1;
// The "error" row of a claim the server does not grant.
constexpr const char* kNotClaimable = "202";

class TasksEndToEnd : public velisse_test::EndToEndTest {
 protected:
  // The server, its new players' first girl singing at 3 by the start fixture.
  void start() {
    testsupport::TestServer::Options options;
    options.startFunKey = kStartLevel;
    options.seed = 5;
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture) << R"({"abilities": {"1": {"1": 3}}})";
    serve(options);
  }
  // A guest of its own device (save folder) registered and on the main screen.
  void guest(const std::string& name) {
    fs::path folder = storage_ / name;
    fs::create_directories(folder);
    platform::Files::setFolder(platform::Files::Folder::Storage, folder);
    launch();
    loadTables();
    registerGuest();
  }
  void TearDown() override {
    EndToEndTest::TearDown();
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
  }
  static void loadTables() {
    for (const char* table : {"error", "ui", "sys_task", "sys_story", "sys_achievement", "sys_news",
                              "sys_goods", "sys_npc"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  // A fresh start of the same device that logs in again: the client then holds what the server
  // holds.
  void relogin() {
    launch();
    loadTables();
    Common::load();
    Common::login();
    ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
    settle();
  }

  // Frames of 16 ms on the game's clock, on which the presentations run, until the condition
  // holds; replies come meanwhile in real time.
  bool played(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      frame(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The claims of that task sent so far.
  std::size_t claimsOf(int id) const {
    std::size_t n = 0;
    for (const auto& request : commands("show", Command::SHOW_TASKS_KEY))
      for (const auto& f : request["fields"])
        if (f[0] == "tId" && f[1] == std::to_string(id)) ++n;
    return n;
  }
  static bool idle() { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  std::size_t sentCount(int cmd) const { return commands("show", cmd).size(); }
  int purse(int type) const { return role()->bag()->currency()->getCurrency(type)->value(); }
  int pieces(int id) const {
    int n = 0;
    for (const auto& prop : role()->bag()->list()->list())
      if (prop && prop->type() == 2 && prop->id() == id) n += prop->count();
    return n;
  }
  static std::string cell(const char* table, int id, const char* column) {
    return Common::getConfigValue(table, std::to_string(id), column);
  }

  void openEntry(int id) {
    ASSERT_TRUE(velisse_test::bringMenuEntry(*screen, id, [this] { frame(16); }));
    ASSERT_TRUE(tap(velisse_test::menuButton(id)));
  }
  // The task list from the menu, its rows arrived.
  std::shared_ptr<AlertTaskItem> openList() {
    openEntry(1);
    EXPECT_TRUE(until([] { return list() && !list()->rows().empty(); }));
    settle();
    return list();
  }
  static std::shared_ptr<AlertTaskItem> list() {
    return std::dynamic_pointer_cast<AlertTaskItem>(nav()->alert());
  }
  static TaskItemPtr rowOf(int id) {
    auto open = list();
    if (!open) return nullptr;
    for (const auto& row : open->rows())
      if (row->task() && row->task()->id() == id) return row;
    return nullptr;
  }
  // The list turned, by swipes across it, to the page of the task's row.
  void turnTo(int id) {
    auto open = list();
    ASSERT_TRUE(open);
    const auto& rows = open->rows();
    int at = 0;
    while (at < static_cast<int>(rows.size()) && rows[at]->task()->id() != id) ++at;
    ASSERT_LT(at, static_cast<int>(rows.size()));
    int page = at / AlertTaskItem::PER_PAGE;
    for (int tries = 0; tries < 8 && open->slider()->index() != page; ++tries) {
      auto from = open->slider()->localToGlobal({300, 60});
      double dx = page > open->slider()->index() ? -300 : 300;
      screen->injectMouseDown(from.x, from.y);
      for (int k = 1; k <= 4; ++k) {
        frame(16);
        screen->injectMouseMove(from.x + dx * k / 4, from.y);
      }
      screen->injectMouseUp(from.x + dx, from.y);
      for (int k = 0; k < 40; ++k) frame(16);
    }
    ASSERT_EQ(open->slider()->index(), page);
  }
  // A tap on the task's row opens its plot, played to its end, which steps back to a new list.
  void playPlotOf(int id) {
    turnTo(id);
    ASSERT_TRUE(tap(rowOf(id)));
    ASSERT_TRUE(until([] { return popupName() == "AlertTaskingItem"; }));
    checkScreen("task plot of task " + std::to_string(id));
    ASSERT_TRUE(velisse_test::playPlotUntil(
        *app, [this] { frame(16); }, [] { return list() && !list()->rows().empty() && idle(); }));
    settle();
  }
  // The tasks the role file holds.
  static std::shared_ptr<cc::vyx::velisse::data::TasksData> savedTasks() {
    auto tasks = std::make_shared<cc::vyx::velisse::data::TasksData>();
    auto name = cc::vyx::velisse::data::SaveFiles::roleFileName(
        cc::vyx::velisse::data::UserData::getInstance()->acct());
    auto bytes = name ? cc::vyx::velisse::data::SaveFiles::load(*name) : std::nullopt;
    if (bytes) {
      cc::vyx::velisse::data::ByteBuffer buffer(*bytes);
      tasks->write(buffer);
    }
    return tasks;
  }
  void closeBoxes() {
    for (const auto& box : velisse_test::popupsOf<AlertTip>(app->popupLayer()))
      ASSERT_TRUE(tap(box->closeButton() ? platform::DisplayObjectPtr(box->closeButton())
                                         : platform::DisplayObjectPtr(box->okButton())));
  }
};

TEST_F(TasksEndToEnd, ATaskPlayedQualifiedAndClaimedIsBookedAlikeAndRefusedAgain) {
  start();
  // Another player first, whose code makes a friend.
  guest("other");
  const std::string otherCode = role()->code();
  ASSERT_FALSE(otherCode.empty());
  guest("player");
  ASSERT_EQ(role()->fun()->key(), static_cast<std::uint32_t>(kStartLevel));

  auto open = openList();
  ASSERT_TRUE(open);
  checkScreen("task list");
  EXPECT_EQ(sentCount(Command::TASK_KEY), 1u);
  // After the tutorial every later task of the table is listed, none qualified yet.
  auto row = rowOf(kFriendTask);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->statePath(), TaskItem::GET);
  EXPECT_EQ(open->slider()->count(), AlertTaskItem::pagesFor(int(open->rows().size())));

  // Its plots, played from the row, start plot and need plot in one go: the row then tells the
  // plot was seen and the task not yet done.
  playPlotOf(kFriendTask);
  EXPECT_EQ(role()->tasks()->getTask(kFriendTask)->tstate(), 2);
  EXPECT_EQ(rowOf(kFriendTask)->statePath(), TaskItem::UNFINISHED);
  checkScreen("task list, a plot seen");

  // The condition: a friend added. The list asked again shows the task to claim.
  ASSERT_TRUE(tap(list()->closeButton()));
  settle();
  Command::send(Command::ADD_FRIEND_KEY, {{"code", platform::Value(otherCode)}});
  ASSERT_TRUE(until([] { return idle(); }));
  ASSERT_FALSE(boxShown());
  openList();
  ASSERT_TRUE(rowOf(kFriendTask));
  EXPECT_EQ(role()->tasks()->getTask(kFriendTask)->state(), 0);
  EXPECT_EQ(rowOf(kFriendTask)->statePath(), TaskItem::FINISHED);
  checkScreen("task list, a task to claim");
  int cash = purse(1), gold = purse(2);
  int goodsId = std::stoi(cell("sys_task", kFriendTask, "reward_goods").substr(2, 4));
  int held = pieces(goodsId);
  auto asked = sentCount(Command::TASK_KEY);
  turnTo(kFriendTask);
  ASSERT_TRUE(tap(rowOf(kFriendTask)));
  ASSERT_TRUE(played([&] {
    return sentCount(Command::TASK_KEY) == asked + 1 && idle() &&
           cc::vyx::velisse::action::Action::runningCount() == 0;
  }));
  settle();
  EXPECT_EQ(claimsOf(kFriendTask), 1u);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(purse(1), cash + std::stoi(cell("sys_task", kFriendTask, "reward_cash")));
  EXPECT_EQ(purse(2), gold + std::stoi(cell("sys_task", kFriendTask, "reward_gold")));
  EXPECT_EQ(pieces(goodsId), held + 1);
  auto level = static_cast<std::uint32_t>(std::stoi(cell("sys_task", kFriendTask, "fun_key")));
  EXPECT_EQ(role()->fun()->key(), level);
  EXPECT_TRUE(velisse_test::menuButton(8)) << "the level opens the friends' entry";
  EXPECT_FALSE(rowOf(kFriendTask)) << "the task is gone from the list asked again";
  EXPECT_FALSE(role()->tasks()->contains(kFriendTask));
  EXPECT_FALSE(savedTasks()->contains(kFriendTask)) << "the role file lost it too";
  checkScreen("task list, claimed");

  // The server holds what the client booked.
  cash = purse(1), gold = purse(2), held = pieces(goodsId);
  relogin();
  EXPECT_EQ(purse(1), cash);
  EXPECT_EQ(purse(2), gold);
  EXPECT_EQ(pieces(goodsId), held);
  EXPECT_EQ(role()->fun()->key(), level);

  // Claimed again by hand: the server's refusal, nothing booked.
  Command::send(Command::SHOW_TASKS_KEY, {{"tId", platform::Value(kFriendTask)}});
  ASSERT_TRUE(until([this] { return boxShown() && idle(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", kNotClaimable, "value"));
  checkScreen("a task claimed again");
  closeBoxes();
  EXPECT_EQ(purse(1), cash);
  EXPECT_EQ(purse(2), gold);
  EXPECT_EQ(pieces(goodsId), held);
}

TEST_F(TasksEndToEnd, AnAchievementMetIsClaimedPresentedAndPaidOnce) {
  start();
  guest("player");
  // The wall from the menu: the first tile, singing 3 of a girl at 3, needs met.
  openEntry(9);
  ASSERT_TRUE(until([] { return popupName() == "AlertHonorItem"; }));
  settle();
  auto wall = std::dynamic_pointer_cast<AlertHonorItem>(nav()->alert());
  ASSERT_TRUE(wall);
  ASSERT_TRUE(wall->selected());
  EXPECT_EQ(wall->selected()->honor()->id(), kSingingHonor);
  bool abilityMet = false;
  for (const auto& item : wall->panel())
    if (item.section == "ability") abilityMet = item.number == "(3)" && item.sheet == "num2";
  EXPECT_TRUE(abilityMet);
  checkScreen("achievements wall");
  // Another tile selected by a tap.
  ASSERT_GE(wall->tiles().size(), 2u);
  ASSERT_TRUE(tap(wall->tiles()[1]));
  EXPECT_EQ(wall->selected(), wall->tiles()[1]);
  checkScreen("achievements wall, another tile");
  ASSERT_TRUE(tap(wall->closeButton()));
  settle();
  ASSERT_EQ(nav()->alert(), nullptr);

  // The evaluation claims it; the sequence plays and its tip pays.
  int cash = purse(1);
  int startExp = role()->girls()->getGirl(1)->ability()->getAbilityData(1)->exp();
  Common::execute();
  ASSERT_TRUE(played([this] {
    return idle() && cc::vyx::velisse::action::Action::runningCount() == 0 &&
           !velisse_test::popupsOf<AlertHonorRewardTip>(app->popupLayer()).empty();
  }));
  ASSERT_EQ(sentCount(Command::REWARD_ACHIEVE_KEY), 1u);
  EXPECT_FALSE(boxShown());
  auto tip = velisse_test::popupsOf<AlertHonorRewardTip>(app->popupLayer()).back();
  ASSERT_TRUE(tip->tile());
  EXPECT_EQ(tip->tile()->honor()->id(), kSingingHonor);
  EXPECT_EQ(purse(1), cash + std::stoi(cell("sys_achievement", kSingingHonor, "reward_cash")));
  EXPECT_TRUE(role()->honors()->getHonor(kSingingHonor)->finished());
  checkScreen("achievement reward tip");
  ASSERT_TRUE(tap(tip->closeButton()));
  settle();

  // The server's purse and girl 1's singing agree, and the claim sent again is refused with
  // nothing paid.
  cash = purse(1);
  auto singing = [] { return role()->girls()->getGirl(1)->ability()->getAbilityData(1); };
  int exp = singing()->exp(), level = singing()->value();
  EXPECT_EQ(exp,
            startExp + std::stoi(cell("sys_achievement", kSingingHonor, "reward_exp").substr(2)))
      << "the experience the server booked on girl 1";
  relogin();
  EXPECT_EQ(purse(1), cash);
  EXPECT_EQ(singing()->exp(), exp);
  EXPECT_EQ(singing()->value(), level);
  Command::send(
      Command::REWARD_ACHIEVE_KEY,
      {{"gfId", platform::Value(1)}, {"achid", platform::Value(std::to_string(kSingingHonor))}});
  ASSERT_TRUE(until([this] { return boxShown() && idle(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", kNotClaimable, "value"));
  closeBoxes();
  EXPECT_EQ(purse(1), cash);
  EXPECT_EQ(sentCount(Command::REWARD_ACHIEVE_KEY), 2u);
}

}  // namespace
