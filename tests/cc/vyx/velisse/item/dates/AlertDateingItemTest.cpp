// The date in progress: the countdown and Finish, the reward booked at once, its rows at the rate
// paid, the ability sweeps, the goods strip and the events' stories and news after them.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/DatesData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/dates/DatesFixture.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "cc/vyx/velisse/utils/EventStoryOper.h"
#include "cc/vyx/velisse/utils/NewsOper.h"
#include "vorn/utils/Observer.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::item::AlertDateingItem;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::TweenOper;

// What the role is told, in order.
struct Told : vorn::utils::Observer {
  // Holds one string per update call in the order they came, so a test can compare the whole
  // sequence and see a missing, extra or swapped key at once.
  std::vector<std::string> keys;
  void update(const std::shared_ptr<vorn::utils::Observable>&,
              const platform::Value& key) override {
    keys.push_back(key.toString());
  }
};

// Each popup here is opened through the navigator and then fed a reward reply. present() plays out
// what the reply queued, while the other helpers read the bag, the chips and the queued steps, so
// a test can compare the state before and after the presentation.
class AlertDateingItemTest : public velisse_test::DatesFixture {
 protected:
  // A date at the Cafe with that much time left.
  std::shared_ptr<AlertDateingItem> open(int msLeft) {
    // The role's date has to be in place before the flow, as the popup takes its place and
    // remaining time from there.
    role()->date()->parse(Json{{"date_id", 1}, {"reward_time", msLeft}});
    Navigator::flow(Navigator::GAME_DATEING);
    auto popup = std::dynamic_pointer_cast<AlertDateingItem>(nav()->alert());
    drain();
    return popup;
  }
  // Frames of 50 ms until the presentation has ended (or about a minute of game time).
  void present(const std::shared_ptr<AlertDateingItem>& popup) {
    // The loop also ends quietly when the 1200 frames are used up (1200 x 50 ms = 60 s), so a test
    // that must prove the presentation ended checks presenting() itself afterwards.
    for (int i = 0; i < 1200 && popup->presenting(); ++i) {
      frame(50);
      // The stories and news close at a tap; one anywhere moves them on.
      if (i % 20 == 19) velisse_test::tapStage(*stage, 5, 5);
    }
  }
  // Reads the bag as it stands now, so tests keep the figure from before a reply and compare by
  // difference; the fixture starts the role with 1000 of type 1 and 500 of type 2.
  int amount(int type) const { return role()->bag()->currency()->getCurrency(type)->value(); }
  // A chip without a number, or a number without a value, reads as an empty string, so a
  // comparison fails cleanly instead of dereferencing null.
  static std::string valueOf(const cc::vyx::velisse::item::IconRowItem& chip) {
    return chip.number() && chip.number()->value() ? *chip.number()->value() : "";
  }
  // The bar sweeps among the steps: (ms, percent reached).
  static std::vector<std::pair<int, int>> sweeps(const std::vector<OperPtr>& steps,
                                                 const platform::ObjectPtr& bar) {
    // Keeps the order of the steps. A step that is no tween, or a tween on another object, is
    // passed over, so the sweeps can be compared without knowing what else is queued between them.
    std::vector<std::pair<int, int>> out;
    for (const auto& step : steps) {
      auto tween = std::dynamic_pointer_cast<TweenOper>(step);
      if (!tween || tween->target().toObject() != bar) continue;
      // Durations are in seconds and are rounded rather than cut, so 0.15 s compares as 150 ms
      // even if the product falls a hair short.
      for (const auto& [name, value] : tween->params().properties)
        if (name == "percent")
          out.emplace_back(static_cast<int>(std::lround(tween->duration() * 1000)),
                           static_cast<int>(value));
    }
    return out;
  }
  // Builds one entry as the server sends it. The tests rely on level and org_level being
  // different, since the chip shows org_level while both are copied to the girl.
  static Json ability(int type, int level, int org, int exp, int next, int add) {
    return {{"type", type}, {"level", level},   {"org_level", org},
            {"exp", exp},   {"next_exp", next}, {"add_exp", add}};
  }
};

