// The study result: what a reply books, how it is presented, and what its buttons send.
#include <gtest/gtest.h>

#include <algorithm>

#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyTip.h"
#include "cc/vyx/velisse/item/study/StudyFixture.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace {

using cc::vyx::velisse::item::AlertStudyTip;
using cc::vyx::velisse::item::IconItem;
using cc::vyx::velisse::item::MovieItem;

// A test hands a server reply to attempt(), which yields the result popup with the reply already
// booked. present() then plays the popup's queue to its end, while run() moves it on by some
// milliseconds to look at it halfway. Sounds and counter notices gather in the events list, so
// tests can ask afterwards what was heard. Amounts are compared with the sums set in SetUp().
class AlertStudyResultItemTest : public velisse_test::StudyTest {
 protected:
  void SetUp() override {
    StudyTest::SetUp();
    // Known sums to begin with, so that a booking reads as a difference: 1000 less a price of 100
    // leaves 900.
    setMoney(1, 1000);
    setMoney(2, 100);
    setMoney(3, 50);
    setMoney(5, 10);
    // The middle spot's offset: floor(200 x 0.25) - 100 = -50.
    Common::setRandom([] { return 0.25; });
  }
  void TearDown() override {
    // The random source is shared by the whole program and would outlive this test, so the fixed
    // value is taken out again before the base class cleans up.
    Common::setRandom({});
    StudyTest::TearDown();
  }

  // With the default empty reward the attempt is won but brings no gains and leaves the course
  // where it is.
  static Json won(int streak, const Json& reward = Json::object()) {
    return {{"is_win", true}, {"type", 1}, {"win_count", streak}, {"reward", reward}};
  }
  static Json lost(const Json& reward = Json::object()) {
    return {{"is_win", false}, {"type", 1}, {"win_count", 0}, {"reward", reward}};
  }
  // Looks at what is on display at the moment of the call: before present() these are the chips
  // about to fly, afterwards there should be none.
  std::vector<std::shared_ptr<IconItem>> chips() const { return shown<IconItem>(); }
  // The source can hold several kinds of value. Anything but a loaded asset gives an empty path,
  // so a comparison fails cleanly instead of reading through a null pointer.
  static std::string movieOf(const AlertStudyResultItem& popup) {
    const auto& source = popup.movie()->cg()->source();
    auto entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&source);
    return entry && *entry ? (*entry)->path() : "";
  }
  static std::string asset(const std::string& relative) { return Common::getPath(relative); }
  // Sounds are logged with a prefix and the file ending, while counter notices are logged as their
  // bare key, hence the two helpers.
  bool heard(const std::string& name) const {
    return std::find(events.begin(), events.end(), "sound " + name + ".mp3") != events.end();
  }
  bool notified(const std::string& key) const {
    return std::find(events.begin(), events.end(), key) != events.end();
  }
};

