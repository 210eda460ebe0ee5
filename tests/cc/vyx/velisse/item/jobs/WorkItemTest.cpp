// The job card: its rows measured against the first girl, its height, and what a tap on it and
// on its refresh area does; the two tips it opens.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/JobsFixture.h"
#include "cc/vyx/velisse/item/jobs/WorkItem.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"

namespace {

using cc::vyx::velisse::data::JobData;
using cc::vyx::velisse::item::AlertWorkedTip;
using cc::vyx::velisse::item::AlertWorkRefreshTip;
using cc::vyx::velisse::item::IconItem;
using cc::vyx::velisse::item::IconNeedItem;
using cc::vyx::velisse::item::IconRowItem;
using cc::vyx::velisse::item::Text;
using cc::vyx::velisse::item::WorkItem;
using Kind = WorkItem::RowKind;

class WorkItemTest : public velisse_test::JobsTest {
 protected:
  std::shared_ptr<WorkItem> card(std::int32_t id, bool refreshed = true, int index = 2,
                                 int type = 1, int level = 1) {
    jobs(offers({{type, std::to_string(id)}}));
    role()->job()->list()[0]->setValue(level);
    auto made = std::make_shared<WorkItem>(index, id, role()->job()->list()[0], refreshed);
    made->setX(100);
    made->setY(20);
    root->popupLayer()->addChild(made);
    return made;
  }
  // The role's work as a finished job leaves it: no job under way.
  static void idle() { jobs({{"state", 1}}); }
  static std::string valueOf(const WorkItem::Row& row) {
    if (auto text = std::dynamic_pointer_cast<Text>(row.chip)) return text->text();
    auto chip = std::dynamic_pointer_cast<IconRowItem>(row.chip);
    return chip && chip->number() && chip->number()->value() ? *chip->number()->value() : "";
  }
  // Pictures decode on workers: frames until the card's own have arrived.
  void pictures(const std::shared_ptr<WorkItem>& made) {
    frameUntilTrue([&] { return made->map()->picture()->width() > 0; });
    settle();
  }
  void frameUntilTrue(const std::function<bool()>& done) {
    ASSERT_TRUE(testsupport::runFramesUntil(done));
  }
};

TEST_F(WorkItemTest, RowsFollowTheJobsCellsAndTheCardGrowsWithThem) {
  struct Case {
    std::int32_t id;
    std::vector<std::tuple<Kind, int, std::string>> rows;
  };
  const std::vector<Case> cases{
      // Abilities in type order, less those at 0; energy as points and steps; whole hours;
      // currencies above 0 in type order, then the gains in the bundle's order.
      {101,
       {{Kind::NOTE, 0, "Note: Busy {s}"},
        {Kind::ABILITY, 1, "4"},
        {Kind::ABILITY, 3, "2"},
        {Kind::ENERGY, 0, "5x3"},
        {Kind::TIME, 0, "1"},
        {Kind::CURRENCY, 1, "300"},
        {Kind::CURRENCY, 2, "20"},
        {Kind::CURRENCY, 3, "7"},
        {Kind::EXP, 2, "-1"},
        {Kind::EXP, 4, "+10"}}},
      // No cost columns: no hours either; a note of "0" is none.
      {102, {{Kind::CURRENCY, 1, "100"}}},
      // A cost that is not shown brings the hours, cut down to 0.
      {103, {{Kind::TIME, 0, "0"}}},
      // Cells that are no numbers read 0, so nothing shows.
      {104, {}},
      // An id without a row: an empty card.
      {999, {}},
  };
  for (const auto& c : cases) {
    auto made = card(c.id);
    frameUntilTrue([&] { return made->background()->cut(); });
    const auto& rows = made->rows();
    ASSERT_EQ(rows.size(), c.rows.size()) << c.id;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].kind, std::get<0>(c.rows[i])) << c.id << " row " << i;
      EXPECT_EQ(rows[i].type, std::get<1>(c.rows[i])) << c.id << " row " << i;
      EXPECT_EQ(valueOf(rows[i]), std::get<2>(c.rows[i])) << c.id << " row " << i;
      EXPECT_EQ(rows[i].view->y(), WorkItem::FIRST_ROW_Y + 50.0 * i) << c.id;
    }
    double bottom = rows.empty() ? WorkItem::BASE_HEIGHT : rows.back().view->y() + 50;
    EXPECT_EQ(made->height(), bottom + 30) << c.id;
    EXPECT_EQ(WorkItem(0, c.id, made->category()).height(), made->height())
        << "known before the build";
    EXPECT_EQ(made->background()->height(), bottom + 30) << c.id;
    made->remove();
  }
}