TEST_F(AlertDateingItemTest, TheCountdownRunsOutIntoFinishAndFinishClaims) {
  auto popup = open(1000);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->countdown()->visible());
  EXPECT_FALSE(popup->finishButton()->visible());
  // 30 frames of 50 ms make 1500 ms, well past the 1000 ms the date had left.
  for (int i = 0; i < 30; ++i) frame(50);
  EXPECT_FALSE(popup->countdown()->visible());
  EXPECT_TRUE(popup->finishButton()->visible());

  click(popup->finishButton());
  EXPECT_EQ(sent(Command::REWARD_DATE_KEY).size(), 1u);
  EXPECT_TRUE(popup->finishButton()->visible()) << "until the reply";

  // A refusal never reaches the popup: Finish stays, nothing booked, the date runs on.
  int cash = amount(1);
  // The refusal carries a reward on purpose: if it were booked in spite of the error code, cash
  // would rise by 5 and the check below would fail.
  reply(Command::REWARD_DATE_KEY,
        {{"error_code", 12}, {"reward", {{"currency", {{{"type", 1}, {"value", 5}}}}}}});
  EXPECT_TRUE(popup->finishButton()->visible());
  EXPECT_EQ(amount(1), cash);
  EXPECT_EQ(role()->date()->id(), 1);
}

// Several later tests open with 0 as well, to start in the Finish state without running a clock
// down.
TEST_F(AlertDateingItemTest, OpeningAfterTheTimeRanOutShowsFinishAtOnce) {
  auto popup = open(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->finishButton()->visible());
  EXPECT_FALSE(popup->countdown()->visible());
}

TEST_F(AlertDateingItemTest, TheRewardIsBookedAtOnceAndEachRowReadsTheBaseAtTheRate) {
  auto popup = open(0);
  ASSERT_NE(popup, nullptr);
  auto told = std::make_shared<Told>();
  role()->add(told);
  // Taken before the reply, because the booking happens with the reply and not at the end of the
  // presentation.
  int cash = amount(1), gold = amount(2), crystal = amount(3);
  // The currencies arrive as 1, 3, 2, so the row order checked below has to come from the popup
  // and not from the reply.
  reply(Command::REWARD_DATE_KEY, {{"reward",
                                    {{"currency",
                                      {{{"type", 1}, {"value", 750}},
                                       {{"type", 3}, {"value", 20}},
                                       {{"type", 2}, {"value", 605}}}}}},
                                   {"reward_rate", 250}});
  EXPECT_EQ(amount(1), cash + 750);
  EXPECT_EQ(amount(2), gold + 605);
  EXPECT_EQ(amount(3), crystal + 20);
  // Id 0 means no date is running; the claim ends it although the rows have yet to play.
  EXPECT_EQ(role()->date()->id(), 0);
  EXPECT_FALSE(popup->finishButton()->visible());
  EXPECT_FALSE(popup->countdown()->visible());

  const auto& rows = popup->currencyRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, 1);
  EXPECT_EQ(rows[1].type, 2) << "cash, gold, crystal";
  // The rate 250 gives the divisor 250 / 100 = 2 in whole numbers, so 750 reads as 375 and 605 as
  // 302, the half being dropped. The text still names the full 250%.
  EXPECT_EQ(valueOf(*rows[0].chip), "375 x250%");
  EXPECT_EQ(valueOf(*rows[1].chip), "302 x250%");
  // The rows are laid out at their final places already but start transparent; the presentation
  // brings them to alpha 1.
  EXPECT_EQ(rows[0].chip->alpha(), 0);
  EXPECT_EQ(rows[0].chip->y(), 400 + 2);
  // Two rows further down at 50 a row.
  EXPECT_EQ(rows[2].chip->y() - rows[0].chip->y(), 100);
  EXPECT_TRUE(popup->presenting());
  // No ability entry, no goods: 400 + 3 rows, the separator's 14 and the last 3.
  EXPECT_EQ(popup->height(), 400 + 150 + 14 + 3);
  // Waiting for the pieces runs frames, so the starting alpha and presenting() are read above this
  // line.
  ASSERT_TRUE(cut(popup->frame()));
  EXPECT_EQ(popup->frame()->height(), popup->height() - 32);
  EXPECT_EQ(popup->bottomLine()->y(), popup->height() - 13);
  EXPECT_FALSE(popup->goodsStrip()->visible());

  present(popup);
  EXPECT_FALSE(popup->presenting());
  // The rate text gives way to the amount paid, which is the figure that was booked.
  EXPECT_EQ(valueOf(*rows[0].chip), "750");
  EXPECT_EQ(valueOf(*rows[2].chip), "20");
  EXPECT_EQ(rows[0].chip->alpha(), 1);
  EXPECT_NEAR(rows[0].chip->scaleX(), 1, 1e-9);
  // The comparison is exact, so it also proves that the role was told nothing else between the
  // reply and the end of the presentation.
  EXPECT_EQ(told->keys, (std::vector<std::string>{"tween_cash", "tween_gold"}))
      << "crystal tells nobody";
  EXPECT_EQ(amount(1), cash + 750) << "shown, not booked twice";
}