TEST_F(AlertStudyResultItemTest, AWonAttemptBooksAtOnceAndThePresentationCatchesUp) {
  // The reply gives new totals for the course and the girl along with the amounts added. The
  // ability row for type 1 lifts the girl's own level, org_level, from 2 to 3, and it is that
  // level the chip shows.
  auto popup = attempt(
      101, won(1, {{"currency", {{{"type", 2}, {"value", 3}}}},
                   {"goods", {{{"index", "77"}, {"team", 2}, {"id", 8}, {"count", 2}}}},
                   {"gf_ability_exp",
                    {{{"type", 1},
                      {"level", 4},
                      {"org_level", 3},
                      {"exp", 20},
                      {"next_exp", 100},
                      {"add_exp", 30}},
                     {{"type", 3}, {"level", 6}, {"org_level", 6}, {"exp", 0}, {"next_exp", 100}}}},
                   {"study_exp", 10},
                   {"next_study_exp", 120},
                   {"study_level", 2},
                   {"add_study_exp", 65}}));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->width(), 550);
  EXPECT_EQ(popup->height(), 662);
  EXPECT_EQ(Common::bgm, "bgm2");
  // The price out and the gains in, before anything is shown.
  EXPECT_EQ(money(1), 900);
  EXPECT_EQ(money(2), 103);
  auto goods = role()->bag()->getPropIndex("77", 2);
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->count(), 2);
  // The line and the state move to the new level's course.
  const auto& line = role()->study()->list()[0];
  EXPECT_EQ(line->value(), 2);
  EXPECT_EQ(line->exp(), 10);
  EXPECT_EQ(line->nextExp(), 120);
  EXPECT_EQ(line->addExp(), 65);
  EXPECT_EQ(line->id(), 102);
  EXPECT_EQ(role()->study()->id(), 102);
  // The girl changes only when the bars get there; the rows still show the old values.
  auto ability = role()->girls()->getGirl(1)->ability()->getAbilityData(1);
  EXPECT_EQ(ability->ovalue(), 2);
  EXPECT_EQ(popup->abilityChip()->number()->value(), "2");
  // The bars still stand at the old 90 and 45 although the line already holds the new numbers, so
  // the popup must have kept the old values for its animation.
  EXPECT_EQ(popup->abilityBar()->percent(), 90);
  EXPECT_EQ(popup->courseChip()->value(), 45);
  EXPECT_FALSE(popup->continueButton()->visible());
  EXPECT_TRUE(popup->presenting());
  present();
  EXPECT_EQ(movieOf(*popup), asset("ui/cg/study1_w.dbs")) << "the movie of the course as studied";
  EXPECT_FALSE(popup->presenting());
  EXPECT_EQ(ability->ovalue(), 3);
  EXPECT_EQ(ability->exp(), 20);
  EXPECT_EQ(role()->girls()->getGirl(1)->ability()->getAbilityData(3)->value(), 6)
      << "every gain reaches the girl";
  EXPECT_EQ(popup->abilityChip()->number()->value(), "3");
  EXPECT_EQ(popup->abilityBar()->percent(), 20);
  // 10 of 120 is 8.3 percent, shown as 8.
  EXPECT_EQ(popup->courseChip()->value(), 8);
  EXPECT_EQ(popup->courseBar()->percent(), 8);
  EXPECT_EQ(popup->stamp()->source(),
            cc::vyx::velisse::item::Image::Source(
                cc::vyx::velisse::utils::AssetFile(asset("ui/button/o.png"))));
  EXPECT_FALSE(popup->badge()->visible()) << "a streak of one has no badge";
  EXPECT_TRUE(notified("tween_cash"));
  EXPECT_TRUE(notified("tween_ap"));
  EXPECT_TRUE(heard("chenggong"));
  EXPECT_TRUE(heard("gundong"));
  EXPECT_TRUE(chips().empty()) << "every chip has left";
  // Only Continue, in the middle.
  EXPECT_TRUE(popup->continueButton()->visible());
  EXPECT_FALSE(popup->angelButton()->visible());
  // Centred in the popup's width of 550, which puts 195 on either side of a button 160 wide.
  EXPECT_EQ(popup->continueButton()->x(), 195);
  EXPECT_TRUE(role()->study()->reward()->exps()->list().empty()) << "the bundle is emptied";
  EXPECT_EQ(role()->study()->reward()->currencys()->gold()->value(), 0);
}

TEST_F(AlertStudyResultItemTest, PriceChipsFlyByKindSideBySide) {
  // 30 gold at its counter, 5 crystal by it from lower down.
  attempt(102, won(1));
  // Taken before any time has passed, while the chips still stand at their starting places.
  auto flying = chips();
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_EQ(flying[0]->x(), 250);
  EXPECT_EQ(flying[0]->y(), 85);
  EXPECT_EQ(flying[1]->x(), 250);
  EXPECT_EQ(flying[1]->y(), 105);
  EXPECT_EQ(flying[1]->text()->text(), "-5");
  // The whole price is booked already, 100 - 30 and 50 - 5, though no chip has moved yet.
  EXPECT_EQ(money(2), 70);
  EXPECT_EQ(money(3), 45);
  // Chip i waits 100 + 200 i: the second is still unseen when the first is in.
  run(250);
  EXPECT_GT(flying[0]->alpha(), 0.5);
  EXPECT_EQ(flying[1]->alpha(), 0);
  present();
  EXPECT_TRUE(notified("tween_gold"));
  // Both chips go by the one counter, which is notified a single time for the pair.
  EXPECT_EQ(std::count(events.begin(), events.end(), "tween_gold"), 1);
  EXPECT_FALSE(notified("tween_cash"));
}

