// A job and the contest worked to their result against the local test server, through the
// screen: the rows the result shows against the reply and the tables, the show's places against
// the podium's and the result's multiplier, closing by the back rule, and what the next login
// says the server kept.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertContestItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/news/AlertNews1Item.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertContestItem;
using cc::vyx::velisse::item::AlertHonorRewardTip;
using cc::vyx::velisse::item::AlertWorkedTip;
using cc::vyx::velisse::item::AlertWorkingItem;
using cc::vyx::velisse::item::AlertWorkItem;
using cc::vyx::velisse::item::AlertWorkResultItem;
using nlohmann::json;

class JobResultEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start(int contestDelayMs) {
    testsupport::TestServer::Options options;
    // Every ability at 5: each job of the board and the contest is open to her.
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture)
        << R"({"abilities":{"1":{"1":5,"2":5,"3":5,"4":5,"5":5,"6":5,"7":5}}})";
    options.startFunKey = 99;
    options.seed = 7;
    options.jobScript = "wwwwwwww";
    options.contestDelayMs = contestDelayMs;
    serve(options);
    launch();
    shippedTables();
    registerGuest();
  }
  static void shippedTables() {
    for (const char* table : {"error", "ui", "sys_job", "sys_job_up", "sys_job_rank", "sys_role",
                              "sys_contest", "sys_npc", "sys_story", "sys_event", "sys_news",
                              "sys_achievement", "sys_goods", "sys_equip", "sys_material"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  void relogin() {
    launch();
    shippedTables();
    Common::load();
    enter();
    ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
    settle();
  }
  bool idle() const { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  template <class T>
  std::vector<std::shared_ptr<T>> onLayer() const {
    return velisse_test::popupsOf<T>(app->popupLayer());
  }
  // The job's and the achievements' stories alike.
  std::shared_ptr<cc::vyx::velisse::item::AlertStoryItem> story() const {
    auto found = onLayer<cc::vyx::velisse::item::AlertStoryItem>();
    return found.empty() ? nullptr : found.back();
  }
  void tapStoryThrough() {
    for (int i = 0; i < 40; ++i) {
      auto shown = story();
      if (!shown || shown->finished()) return;
      if (auto box = shown->dialogs()) tap(box);
      frame(16);
    }
  }
  std::shared_ptr<AlertWorkingItem> working() const {
    return std::dynamic_pointer_cast<AlertWorkingItem>(nav()->alert());
  }
  std::shared_ptr<AlertWorkResultItem> result() const {
    return std::dynamic_pointer_cast<AlertWorkResultItem>(nav()->alert());
  }
  // Every step of the job under way, Continue tapped between them, stories read, up to the
  // result's end; the result.
  std::shared_ptr<AlertWorkResultItem> workToTheResult(bool contest) {
    bool shown = false;
    sawNews = false;
    EXPECT_TRUE(played(
        [&] {
          tapStoryThrough();
          if (auto popup = working(); popup && !popup->presenting() && idle() && !story() &&
                                      cc::vyx::velisse::action::Action::runningCount() == 0 &&
                                      popup->continueButton()->visible())
            tap(popup->continueButton());
          if (!onLayer<cc::vyx::velisse::item::AlertNewsItem>().empty()) sawNews = true;
          if (auto podium = onLayer<cc::vyx::velisse::item::AlertNews1Item>();
              !podium.empty() && podium_.empty()) {
            for (const auto& place : podium.back()->places()) podium_.push_back(place->person());
            podiumRanking_.clear();
            for (const auto& score : role()->job()->contest()->ranking())
              podiumRanking_.push_back(score->id());
          }
          if (!shown && std::dynamic_pointer_cast<AlertContestItem>(nav()->alert())) {
            shown = true;
            checkScreen("contest show");
          }
          auto end = result();
          // The claim the result sends plays its achievements over it.
          return end && !end->presenting() && idle() && !story() &&
                 cc::vyx::velisse::action::Action::runningCount() == 0;
        },
        6000));
    EXPECT_EQ(shown, contest);
    return result();
  }
  static std::string textOf(const std::shared_ptr<cc::vyx::velisse::item::IconStateItem>& row) {
    return row && row->number() ? row->number()->value().value_or("") : "";
  }
  // The result's rows held to the reply that ended the job.
  void rowsMatchTheReply(const AlertWorkResultItem& popup, const json& reply, bool contest) {
    const auto& reward = contest ? reply["contest"]["reward"] : reply["reward"];
    std::vector<std::string> amounts;
    for (const auto& c : reward["currency"])
      amounts.push_back(std::to_string(c["value"].get<int>()));
    std::vector<std::string> rows;
    for (const auto& row : popup.rewardRows()) rows.push_back(textOf(row));
    EXPECT_EQ(rows, amounts);
    EXPECT_EQ(popup.stars().size(), reply["star"].get<std::size_t>());
    if (reply.contains("new_rank")) {
      EXPECT_EQ(textOf(popup.rankRow()), std::to_string(reply["new_rank"]["rank"].get<int>()));
      // The figure: the score times one of the line's factors.
      std::set<std::string> figures;
      for (const char* id : {"2_1", "2_2"})
        figures.insert(Common::getTenThousand(
            reply["new_rank"]["score"].get<int>() *
            std::stoi(Common::getConfigValue("sys_job_rank", id, "score_rate"))));
      EXPECT_TRUE(figures.count(textOf(popup.figureRow()))) << textOf(popup.figureRow());
    }
    // The girl holds the abilities the reply gave.
    auto girl = role()->girls()->getGirl(role()->job()->gfId());
    ASSERT_TRUE(girl);
    for (const auto& gain : reward.value("gf_ability_exp", json::array())) {
      auto ability = girl->ability()->getAbilityData(gain["type"].get<int>());
      ASSERT_TRUE(ability);
      // The achievements claimed after it may have added to her experience since.
      EXPECT_GE(ability->value(), gain["level"].get<int>());
      if (ability->value() == gain["level"].get<int>()) {
        EXPECT_GE(ability->exp(), gain["exp"].get<int>());
      }
    }
  }
  // Taps away the news and reward tips still over the result, then its close button.
  void closeResult(const std::shared_ptr<AlertWorkResultItem>& popup) {
    for (int i = 0; i < 10 && !onLayer<AlertHonorRewardTip>().empty(); ++i) {
      tap(onLayer<AlertHonorRewardTip>().back()->closeButton());
      settle();
    }
    for (int i = 0; i < 10 && !onLayer<cc::vyx::velisse::item::AlertNewsItem>().empty(); ++i) {
      tap(onLayer<cc::vyx::velisse::item::AlertNewsItem>().back());
      settle();
    }
    ASSERT_TRUE(tap(popup->closeButton()));
    settle();
  }
  bool sawNews = false;
  // The podium's people as it showed, and the contest's placing then.
  std::vector<std::int32_t> podium_;
  std::vector<std::int32_t> podiumRanking_;

  std::vector<std::int32_t> purse() const {
    std::vector<std::int32_t> out;
    for (int type = 1; type <= 5; ++type)
      out.push_back(role()->bag()->currency()->getCurrency(type)->value());
    return out;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> abilities() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& a : role()->girls()->getGirlIndex(0)->ability()->getAbilitys())
      out.emplace_back(a->value(), a->exp());
    return out;
  }
};

TEST_F(JobResultEndToEnd, ACategoryTwoJobFromItsCardToTheBoardAgain) {
  start(-1);
  ASSERT_TRUE(velisse_test::bringMenuEntry(*screen, 4, [this] { frame(16); }));
  ASSERT_TRUE(tap(velisse_test::menuButton(4)));
  settle();
  auto board = std::dynamic_pointer_cast<AlertWorkItem>(nav()->alert());
  ASSERT_TRUE(board);
  for (const auto& tab : board->tabs())
    if (tab->type() == 2) {
      ASSERT_TRUE(tap(tab));
    }
  settle();
  ASSERT_FALSE(board->cards().empty());
  auto card = board->cards().front();
  ASSERT_EQ(Common::getConfigValue("sys_job", std::to_string(card->id()), "type"), "2");
  ASSERT_TRUE(tap(card));
  settle();
  auto confirm = onLayer<AlertWorkedTip>();
  ASSERT_FALSE(confirm.empty());
  ASSERT_TRUE(tap(confirm.back()->okButton()));

  auto popup = workToTheResult(false);
  ASSERT_TRUE(popup);
  checkScreen("job result");
  json reply = popup->reply();
  EXPECT_EQ(reply["star"], 5);
  rowsMatchTheReply(*popup, reply, false);
  EXPECT_EQ(popup->multiplier(), 300);
  EXPECT_TRUE(sawNews) << "five stars' news";
  // The achievements that finished were claimed once, at the end, and granted.
  auto claims = commands("show", Command::REWARD_ACHIEVE_KEY);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_FALSE(onLayer<AlertHonorRewardTip>().empty()) << "the claim's reward tip";
  EXPECT_TRUE(role()->honors()->getHonor(1)->finished()) << "singing at 5 finished the first";
  closeResult(popup);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK) << "the job is done: back to the board";
  EXPECT_EQ(role()->job()->steps(), 0);

  auto cash = purse();
  auto kept = abilities();
  relogin();
  EXPECT_EQ(purse(), cash);
  EXPECT_EQ(abilities(), kept);
}

TEST_F(JobResultEndToEnd, TheContestFromItsButtonThroughTheShowToThePodium) {
  start(0);
  ASSERT_TRUE(Common::contested());
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  ASSERT_TRUE(main);
  ASSERT_FALSE(main->leftColumn().empty());
  ASSERT_TRUE(tap(main->leftColumn().front()));

  auto popup = workToTheResult(true);
  ASSERT_TRUE(popup);
  checkScreen("contest result");
  json reply = popup->reply();
  const auto& contest = role()->job()->contest();
  // The show's place, the server's rank and the result's multiplier agree.
  EXPECT_EQ(contest->place() + 1, reply["contest"]["rank"].get<int>());
  EXPECT_EQ(popup->multiplier(), AlertWorkResultItem::placeMultiplier(contest->place() + 1));
  rowsMatchTheReply(*popup, reply, true);
  // The podium showed the show's first three, by the portraits it named.
  ASSERT_FALSE(podium_.empty());
  for (std::size_t k = 0; k < podium_.size() && k < podiumRanking_.size(); ++k)
    EXPECT_EQ(podium_[k], podiumRanking_[k]) << k;
  EXPECT_EQ(podiumRanking_.front() == 1001, contest->place() == 0);
  closeResult(popup);
  EXPECT_EQ(nav()->current(), Navigator::GAME) << "no board behind it: the main screen";

  auto cash = purse();
  auto kept = abilities();
  relogin();
  EXPECT_EQ(purse(), cash);
  EXPECT_EQ(abilities(), kept);
}

}  // namespace