TEST_F(AlertDateingItemTest, TheDivisorIsTheRateInWholeHundredsAndNeverZero) {
  struct Case {
    int amount, rate, base;
  };
  // 605 at 600 is 605 / 6 = 100 with the remainder dropped, and 199 counts as one whole hundred,
  // so 750 stays 750. Rates of 99, 0 and -300 would give a divisor below one; it is held at 1,
  // which keeps the amount and avoids a division by zero.
  for (const auto& c :
       {Case{600, 600, 100}, Case{605, 605, 100}, Case{750, 250, 375}, Case{750, 99, 750},
        Case{750, 0, 750}, Case{750, -300, 750}, Case{750, 199, 750}})
    EXPECT_EQ(AlertDateingItem::baseAmount(c.amount, c.rate), c.base) << c.rate;
}

// The sweeps take 5 ms per percent: from 60 to 100 is 40 x 5 = 200 ms, a whole bar 500 ms, and
// from 60 down to 0 is 300 ms. Going from level 4 to 6 therefore fills the bar twice before it
// stops at 30.
TEST_F(AlertDateingItemTest, AnAbilityGainSweepsItsLevelsAndEveryEntryReachesTheGirl) {
  struct Case {
    Json first;
    std::vector<std::pair<int, int>> sweeps;
    std::string shownAfter;
  };
  // Closeness stands at 4 (own 3) with 60 %.
  for (const auto& c : {
           // Two up: the rest of the bar in 200 ms, a whole bar in 500, then 30 % in 150.
           Case{ability(7, 6, 5, 30, 100, 90), {{200, 100}, {500, 100}, {150, 30}}, "5"},
           // One down: 300 ms to empty, then the new 80 %.
           Case{ability(7, 3, 2, 80, 100, -5), {{300, 0}, {400, 80}}, "2"},
           // Same level, no gain: only the sweep to the new percent; none at 0 %.
           Case{ability(7, 4, 3, 0, 100, 0), {}, "3"},
       }) {
    SCOPED_TRACE(c.first.dump());
    // The previous case has written its levels to the girl, so closeness is put back to the same
    // start before each one.
    role()->girls()->getGirl(1)->ability()->parse(Json::array({ability(7, 4, 3, 60, 100, 0)}));
    auto popup = open(0);
    ASSERT_NE(popup, nullptr);
    // Three entries arrive but the popup makes a single ability row, for type 7; the height below
    // counts just one row of 50.
    reply(Command::REWARD_DATE_KEY,
          {{"reward",
            {{"gf_ability_exp",
              {c.first, ability(1, 14, 14, 5, 200, 30), ability(9, 1, 1, 0, 1, 1)}}}},
           {"reward_rate", 100}});
    ASSERT_NE(popup->abilityChip(), nullptr);
    EXPECT_EQ(valueOf(*popup->abilityChip()), "3") << "the own level before the gain";
    EXPECT_EQ(popup->abilityBar()->percent(), 60);
    EXPECT_EQ(sweeps(popup->rewardSteps(), popup->abilityBar()), c.sweeps);
    EXPECT_EQ(popup->height(), 400 + 50 + 14 + 3);

    present(popup);
    // The chip ends on org_level, not on level: 5 in the first case, where level is 6.
    EXPECT_EQ(valueOf(*popup->abilityChip()), c.shownAfter);
    auto girl = role()->girls()->getGirl(1);
    auto closeness = girl->ability()->getAbilityData(7);
    EXPECT_EQ(closeness->value(), c.first["level"].get<int>());
    EXPECT_EQ(closeness->ovalue(), c.first["org_level"].get<int>());
    EXPECT_EQ(girl->ability()->getAbilityData(1)->value(), 14) << "the others copied too";
    EXPECT_EQ(girl->ability()->getAbilityData(1)->exp(), 5);
    // Steps back so that the next case opens a popup of its own and not one that has already been
    // claimed.
    Navigator::flow(Navigator::CMD_BACK);
  }
}