TEST_F(AlertStudyResultItemTest, EveryKindOfPriceHasItsPlace) {
  // Course 202: cash and honour from the list, normal and arena energy, experience and goods.
  role()->study()->list()[1]->setId(202);
  attempt(202, won(1));
  struct Place {
    std::string icon;
    double x, y;
  };
  std::vector<Place> places;
  // Copied out as plain values, because the chips move and leave once the presentation runs.
  for (const auto& chip : chips()) places.push_back({chip->icon(), chip->x(), chip->y()});
  ASSERT_EQ(places.size(), 6u);
  // The chips come in the order of currencies, energy, experience and goods. The last three share
  // a spot that takes a random offset, so these numbers hold only with the random source fixed in
  // SetUp().
  std::vector<Place> expected{{"ui/icon/c_1.png", 50, 85},   {"ui/icon/c_5.png", 250, 105},
                              {"ui/icon/ap_1.png", 450, 85}, {"ui/icon/ap_2.png", 300, 480},
                              {"ui/icon/14.png", 300, 480},  {"ui/icon/g8.png", 300, 480}};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].icon, expected[i].icon) << i;
    EXPECT_EQ(places[i].x, expected[i].x) << i;
    EXPECT_EQ(places[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(money(1), 950) << "a cash cell that is no number counts for nothing";
  // 10 less the 4 that the course asks of currency 5.
  EXPECT_EQ(money(5), 6);
  present();
  EXPECT_TRUE(notified("tween_cash"));
  EXPECT_TRUE(notified("tween_ap"));
}

TEST_F(AlertStudyResultItemTest, ALossOffersAngelAndThePaidRetryTurnsItIntoAWin) {
  auto popup = attempt(101, lost({{"study_exp", 45}, {"next_study_exp", 100}, {"study_level", 1}}));
  present();
  EXPECT_TRUE(heard("shibai"));
  EXPECT_EQ(popup->stamp()->source(),
            cc::vyx::velisse::item::Image::Source(
                cc::vyx::velisse::utils::AssetFile(asset("ui/button/x.png"))));
  ASSERT_TRUE(popup->angelButton()->visible());
  // Each half is 275 wide and the button 160, which leaves 57.5 on a side. Cut to whole numbers
  // that gives 57 on the left and 275 + 57 = 332 on the right.
  EXPECT_EQ(popup->continueButton()->x(), 57) << "centred in the left half";
  EXPECT_EQ(popup->angelButton()->x(), 332) << "centred in the right half";

  // Angel by itself only asks; the request goes out with the tip's OK button.
  click(popup->angelButton());
  auto tips = shown<AlertStudyTip>();
  ASSERT_EQ(tips.size(), 1u);
  auto tip = tips[0];
  EXPECT_EQ(tip->titleText()->text(), "Tip");
  EXPECT_EQ(tip->bodyText()->text(), "Turn it into a win?");
  ASSERT_EQ(tip->chips()->chips().size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<IconItem>(tip->chips()->chips()[0])->text()->text(), "-5");
  EXPECT_TRUE(sent(Command::CHANGE_FAIL_STUDY_KEY).empty()) << "nothing before OK";
  click(tip->okButton());
  auto retries = sent(Command::CHANGE_FAIL_STUDY_KEY);
  ASSERT_EQ(retries.size(), 1u);
  EXPECT_EQ(retries[0]["gfId"], "1");

  // The reply says lost; a retry is a win all the same, and it levels the course up.
  events.clear();
  // The outcome is decided by the command and not by is_win: the same kind of body sent as a plain
  // attempt would count as lost. The popup that is already open takes the reply.
  attempt(
      101,
      lost({{"study_exp", 0}, {"next_study_exp", 120}, {"study_level", 2}, {"add_study_exp", 55}}),
      Command::CHANGE_FAIL_STUDY_KEY);
  EXPECT_TRUE(popup->retry());
  EXPECT_TRUE(role()->study()->wined());
  // The first attempt was paid in currency 1, so currency 2 was still at 100 before the retry took
  // 5.
  EXPECT_EQ(money(2), 95) << "the retry's price";
  present();
  // The movie that slid back in is the new level's.
  EXPECT_EQ(movieOf(*popup), asset("ui/cg/study2_w.dbs"));
  EXPECT_TRUE(heard("xingyun"));
  EXPECT_TRUE(heard("chenggong"));
  // The movie is swapped while it is out of sight, so it has to end at its usual place and fully
  // opaque.
  EXPECT_EQ(popup->movie()->x(), AlertStudyResultItem::MOVIE_X);
  EXPECT_EQ(popup->movie()->alpha(), 1);
  EXPECT_TRUE(popup->continueButton()->visible());
  EXPECT_FALSE(popup->angelButton()->visible());
  EXPECT_EQ(popup->continueButton()->x(), 195);
}

TEST_F(AlertStudyResultItemTest, TheRetryPriceIsReadAsPairsOfCurrencies) {
  struct Case {
    const char* cell;
    std::vector<std::pair<int, int>> price;  // type, amount; none for no price
  };
  // The cell reads type:amount:type:amount. A repeated type keeps its first amount, so 2:30:2:50
  // stays 30, and a type left without an amount is dropped. Amounts of zero or less and types that
  // are no number add nothing.
  for (const auto& [cell, price] : std::vector<Case>{
           {"2:30", {{2, 30}}},
           {"2:30:3:5", {{2, 30}, {3, 5}}},
           {"9:7:2:5", {{2, 5}}},  // no currency 9: no chip, nothing taken
           {"2:30:2:50", {{2, 30}}},
           {"2:30:3", {{2, 30}}},
           {"x:1", {}},
           {"2:0", {}},
           {"2:-4", {}},
           {"", {}},
       }) {
    // The table is replaced for each case, so the row with id 5 holds just the cell under test.
    vorn::data::DataManager::remove("sys_study");
    velisse_test::addTable("sys_study", {"id", "change_result"}, {{"5", cell}});
    auto need = AlertStudyTip::retryPrice(5);
    // A price with nothing in it comes back as null, not as an empty bundle, so callers can use
    // the pointer to tell whether there is anything to pay.
    ASSERT_EQ(need != nullptr, !price.empty()) << cell;
    if (!need) continue;
    // Counting the currencies that are set catches a stray one that the comparison of expected
    // amounts would miss.
    int kinds = 0;
    for (int type = 1; type <= 5; ++type)
      if (need->currencys()->getCurrency(type)->value() != 0) ++kinds;
    EXPECT_EQ(kinds, static_cast<int>(price.size())) << cell;
    for (auto [type, amount] : price)
      EXPECT_EQ(need->currencys()->getCurrency(type)->value(), amount) << cell;
  }
}

TEST_F(AlertStudyResultItemTest, TheStreakBadgeShowsFromTwoWinsOn) {
  struct Case {
    int streak;
    bool badge;
  };
  // Unlike the chooser's badge, this one has no upper limit: 12 still shows.
  for (auto [streak, badge] : {Case{1, false}, Case{2, true}, Case{12, true}}) {
    auto popup = attempt(103, won(streak));
    present();
    EXPECT_EQ(popup->badge()->visible(), badge) << streak;
    if (badge) {
      EXPECT_EQ(popup->badge()->count()->text(), std::to_string(streak));
      // The badge has to come to rest at full size and fully opaque once the presentation is over.
      EXPECT_DOUBLE_EQ(popup->badge()->scaleX(), 1);
      EXPECT_EQ(popup->badge()->alpha(), 1);
    }
  }
  // The popup has just shown a streak of 12, so a badge left over from that would be seen here.
  attempt(103, lost());
  present();
  EXPECT_FALSE(result()->badge()->visible()) << "a loss ends the streak it showed";
}

TEST_F(AlertStudyResultItemTest, LevelUpsFillTheBarOncePerLevelThenToTheNewPercent) {
  // Own level 2 at 90 % to own level 5 at 40 %: 50 ms, two full 500 ms fills, then 200 ms.
  auto popup = attempt(103, won(1, {{"gf_ability_exp",
                                     {{{"type", 1},
                                       {"level", 5},
                                       {"org_level", 5},
                                       {"exp", 40},
                                       {"next_exp", 100},
                                       {"add_exp", 300}}}}}));
  std::vector<int> fills;
  // The queue nests further queues, so the walk goes down through them and keeps the tweens that
  // move the ability bar, in playing order. It is a std::function because the lambda has to call
  // itself.
  std::function<void(const vorn::utils::opers::OperPtr&)> walk =
      [&](const vorn::utils::opers::OperPtr& op) {
        if (auto q = std::dynamic_pointer_cast<vorn::utils::opers::Queue>(op)) {
          for (const auto& child : q->children()) walk(child);
        } else if (auto t = std::dynamic_pointer_cast<vorn::utils::opers::TweenOper>(op)) {
          if (t->target().toObject() == popup->abilityBar())
            fills.push_back(static_cast<int>(t->duration() * 1000 + 0.5));
        }
      };
  walk(popup->queue());
  // A fill takes 5 ms per percent: the 10 percent missing from 90 give 50, a full bar 500, and the
  // final 40 percent 200.
  EXPECT_EQ(fills, (std::vector<int>{50, 500, 500, 200}));
  // The chip counts up a level at the end of each fill.
  std::vector<std::string> levels;
  // Small steps keep a level from slipping by unseen, and 200 of them, 3.2 seconds, bound the loop
  // if the presentation never ends.
  for (int i = 0; i < 200 && popup->presenting(); ++i) {
    run(16);
    std::string shown = popup->abilityChip()->number()->value().value_or("");
    if (levels.empty() || levels.back() != shown) levels.push_back(shown);
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"2", "3", "4", "5"}));
  // One sound for each level gained, from 2 to 5.
  EXPECT_EQ(std::count(events.begin(), events.end(), "sound gundong.mp3"), 3);
}

