// The study chooser: its cards, their price, progress and streak badge, and what a tap sends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/study/StudyFixture.h"
#include "cc/vyx/velisse/item/study/StudyTypeItem.h"

namespace {

using cc::vyx::velisse::item::StudyTypeItem;

// The tests set the role's study state first and then open the chooser, since the cards are built
// from that state. What they check is read off the cards, the study state or the requests sent.
class AlertStudyItemTest : public velisse_test::StudyTest {
 protected:
  // Opens the popup through the navigator, as the game does. The result is empty when no chooser
  // is up, so tests assert it before use.
  std::shared_ptr<AlertStudyItem> open() {
    Navigator::flow(Navigator::GAME_STUDY);
    return chooser();
  }
  // The streak the state reports as the last attempt left it.
  static void lastAttempt(int type, bool won, int streak) {
    // The reply carries no study_level, so the lines, and with them the cards, stay as they were.
    role()->study()->parse(Json{{"type", type}, {"is_win", won}, {"win_count", streak}});
  }
  // Texts in the order of the chips, so a comparison checks the order of the prices as well as
  // their amounts.
  static std::vector<std::string> values(const StudyTypeItem& card) {
    std::vector<std::string> out;
    for (const auto& chip : card.price()) out.push_back(chip->text()->text());
    return out;
  }
};

TEST_F(AlertStudyItemTest, CardsFollowTheLinesThreeToARow) {
  // Seven lines: the cards go on in a third row.
  for (int type : {4, 5, 6, 7})
    role()->study()->parse(Json{{"study_level", {{{"type", type}, {"level", 1}}}}});
  auto popup = open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->width(), 550);
  EXPECT_EQ(popup->height(), 505);
  ASSERT_EQ(popup->cards().size(), 7u);
  struct Place {
    int index;
    double x, y;
  };
  // Columns are 166 apart and rows 205, so card 5, in column 2 of row 1, stands at 30 + 2 x 166 =
  // 362 and 80 + 205 = 285. The third row starts at 490 and runs past the popup's height of 505,
  // which does not grow with the cards.
  for (auto [i, x, y] : {Place{0, 30, 80}, Place{2, 362, 80}, Place{3, 30, 285}, Place{5, 362, 285},
                         Place{6, 30, 490}}) {
    const auto& card = popup->cards()[i];
    EXPECT_EQ(card->x(), x) << i;
    EXPECT_EQ(card->y(), y) << i;
    EXPECT_EQ(card->width(), 158);
    EXPECT_EQ(card->height(), 186);
    EXPECT_EQ(card->type(), role()->study()->list()[i]->type());
  }
  EXPECT_EQ(popup->cards()[1]->id(), 202);
  EXPECT_EQ(popup->cards()[1]->level(), 2);
}

TEST_F(AlertStudyItemTest, ACardShowsLevelProgressAndItsPlainPrice) {
  auto popup = open();
  ASSERT_TRUE(popup);
  const auto& first = *popup->cards()[0];
  EXPECT_EQ(first.levelText()->text(), "Lv1");
  EXPECT_EQ(first.progressText()->text(), "45%");
  EXPECT_EQ(values(first), std::vector<std::string>{"100"}) << "no minus sign on the chooser";
  ASSERT_EQ(first.price().size(), 1u);
  EXPECT_EQ(first.price()[0]->x(), 10);
  EXPECT_EQ(first.price()[0]->y(), 135);
  EXPECT_DOUBLE_EQ(first.price()[0]->scaleX(), 0.8);
  // A next exp of 0 reads 0; the currency list counts, a cell that is no number does not, and
  // the energy and goods of the row are no price here.
  const auto& second = *popup->cards()[1];
  EXPECT_EQ(second.progressText()->text(), "0%");
  EXPECT_EQ(values(second), (std::vector<std::string>{"50", "4"}));
  // The second chip goes 60 below the 135 at which a first one stands.
  EXPECT_EQ(second.price()[1]->y(), 195);
  EXPECT_TRUE(popup->cards()[2]->price().empty()) << "a row without a price";

  struct Case {
    int exp, next, shown;
  };
  // The percent is a whole number, so 1 of 3 shows 33. A next exp of 0 gives 0 instead of a
  // division by zero, and there is no cap at the top: 250 of 100 shows 250.
  for (auto [exp, next, shown] :
       {Case{45, 100, 45}, Case{1, 3, 33}, Case{0, 0, 0}, Case{99, 100, 99}, Case{250, 100, 250}}) {
    cc::vyx::velisse::data::StudyData line;
    line.setExp(exp);
    line.setNextExp(next);
    EXPECT_EQ(StudyTypeItem::progressOf(line), shown) << exp << "/" << next;
  }
}