TEST_F(WorkItemTest, TheGirlsOwnLevelIsGreenWhenItMeetsTheNeedAndRedBelowIt) {
  auto made = card(101);
  const auto& rows = made->rows();
  // Needs 4 of ability 1 (she has 4) and 2 of ability 3 (she has 1).
  ASSERT_EQ(rows[1].kind, Kind::ABILITY);
  EXPECT_EQ(rows[1].girlLevel->sheet(), "num2");
  EXPECT_EQ(*rows[1].girlLevel->value(), "(4)");
  EXPECT_EQ(rows[2].girlLevel->sheet(), "num3");
  EXPECT_EQ(*rows[2].girlLevel->value(), "(1)");
  auto need = std::dynamic_pointer_cast<IconNeedItem>(rows[1].chip);
  EXPECT_EQ(need->typePath(), "ui/{lang}item/a_t_1.png");
  // The gains: the ability's name picture, the "exp" label, the signed amount in "num1".
  auto gain = std::dynamic_pointer_cast<IconRowItem>(rows.back().chip);
  EXPECT_EQ(gain->iconPath(), "ui/{lang}item/a_t_4.png");
  EXPECT_EQ(gain->typePath(), "ui/item/exp_t.png");
  EXPECT_EQ(gain->number()->sheet(), "num1");

  // The title, and the star only for a starred job.
  EXPECT_EQ(made->title()->text(), "Shop");
  ASSERT_TRUE(made->star());
  EXPECT_LT(made->star()->x(), made->title()->x());
  EXPECT_EQ(made->map()->icon(), "ui/map/job_101.jpg");
  made->remove();
  EXPECT_FALSE(card(102)->star());
}

TEST_F(WorkItemTest, ATapOnTheRefreshAreaNeverTakesTheJobAndATapOnTheTitleDoes) {
  idle();
  auto made = card(101);
  pictures(made);
  ASSERT_TRUE(made->refreshArea());
  tapAt(middleOf(made->refreshArea(), 100, 100));
  ASSERT_EQ(shown<AlertWorkRefreshTip>().size(), 1u);
  EXPECT_TRUE(shown<AlertWorkedTip>().empty()) << "the card under the area heard nothing";
  EXPECT_EQ(role()->job()->id(), 0);
  shown<AlertWorkRefreshTip>()[0]->remove();

  tapAt(middleOf(made->title(), made->title()->width(), made->title()->height()));
  EXPECT_EQ(shown<AlertWorkedTip>().size(), 1u);
  shown<AlertWorkedTip>()[0]->remove();
  // A reward row takes the job too.
  tapAt(middleOf(made->rows().back().view, 300, 44));
  EXPECT_EQ(shown<AlertWorkedTip>().size(), 1u);
}

TEST_F(WorkItemTest, ConfirmationSetsTheJobFirstAndOnlyOkSendsIt) {
  idle();
  auto made = card(101, true, 2);
  click(made);
  const auto& job = role()->job();
  EXPECT_EQ(job->pos(), 2);
  EXPECT_EQ(job->id(), 101);
  EXPECT_EQ(job->gfId(), 4) << "the first girl";
  EXPECT_EQ(job->story()->oid(), "s101");
  EXPECT_EQ(job->story()->type(), 1);
  auto tips = shown<AlertWorkedTip>();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->jobId(), 101);
  EXPECT_EQ(tips[0]->titleText()->text(), "Tip");
  // The name goes where "{name}" was, and only that span stands out: not the wording's "Shop".
  const auto& body = tips[0]->bodyText();
  EXPECT_EQ(body->text(), "Shop Shop? {name}");
  ASSERT_EQ(body->spans().size(), 1u);
  EXPECT_EQ(*body->textFormatAt(5).color, AlertWorkedTip::NAME_COLOR);
  EXPECT_EQ(*body->textFormatAt(5).size, AlertWorkedTip::NAME_SIZE);
  EXPECT_EQ(*body->textFormatAt(5).font, "黑体");
  EXPECT_NE(*body->textFormatAt(0).color, AlertWorkedTip::NAME_COLOR);
  EXPECT_NE(*body->textFormatAt(9).color, AlertWorkedTip::NAME_COLOR);

  // Cancelled: nothing goes, and the choice stays as it was made.
  click(tips[0]->closeButton());
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
  EXPECT_EQ(job->id(), 101);
  EXPECT_EQ(job->story()->type(), 1);

  click(made);
  click(shown<AlertWorkedTip>()[0]->okButton());
  auto works = sent(Command::WORK_KEY);
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0]["pos"], "2");
  EXPECT_EQ(works[0]["gfId"], "4");
  EXPECT_EQ(works[0]["jId"], "101");
}