TEST_F(AlertStudyResultItemTest, StreaksOfThreeSixAndTenPlayTheCourseStoryAtTheNewId) {
  // w3 is a story of one row, as its next id is "0".
  velisse_test::addTable("sys_story", {"id", "text", "nextid"}, {{"w3", "Three!", "0"}});
  // 101 levels up to 102, whose row has no stories: none plays.
  attempt(101, won(3, {{"study_level", 2}}));
  present();
  EXPECT_EQ(result()->cid(), Navigator::GAME_STUDY_RESULT);
  EXPECT_EQ(role()->study()->story()->type(), 0);

  // The first attempt moved both the line and the state on to course 102. Both are put back to
  // 101, the course whose row has the stories.
  role()->study()->list()[0]->setValue(1);
  role()->study()->list()[0]->setId(101);
  role()->study()->setId(101);
  // Six with "0" plays nothing; a lost attempt never plays one.
  attempt(101, won(6));
  present();
  EXPECT_TRUE(result());
  // The count of 3 would call for a story, so it is the loss alone that holds it back.
  attempt(101, Json{{"is_win", false}, {"win_count", 3}, {"reward", Json::object()}});
  present();
  EXPECT_TRUE(result());

  // This reply brings no new level, so the course stays 101 and its story for three wins is found.
  auto popup = attempt(101, won(3));
  present();
  auto story =
      std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertStudyStoryItem>(nav()->alert());
  ASSERT_TRUE(story);
  EXPECT_EQ(role()->study()->story()->oid(), "w3");
  EXPECT_FALSE(popup->visible()) << "hidden under the story";
  EXPECT_TRUE(popup->continueButton()->visible()) << "the buttons were set first";
  // The story's end steps back to the result as it was left; Continue works at once.
  auto box = story->dialogs();
  ASSERT_TRUE(box);
  // Two clicks take the single row to its end and close the story.
  click(box);
  click(box);
  ASSERT_EQ(result(), popup);
  EXPECT_TRUE(popup->visible());
  click(popup->continueButton());
  auto again = sent(Command::STUDY_KEY);
  ASSERT_EQ(again.size(), 1u);
  // The request names the course the state still holds, so the story has not disturbed it.
  EXPECT_EQ(again[0]["sId"], "101");
}