TEST_F(AlertDateingItemTest, AGirlTheJobDoesNotNameGetsNoRowAndNoCopy) {
  // The fixture knows girl 1 only, so 42 matches nobody.
  role()->job()->setGfId(42);
  auto popup = open(0);
  ASSERT_NE(popup, nullptr);
  reply(Command::REWARD_DATE_KEY,
        {{"reward", {{"gf_ability_exp", {ability(7, 9, 9, 0, 100, 50)}}}}, {"reward_rate", 100}});
  EXPECT_EQ(popup->abilityChip(), nullptr);
  present(popup);
  // The reply said 9; the 4 the fixture gave her shows that the entry was not copied to some other
  // girl.
  EXPECT_EQ(role()->girls()->getGirl(1)->ability()->getAbilityData(7)->value(), 4);
}

TEST_F(AlertDateingItemTest, GoodsLieInTheStripAndFourKeepItsBarShowing) {
  // Three cells are the last count that leaves the bar hiding itself; the fourth turns that off.
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    auto popup = open(0);
    ASSERT_NE(popup, nullptr);
    Json goods = Json::array();
    // The index differs for each entry and also between the two rounds (930 to 932, then 940 to
    // 943), so all of them count as new entries in the bag even though several share the id 2001.
    goods.push_back(
        {{"team", 1}, {"id", 1001}, {"index", 900 + 10 * n}, {"count", 1}, {"level", 1}});
    for (int i = 1; i < n; ++i)
      goods.push_back({{"team", 2}, {"id", 2001}, {"index", 900 + 10 * n + i}, {"count", 2}});
    std::size_t before = role()->bag()->list()->list().size();
    reply(Command::REWARD_DATE_KEY,
          {{"reward", {{"currency", {{{"type", 1}, {"value", 10}}}}, {"goods", goods}}},
           {"reward_rate", 100}});
    EXPECT_EQ(role()->bag()->list()->list().size(), before + static_cast<std::size_t>(n));
    const auto& cells = popup->goodsCells();
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(n));
    // Goods of team 1 get the equipment cell and those of team 2 a different kind.
    EXPECT_NE(std::dynamic_pointer_cast<cc::vyx::velisse::item::EquipExpItem>(cells[0]), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<cc::vyx::velisse::item::EquipExpItem>(cells[1]), nullptr);
    EXPECT_EQ(cells[1]->x() - cells[0]->x(), 170);
    ASSERT_TRUE(cells[1]->prop());
    EXPECT_EQ(cells[1]->prop()->id(), 2001);
    EXPECT_EQ(cells[1]->prop()->count(), 2);
    EXPECT_EQ(cells[0]->x(), 10);
    EXPECT_NEAR(cells[0]->scaleX(), 0.85, 1e-9);
    EXPECT_TRUE(popup->goodsStrip()->visible());
    // One currency row, the separator, the strip 17 below and 188 in all, the last 3.
    EXPECT_EQ(popup->goodsStrip()->y(), 400 + 50 + 14 + 17);
    EXPECT_EQ(popup->height(), 400 + 50 + 14 + 188 + 3);
    // The popup is centred on a height of 960 in whole pixels: its height is 655, and (960 - 655)
    // / 2 = 152.5 becomes 152.
    EXPECT_EQ(popup->y(), std::trunc((960 - popup->height()) / 2));
    present(popup);
    EXPECT_EQ(cells.back()->alpha(), 1);
    EXPECT_EQ(popup->goodsStrip()->autoBarEnable(), n <= 3);
    Navigator::flow(Navigator::CMD_BACK);
  }
}

