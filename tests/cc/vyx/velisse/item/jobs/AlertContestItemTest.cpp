// The contest show: its stories, the score and top phases, the placement story, the names it
// writes into the contest's records, what it does with fewer rivals or without its row, and the
// score card.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/jobs/AlertContestItem.h"
#include "cc/vyx/velisse/item/jobs/ResultFixture.h"
#include "cc/vyx/velisse/item/jobs/ScoreItem.h"

namespace {

using cc::vyx::velisse::item::AlertContestItem;
using cc::vyx::velisse::item::ScoreItem;
using cc::vyx::velisse::item::ScoreItemPtr;
using nlohmann::json;
using velisse_test::addTable;

class AlertContestItemTest : public velisse_test::ResultTest {
 protected:
  std::shared_ptr<AlertContestItem> show() const {
    return std::dynamic_pointer_cast<AlertContestItem>(nav()->alert());
  }
  std::shared_ptr<AlertContestItem> open(int job, int own, const char* rivals) {
    role()->job()->contest()->parse({{"score_team", "0"}});
    ended(job, {{"star", 3}, {"contest", {{"score", own}, {"score_team", rivals}}}});
    Navigator::flow(Navigator::GAME_WORK_PLAYING);
    return show();
  }
  // Plays the show through, reading the stories; what the cards said when each phase held.
  struct Seen {
    std::vector<std::pair<int, std::string>> stories;
    std::vector<std::string> tips;
  };
  Seen playOut(const std::shared_ptr<AlertContestItem>& popup) {
    Seen seen;
    for (int i = 0; i < 4000 && popup->playing(); ++i) {
      if (seen.tips.empty() || seen.tips.back() != popup->tip()->text())
        seen.tips.push_back(popup->tip()->text());
      auto told = readStories([popup] { return popup->playing(); }, 16);
      seen.stories.insert(seen.stories.end(), told.begin(), told.end());
    }
    return seen;
  }
  static std::vector<std::string> values(const std::vector<ScoreItemPtr>& cards) {
    std::vector<std::string> out;
    for (const auto& c : cards) out.push_back(c->sname() + ":" + c->value());
    return out;
  }
};

TEST_F(AlertContestItemTest, StoriesScoresAndTheTopThreeInTheirOrderThenTheResult) {
  auto popup = open(601, 400, "500,300,200");
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->width(), stage->stageWidth());
  EXPECT_EQ(popup->girlCard()->x(), (stage->stageWidth() - 300) / 2);
  // The contestants are named in the contest's records, for the podium's portraits.
  const auto& contest = role()->job()->contest();
  EXPECT_EQ(contest->score()->id(), 1001);
  EXPECT_EQ(contest->score()->name(), "Lin") << "girl 1's own name first";
  std::vector<int> ids;
  for (const auto& rival : *contest->list()) ids.push_back(rival->id());
  EXPECT_EQ(ids, (std::vector<int>{2001, 2002, 2003}));
  EXPECT_EQ(popup->girlCard()->value(), "400pts");
  EXPECT_EQ(popup->girlCard()->icon(), "1");
  EXPECT_EQ(popup->girlCard()->y(), AlertContestItem::GIRL_Y);
  // Each rival's card keeps its own name and score, whatever order they rise in.
  auto rivals = values(popup->rivalCards());
  std::sort(rivals.begin(), rivals.end());
  EXPECT_EQ(rivals, (std::vector<std::string>{"Bai:500pts", "Tang:300pts", "Xia:200pts"}));
  EXPECT_EQ(values(popup->topCards()),
            (std::vector<std::string>{"Bai:TOP1", "Lin:TOP2", "Tang:TOP3"}));

  bool risen = false;
  std::vector<std::pair<int, std::string>> told;
  for (int i = 0; i < 4000 && popup->playing(); ++i) {
    auto read = readStories([popup] { return popup->playing(); }, 16);
    told.insert(told.end(), read.begin(), read.end());
    // Once the last rival has risen, the column stands in the order they rose.
    if (!risen && popup->rivalCards().back()->visible() &&
        popup->rivalCards().back()->alpha() == 1) {
      risen = true;
      for (std::size_t j = 0; j < popup->rivalCards().size(); ++j)
        EXPECT_EQ(popup->rivalCards()[j]->y(), 270 + 150.0 * j);
      EXPECT_EQ(popup->tip()->text(), "Cup·scores");
    }
  }
  EXPECT_TRUE(risen);
  EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{5, "p1"}, {6, "p2"}, {7, "p3"}}));
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_RESULT);
  EXPECT_EQ(std::count(events.begin(), events.end(), "sound jinbi.mp3"), 6);
}