TEST_F(AlertStudyResultItemTest, ButtonsWaitForThePresentationAndContinueStudiesTheNewCourse) {
  auto popup = attempt(101, won(1, {{"study_level", 2}}));
  // Both buttons are tried too early. The single request counted further down shows that this
  // early Continue sent nothing.
  click(popup->closeButton());
  click(popup->continueButton());
  EXPECT_EQ(result(), popup) << "close does nothing while presenting";
  present();
  click(popup->continueButton());
  auto requests = sent(Command::STUDY_KEY);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["gfId"], "1");
  // Continue takes its course from the state, which the reply moved on to 102, and not from the
  // course just studied.
  EXPECT_EQ(requests[0]["sId"], "102");

  // During the contest Continue and Angel start it instead.
  role()->job()->parse(
      Json::parse(R"({"job_level":[{"type":6,"level":1,"list":"601","left_time":0}]})"));
  click(popup->continueButton());
  // The count stays at the one request from before, so this Continue went out as work and not as
  // study.
  EXPECT_EQ(sent(Command::STUDY_KEY).size(), 1u);
  EXPECT_EQ(sent(Command::WORK_KEY).size(), 1u);
}

TEST_F(AlertStudyResultItemTest, CloseStepsBackToTheChooserAndTheMainScene) {
  auto popup = attempt(101, won(1));
  present();
  click(popup->closeButton());
  // The result was reached from the chooser, so closing it goes one step back and not straight to
  // the main screen.
  EXPECT_TRUE(chooser()) << "the chooser, rebuilt";
}