TEST_F(AlertDateingItemTest, EventsPlayTheirStoryThenTheirNewsAfterTheReward) {
  auto popup = open(0);
  ASSERT_NE(popup, nullptr);
  reply(Command::REWARD_DATE_KEY,
        {{"reward", Json::object()},
         {"reward_rate", 100},
         {"event_list",
          {{{"id", 11}, {"reward", {{"currency", {{{"type", 2}, {"value", 7}}}}}}},
           {{"id", 12}},
           "junk",
           {{"id", 77}}}}});
  std::vector<std::string> kinds;
  for (const auto& step : popup->eventSteps()) kinds.push_back(step->className());
  // Event 11 has the action s11 in sys_event and so plays a story before its news, while 12 has
  // the action 0 and gets news alone. The bare string and the id missing from the table add one
  // more news between them.
  EXPECT_EQ(kinds, (std::vector<std::string>{
                       "cc.vyx.velisse.utils::EventStoryOper", "cc.vyx.velisse.utils::NewsOper",
                       "cc.vyx.velisse.utils::NewsOper", "cc.vyx.velisse.utils::NewsOper"}));
  // An empty reward queues no steps of its own, so it is the events alone that keep the popup
  // presenting.
  EXPECT_TRUE(popup->rewardSteps().empty());
  ASSERT_TRUE(popup->presenting());
  // Read after the reply, unlike in the tests above: an event's reward is booked while its step
  // plays, not when the reply arrives.
  int gold = amount(2);
  present(popup);
  EXPECT_FALSE(popup->presenting());
  EXPECT_EQ(amount(2), gold + 7) << "the event's own reward went to the bag";
}

TEST_F(AlertDateingItemTest, EventListsOfTheWrongShapeAndEmptyRewardsPresentNothing) {
  // A string, a number and an object stand where an array belongs, and the reward is a string too.
  // The date still ends, so a malformed reply cannot leave it running.
  for (const Json& events : {Json("x"), Json(5), Json::object()}) {
    auto popup = open(0);
    ASSERT_NE(popup, nullptr);
    reply(Command::REWARD_DATE_KEY, {{"reward", "none"}, {"event_list", events}});
    EXPECT_TRUE(popup->eventSteps().empty());
    EXPECT_TRUE(popup->rewardSteps().empty());
    EXPECT_FALSE(popup->presenting());
    EXPECT_EQ(role()->date()->id(), 0);
    Navigator::flow(Navigator::CMD_BACK);
  }
}

TEST_F(AlertDateingItemTest, CloseWaitsForThePresentationThenStepsBackToANewChooser) {
  // Goes through the chooser instead of open(), so that closing has a chooser to step back to.
  Navigator::flow(Navigator::GAME_DATE);
  drain();
  reply(Command::DATE_KEY, {{"date_id", 1}, {"reward_time", 0}});
  auto popup = std::dynamic_pointer_cast<AlertDateingItem>(nav()->alert());
  ASSERT_NE(popup, nullptr);
  reply(Command::REWARD_DATE_KEY,
        {{"reward", {{"currency", {{{"type", 1}, {"value", 10}}}}}}, {"reward_rate", 100}});
  ASSERT_TRUE(popup->presenting());
  // The reward is still playing, so this click must leave the same popup in place.
  click(popup->closeButton());
  EXPECT_EQ(nav()->alert(), popup) << "ignored while it plays";
  present(popup);
  click(popup->closeButton());
  EXPECT_EQ(popupName(), "AlertDateItem");
  EXPECT_NE(std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertDateItem>(nav()->alert()),
            nullptr);
}

TEST_F(AlertDateingItemTest, ThePictureIsTheRowsAndACellLeavingItsFolderShowsNone) {
  auto popup = open(60000);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->picture(), nullptr);
  EXPECT_NEAR(popup->picture()->scaleX(), 0.85, 1e-9);
  EXPECT_NE(popup->picture()->mask(), nullptr);
  Navigator::flow(Navigator::CMD_BACK);
  // The action_id of date 4 is "../x", which would lead out of the picture folder; the popup must
  // still open, just without a picture.
  role()->date()->parse(Json{{"date_id", 4}});
  Navigator::flow(Navigator::GAME_DATEING);
  popup = std::dynamic_pointer_cast<AlertDateingItem>(nav()->alert());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->picture(), nullptr);
}

}  // namespace
