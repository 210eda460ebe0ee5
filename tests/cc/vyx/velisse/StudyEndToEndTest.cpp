// Study against the local test server, for a guest whose starting feature level opens the study
// entry: courses chosen from the menu, their start story, results, Continue, the paid retry, a
// streak's story, a price the purse cannot pay, and a next login that agrees with the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyTip.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertStudyItem;
using cc::vyx::velisse::item::AlertStudyResultItem;
using cc::vyx::velisse::item::AlertStudyStoryItem;
using cc::vyx::velisse::item::AlertStudyTip;
using cc::vyx::velisse::item::AlertTip;
using nlohmann::json;

// The feature level the README's run command opens the study at.
constexpr int kStartLevel = 2;

class StudyEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start() {
    testsupport::TestServer::Options options;
    options.startFunKey = kStartLevel;
    options.seed = 11;
    serve(options);
    launch();
    loadTables();
    registerGuest();
    ASSERT_EQ(role()->fun()->key(), static_cast<std::uint32_t>(kStartLevel));
  }
  static void loadTables() {
    for (const char* table :
         {"error", "ui", "sys_study", "sys_study_up", "sys_role", "sys_story", "sys_goods"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  std::shared_ptr<AlertStudyItem> openChooser() {
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    EXPECT_TRUE(main);
    if (!main) return nullptr;
    for (const auto& button : main->menu()->buttons())
      if (button->id() == 2) {
        EXPECT_TRUE(tap(button));
      }
    settle();
    return std::dynamic_pointer_cast<AlertStudyItem>(nav()->alert());
  }
  static std::shared_ptr<AlertStudyResultItem> result() {
    return std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert());
  }
  static std::shared_ptr<AlertStudyStoryItem> story() {
    return std::dynamic_pointer_cast<AlertStudyStoryItem>(nav()->alert());
  }
  bool idle() const { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }
  bool boxUp() const { return !velisse_test::popupsOf<AlertTip>(app->popupLayer()).empty(); }
  // A tap a player gives, where the stage's hit test reaches the object.
  void press(const platform::DisplayObjectPtr& target) { ASSERT_TRUE(tap(target)); }

  // The study story on show tapped through, line by line, until it has gone.
  bool storyTappedThrough() {
    return played([&] {
      auto shown = story();
      if (!shown) return true;
      if (shown->dialogs() && shown->dialogs()->mouseEnabled() && !nav()->proBar())
        tap(shown->dialogs());
      return false;
    });
  }
  // The attempt under way answered and presented; false when a message box came instead.
  bool presented() {
    bool ended = played([&] {
      if (boxUp()) return true;
      if (story()) storyTappedThrough();
      return idle() && result() && !result()->presenting() && !story();
    });
    return ended && !boxUp();
  }
  std::int32_t purse(int type) const {
    return role()->bag()->currency()->getCurrency(type)->value();
  }
  std::int32_t energy() const { return role()->ap()->getAp(1)->value(); }
  std::size_t sentCount(int cmd) const { return commands("show", cmd).size(); }
};

TEST_F(StudyEndToEnd, CoursesStreaksTheRetryAndAPurseTooShortAgreeWithTheServer) {
  start();
  auto chooser = openChooser();
  ASSERT_TRUE(chooser);
  ASSERT_EQ(chooser->cards().size(), 7u) << "a line per ability";
  checkScreen("study: the chooser");
  const auto& study = role()->study();
  const auto line = study->list()[0];
  const int cashBefore = purse(1);

  // A course: its start story, then the result.
  press(chooser->cards()[0]);
  ASSERT_TRUE(played([&] {
    return story() && story()->dialogs() && story()->dialogs()->mouseEnabled();
  })) << "the start story first";
  checkScreen("study: the start story");
  ASSERT_TRUE(storyTappedThrough());
  ASSERT_TRUE(presented());
  auto popup = result();
  ASSERT_TRUE(popup);
  EXPECT_EQ(study->story()->type(), 0);
  EXPECT_EQ(purse(1), cashBefore - 100) << "the first course's price";
  EXPECT_TRUE(popup->continueButton()->visible());

  // Continue until a loss offers Angel; the retry is booked and answered as a win.
  bool lost = popup->angelButton()->visible();
  for (int i = 0; i < 12 && !lost; ++i) {
    press(popup->continueButton());
    ASSERT_TRUE(presented()) << AlertTip::textOf(
        velisse_test::popupsOf<AlertTip>(app->popupLayer()).back()->data(), "text");
    lost = popup->angelButton()->visible();
  }
  ASSERT_TRUE(lost) << "no loss in twelve attempts";
  checkScreen("study: a lost attempt's result");
  const int goldBefore = purse(2);
  const int retryGold = AlertStudyTip::retryPrice(study->id())->currencys()->gold()->value();
  press(popup->angelButton());
  auto tips = velisse_test::popupsOf<AlertStudyTip>(app->popupLayer());
  ASSERT_EQ(tips.size(), 1u);
  ASSERT_TRUE(played([&] { return tips[0]->okButton()->width() > 0; }));
  checkScreen("study: the paid retry's tip");
  press(tips[0]->okButton());
  ASSERT_TRUE(played([&] { return sentCount(Command::CHANGE_FAIL_STUDY_KEY) == 1u && idle(); }));
  ASSERT_TRUE(presented());
  EXPECT_TRUE(study->wined());
  EXPECT_EQ(purse(2), goldBefore - retryGold);
  EXPECT_FALSE(popup->angelButton()->visible());
  checkScreen("study: the retry's result");

  // Continue until a streak of three plays its story over the result, then the result again.
  bool streakStory = false;
  for (int i = 0; i < 15 && !streakStory; ++i) {
    press(popup->continueButton());
    streakStory = played([&] {
                    if (boxUp()) return true;
                    if (story() && nav()->current() == Navigator::GAME_STUDY_STORY1) return true;
                    return idle() && result() && !result()->presenting() && !story();
                  }) &&
                  story();
    ASSERT_FALSE(boxUp());
  }
  ASSERT_TRUE(streakStory) << "no streak of three in fifteen attempts";
  ASSERT_TRUE(played([&] { return story()->dialogs() && story()->dialogs()->mouseEnabled(); }));
  checkScreen("study: a streak's story");
  EXPECT_TRUE(study->winCount() == 3 || study->winCount() == 6);
  ASSERT_TRUE(storyTappedThrough());
  EXPECT_EQ(result(), popup);
  EXPECT_TRUE(popup->visible());

  // Close: the chooser shows the course's new level and that level's price.
  press(popup->closeButton());
  settle();
  chooser = std::dynamic_pointer_cast<AlertStudyItem>(nav()->alert());
  ASSERT_TRUE(chooser);
  checkScreen("study: the chooser after the attempts");
  const auto& card = chooser->cards()[0];
  EXPECT_EQ(card->levelText()->text(), "Lv" + std::to_string(line->value()));
  EXPECT_GT(line->value(), 1);
  ASSERT_FALSE(card->price().empty());
  EXPECT_EQ(card->price()[0]->text()->text(),
            Common::getConfigValue("sys_study", std::to_string(line->id()), "need_cash"));

  // Attempts until the purse cannot pay: the error shows and nothing is booked.
  bool refused = false;
  for (int i = 0; i < 40 && !refused; ++i) {
    chooser = std::dynamic_pointer_cast<AlertStudyItem>(nav()->alert());
    if (!chooser && result()) {
      press(result()->closeButton());
      settle();
      continue;
    }
    ASSERT_TRUE(chooser);
    const int cash = purse(1), level = line->value(), exp = line->exp();
    press(chooser->cards()[0]);
    refused = !presented();
    if (refused) {
      EXPECT_EQ(purse(1), cash);
      EXPECT_EQ(line->value(), level);
      EXPECT_EQ(line->exp(), exp);
      EXPECT_FALSE(result());
    }
  }
  ASSERT_TRUE(refused) << "the purse never ran short";
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "104", "value")) << "short of cash";
  checkScreen("study: the purse too short");

  // The next login: purse, energy, lines and the girl as the client holds them.
  std::vector<int> purseNow;
  for (int type = 1; type <= 5; ++type) purseNow.push_back(purse(type));
  const int energyNow = energy();
  std::vector<std::vector<int>> lines;
  for (const auto& l : study->list()) lines.push_back({l->type(), l->value(), l->exp()});
  std::vector<std::vector<int>> abilities;
  for (const auto& a : role()->girls()->getGirl(1)->ability()->getAbilitys())
    abilities.push_back({a->type(), a->value(), a->ovalue(), a->exp()});

  launch();
  loadTables();
  Common::load();
  Common::login();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  for (int type = 1; type <= 5; ++type) EXPECT_EQ(purse(type), purseNow[type - 1]) << type;
  EXPECT_NEAR(energy(), energyNow, 1);
  std::vector<std::vector<int>> linesAfter;
  for (const auto& l : role()->study()->list())
    linesAfter.push_back({l->type(), l->value(), l->exp()});
  EXPECT_EQ(linesAfter, lines);
  std::vector<std::vector<int>> abilitiesAfter;
  for (const auto& a : role()->girls()->getGirl(1)->ability()->getAbilitys())
    abilitiesAfter.push_back({a->type(), a->value(), a->ovalue(), a->exp()});
  EXPECT_EQ(abilitiesAfter, abilities);
}

}  // namespace