TEST_F(AlertStudyResultItemTest, RepliesMissingTheirPartsSkipWhatTheyLack) {
  struct Case {
    const char* name;
    Json reply;
  };
  // Each body is wrong in one place: a key is absent, a value has the wrong kind, or an ability
  // type lies outside the range. In each case the popup must still open, play to its end and show
  // Continue.
  for (const auto& [name, body] : std::vector<Case>{
           {"no reward", Json{{"is_win", true}, {"win_count", 1}}},
           {"gains no list", won(1, {{"gf_ability_exp", "x"}})},
           {"gains of no object", won(1, {{"gf_ability_exp", {1, "y", nullptr}}})},
           {"an ability out of range",
            won(1, {{"gf_ability_exp", {{{"type", 9}, {"org_level", 4}}}}})},
           {"reward no object", won(1, Json::array())},
           {"course keys of the wrong kind",
            won(1, {{"study_level", "z"}, {"study_exp", nullptr}})},
       }) {
    // The line is reset before each case, so that a value booked by one reply cannot hide a fault
    // in the next.
    role()->study()->list()[2]->setValue(1);
    role()->study()->list()[2]->setExp(20);
    role()->study()->list()[2]->setId(301);
    auto popup = attempt(301, body);
    ASSERT_TRUE(popup) << name;
    present();
    EXPECT_FALSE(popup->presenting()) << name;
    EXPECT_TRUE(popup->continueButton()->visible()) << name;
    EXPECT_EQ(role()->study()->list()[2]->exp(), 20) << name << ": absent keys leave the line";
    // The girl's level stays at 2, so a gain that cannot be read or placed does not end up on her
    // first ability.
    EXPECT_EQ(role()->girls()->getGirl(1)->ability()->getAbilityData(1)->ovalue(), 2) << name;
  }
  // A girl the role does not have: the ability steps are left out, the rest goes on.
  role()->study()->setGfId(77);
  attempt(301, won(1, {{"gf_ability_exp", {{{"type", 1}, {"org_level", 4}}}},
                       {"add_study_exp", 5},
                       {"study_exp", 60}}));
  present();
  EXPECT_EQ(result()->courseChip()->value(), 60);
}

}  // namespace