TEST_F(AlertStudyItemTest, ACardDrawsItselfAgainWhenItsLineIsNotified) {
  auto popup = open();
  const auto& card = popup->cards()[0];
  const auto& line = role()->study()->list()[0];
  // The setters run before the single notify, so the card redraws once from a complete line. The
  // id has to change along with the level because the price is looked up by it.
  line->setValue(2);
  line->setExp(10);
  line->setId(102);
  line->notify();
  EXPECT_EQ(card->levelText()->text(), "Lv2");
  EXPECT_EQ(card->progressText()->text(), "10%");
  EXPECT_EQ(values(*card), (std::vector<std::string>{"30", "5"})) << "the new level's price";
  popup->remove();
  // The line belongs to the role and outlives the popup, so a card that stayed registered would be
  // called after its removal.
  EXPECT_EQ(line->length(), 0u) << "a card leaves its line with the popup";
}

TEST_F(AlertStudyItemTest, TheBadgeShowsAStreakOfTwoToNineOnTheLastStudiedCourse) {
  struct Case {
    int type;
    bool won;
    int streak;
    int badged;  // the card with a badge, -1 for none
  };
  // Types count from 1 and cards from 0, so type 3 badges card 2. The limits are tried from both
  // sides: 1 and 10 show nothing, 2 and 9 do, and a lost attempt shows none even with a count of
  // 5.
  for (auto [type, won, streak, badged] :
       {Case{3, true, 2, 2}, Case{3, true, 9, 2}, Case{1, true, 5, 0}, Case{3, true, 1, -1},
        Case{3, true, 10, -1}, Case{3, true, 12, -1}, Case{3, false, 5, -1}}) {
    lastAttempt(type, won, streak);
    auto popup = open();
    ASSERT_TRUE(popup);
    for (const auto& card : popup->cards()) {
      bool has = card->index() == badged;
      ASSERT_EQ(card->badge() != nullptr, has)
          << type << " " << streak << " card " << card->index();
      if (!has) continue;
      EXPECT_EQ(card->badge()->count()->text(), std::to_string(streak));
      EXPECT_DOUBLE_EQ(card->badge()->scaleX(), 0.5);
      EXPECT_LT(card->badge()->y(), 0) << "the first row's badge stands over the card's top";
    }
    // The chooser is closed after each case so that the next open() builds its cards from the new
    // attempt.
    Navigator::flow(Navigator::CMD_BACK);
    ASSERT_FALSE(chooser());
  }
  // A later row's badge stands over its card's bottom edge instead.
  role()->study()->parse(Json{{"study_level", {{{"type", 5}, {"level", 1}}}}});
  lastAttempt(5, true, 4);
  auto popup = open();
  const auto& card = popup->cards()[3];
  ASSERT_TRUE(card->badge());
  EXPECT_GT(card->badge()->y() + card->badge()->height() * 0.5, card->height());
  EXPECT_EQ(card->badge()->rate()->text(), "15%奖励");
}

TEST_F(AlertStudyItemTest, ATapStartsAnAttemptWithTheFirstGirlAndTheStartStory) {
  auto popup = open();
  click(popup->cards()[0]);
  // The state is filled in by the tap itself; no reply has been handled at this point.
  const auto& study = role()->study();
  EXPECT_EQ(study->id(), 101);
  EXPECT_EQ(study->type(), 1);
  EXPECT_EQ(study->gfId(), 1);
  EXPECT_EQ(study->story()->oid(), "st1");
  EXPECT_EQ(study->story()->type(), 1);
  // A course without a row still sends its id; its story is none but its type is still 1.
  click(popup->cards()[1]);
  EXPECT_EQ(study->story()->oid(), "");
  EXPECT_EQ(study->story()->type(), 1);
  auto requests = sent(Command::STUDY_KEY);
  ASSERT_EQ(requests.size(), 2u);
  // Both in flight at once: the server may hear them in either order.
  std::set<std::string> courses;
  for (auto& request : requests) {
    EXPECT_EQ(request["gfId"], "1");
    courses.insert(request["sId"]);
  }
  EXPECT_EQ(courses, (std::set<std::string>{"101", "202"}));
  EXPECT_EQ(chooser(), popup) << "the chooser stays until the reply comes";
}

TEST_F(AlertStudyItemTest, TapsDoNothingWhileTheContestIsOpen) {
  role()->job()->parse(
      Json::parse(R"({"job_level":[{"type":6,"level":1,"list":"601","left_time":0}]})"));
  // Guards the premise: if the job line did not open the contest, the checks below would fail for
  // the wrong reason.
  ASSERT_TRUE(Common::contested());
  auto popup = open();
  click(popup->cards()[0]);
  // Nothing of the tap may remain, neither the story type and course id in the state nor a
  // request.
  EXPECT_EQ(role()->study()->story()->type(), 0);
  EXPECT_EQ(role()->study()->id(), 0);
  EXPECT_TRUE(sent(Command::STUDY_KEY).empty());
}

TEST_F(AlertStudyItemTest, CloseStepsBackToTheMainScreen) {
  auto popup = open();
  click(popup->closeButton());
  EXPECT_FALSE(nav()->alert());
  EXPECT_EQ(rootName(), "MainUI");
}

}  // namespace