TEST_F(AlertContestItemTest, ThePlacementStoryFollowsThePlaceAndTheContest) {
  struct Case {
    const char* what;
    int job;
    int own;
    const char* rivals;
    std::string story;
  };
  for (const auto& c : std::vector<Case>{
           {"second place", 601, 400, "500,300,200", "p3"},
           {"first in a contest that is not the last", 601, 600, "500,300,200", "p3"},
           {"first in the last contest", 602, 600, "500", "p5"},
           {"second in the last contest", 602, 400, "500", "p3"},
           {"fourth", 601, 100, "500,300,200", "p4"},
           {"a tie: the rival stays above", 601, 200, "500,300,200", "p4"},
       }) {
    SCOPED_TRACE(c.what);
    auto popup = open(c.job, c.own, c.rivals);
    ASSERT_TRUE(popup);
    auto seen = playOut(popup);
    ASSERT_FALSE(seen.stories.empty());
    EXPECT_EQ(seen.stories.back(), std::make_pair(7, c.story));
    EXPECT_EQ(role()->job()->contest()->place() >= 3, c.story == "p4");
    Navigator::flow(Navigator::GAME);
  }
}

TEST_F(AlertContestItemTest, FewerRivalsShowOnlyThePlacesThereAre) {
  struct Case {
    const char* rivals;
    std::vector<std::string> top;
  };
  for (const auto& c : std::vector<Case>{{"700", {"Bai:TOP1", "Lin:TOP2"}},
                                         {"9,8,7,6", {"Bai:TOP1", "Tang:TOP2", "Xia:TOP3"}}}) {
    SCOPED_TRACE(c.rivals);
    auto popup = open(601, 5, c.rivals);
    ASSERT_TRUE(popup);
    EXPECT_EQ(values(popup->topCards()), c.top);
    auto seen = playOut(popup);
    EXPECT_EQ(seen.stories.size(), 3u);
    EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_RESULT);
    Navigator::flow(Navigator::GAME);
  }
  // Nobody else: she is first, alone.
  cc::vyx::velisse::data::ContestData alone;
  alone.parse({{"score", 5}});
  EXPECT_EQ(alone.place(), 0);
  EXPECT_EQ(alone.ranking().size(), 1u);
  // A fourth rival lies beyond the contest's three people: nobody, so no name or portrait.
  const auto& list = *role()->job()->contest()->list();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3]->id(), 0);
  EXPECT_EQ(list[3]->name(), "");
}

TEST_F(AlertContestItemTest, WithoutItsContestRowOnlyTheScoresShow) {
  vorn::data::DataManager::remove("sys_contest");
  addTable("sys_contest", {"id", "job", "name", "npc"}, {{"1", "602", "Final", "2001"}});
  girls(R"([{"gf_id":1,"gf_name":""}])");
  auto popup = open(601, 400, "500,300");
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->tip()->text(), "·scores");
  EXPECT_EQ(role()->job()->contest()->score()->name(), "Girl") << "person 1001's name";
  for (const auto& rival : *role()->job()->contest()->list()) EXPECT_EQ(rival->id(), 0);
  auto seen = playOut(popup);
  EXPECT_TRUE(seen.stories.empty());
  EXPECT_EQ(seen.tips.back(), "·top");
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK_RESULT);
}

TEST_F(AlertContestItemTest, AScoreCardTakesOnlyNewTextsAndDrawsThemOnceShown) {
  auto card = std::make_shared<ScoreItem>();
  EXPECT_EQ(card->width(), 300);
  EXPECT_EQ(card->height(), 117);
  card->setIcon("21");
  card->setSname("Bai");
  card->setValue("500pts");
  for (const char* ignored : {"", "500pts"}) card->setValue(ignored);
  card->setSname("");
  EXPECT_EQ(card->value(), "500pts");
  EXPECT_EQ(card->sname(), "Bai");
  EXPECT_FALSE(card->nameText()) << "drawn once on the stage";
  root->popupLayer()->addChild(card);
  ASSERT_TRUE(card->nameText());
  EXPECT_EQ(card->nameText()->text(), "Bai");
  EXPECT_EQ(card->valueText()->text(), "500pts");
  ASSERT_TRUE(card->portrait());
  card->setValue("TOP1");
  EXPECT_EQ(card->valueText()->text(), "TOP1");
  // The value stands against the right edge, the name under the portrait.
  EXPECT_NEAR(card->valueText()->x() + card->valueText()->width(), 300 - ScoreItem::VALUE_MARGIN, 1)
      << card->valueText()->x() << " " << card->valueText()->width();
  EXPECT_GE(card->nameText()->y(), ScoreItem::PORTRAIT_SIDE);
  // Centred under the portrait, a rival's name of up to four characters; a longer one starts at
  // the card's edge rather than past it.
  for (const char* name : {"Bai", "\u590f\u96e8\u6850\u513f"}) {
    card->setSname(name);
    const auto& text = card->nameText();
    EXPECT_NEAR(text->x() + text->width() / 2, ScoreItem::PORTRAIT_X + ScoreItem::PORTRAIT_SIDE / 2,
                1)
        << name;
  }
  card->setSname("Xia Yutong the Younger");
  EXPECT_EQ(card->nameText()->x(), 0);
  EXPECT_FALSE(card->mouseEnabled() && card->mouseChildren()) << "it takes no touches";
  // A cell leaving its folder shows no portrait.
  auto odd = std::make_shared<ScoreItem>();
  odd->setIcon("../x");
  root->popupLayer()->addChild(odd);
  EXPECT_FALSE(odd->portrait());
  card->remove();
  odd->remove();
}

}  // namespace