TEST_F(WorkItemTest, WithAJobUnderWayATapSendsAtOnceAndMakesNoStoryPending) {
  jobs({{"state", 0}, {"id", 55}, {"pos", 1}});
  auto made = card(102, true, 3);
  click(made);
  EXPECT_TRUE(shown<AlertWorkedTip>().empty());
  EXPECT_EQ(role()->job()->story()->type(), 0);
  EXPECT_EQ(role()->job()->id(), 55) << "the record is left to the reply";
  auto works = sent(Command::WORK_KEY);
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0]["pos"], "3");
  EXPECT_EQ(works[0]["gfId"], "4");
  EXPECT_EQ(works[0]["jId"], "102");
}

TEST_F(WorkItemTest, WhileTheContestIsOnCardsDoNothingButTheRefreshAreaStillAsks) {
  idle();
  auto made = card(101);
  // The contest opens after the card was made: it is asked at the tap.
  auto list = offers({{1, "101"}, {6, "601"}});
  list["job_level"][1]["left_time"] = 0;
  jobs(list);
  ASSERT_TRUE(Common::contested());
  click(made);
  EXPECT_TRUE(shown<AlertWorkedTip>().empty());
  EXPECT_EQ(role()->job()->id(), 0);
  click(made->refreshArea());
  EXPECT_EQ(shown<AlertWorkRefreshTip>().size(), 1u);
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
}

TEST_F(WorkItemTest, ThePriceTipShowsTheCategorysPriceAndOnlyOkAsksForTheRefresh) {
  struct Case {
    int type;
    int level;
    std::vector<std::string> chips;
  };
  // Gold, cash, magic; then prices that take nothing: a type outside 1 to 5, an empty cell, a
  // negative amount, an amount that is no number, and a level without a row.
  const std::vector<Case> cases{{1, 1, {"-10"}}, {1, 2, {"-30"}}, {2, 1, {"-5"}}, {3, 1, {}},
                                {3, 2, {}},      {2, 2, {}},      {5, 1, {}},     {1, 9, {}}};
  for (const auto& c : cases) {
    auto made = card(101, true, 0, c.type, c.level);
    click(made->refreshArea());
    auto tips = shown<AlertWorkRefreshTip>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->category(), made->category());
    EXPECT_EQ(tips[0]->bodyText()->text(), "Refresh?");
    const auto& chips = tips[0]->grid()->chips();
    ASSERT_EQ(chips.size(), c.chips.size()) << c.type << ":" << c.level;
    for (std::size_t i = 0; i < chips.size(); ++i) {
      auto chip = std::dynamic_pointer_cast<IconItem>(chips[i]);
      EXPECT_EQ(chip->text()->text(), c.chips[i]);
      // One chip is the last: in the middle.
      EXPECT_EQ(chip->x(), std::floor((500 - chip->width()) / 2));
    }
    click(tips[0]->closeButton());
    made->remove();
  }
  EXPECT_TRUE(sent(Command::REFRESH_JOB_KEY).empty()) << "closing asks for nothing";

  std::int32_t gold = money(2);
  auto made = card(101, true, 0, 3, 1);
  click(made->refreshArea());
  click(shown<AlertWorkRefreshTip>()[0]->okButton());
  auto refreshes = sent(Command::REFRESH_JOB_KEY);
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0]["type"], "3");
  EXPECT_EQ(money(2), gold) << "the board takes the price when the reply comes";
}

}  // namespace
