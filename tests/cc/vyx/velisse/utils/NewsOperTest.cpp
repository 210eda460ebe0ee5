/*
 * Drives news popups frame by frame on a test clock, from a JSON entry to the tap that closes the
 * popup. An entry's id picks a row of sys_event, its news_id a row of sys_news, and that row's
 * type the popup class. NewsOper then places the popup, spins it in, holds it and ends, and with
 * its end the popup is armed so that the next click closes it. Most cases put opers in a Queue on
 * the frame pump; others step one oper by hand or build the popup alone. The remaining cases check
 * headlines, portraits, podium order and the picture's cut and glow.
 */
#include "cc/vyx/velisse/utils/NewsOper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/data/ContestData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/item/news/AlertNews1Item.h"
#include "cc/vyx/velisse/item/news/AlertNews2Item.h"
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "cc/vyx/velisse/item/news/NewsItem1.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "platform/core/JsonObject.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/text/FontLibrary.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::action::Action;
using cc::vyx::velisse::item::AlertNews1Item;
using cc::vyx::velisse::item::AlertNews2Item;
using cc::vyx::velisse::item::AlertNews3Item;
using cc::vyx::velisse::item::AlertNewsItem;
using cc::vyx::velisse::item::AlertNewsItemPtr;
using cc::vyx::velisse::item::NewsItem;
using cc::vyx::velisse::item::NewsItem1;
using cc::vyx::velisse::utils::NewsOper;
using json = nlohmann::json;
using vorn::utils::opers::Oper;
using vorn::utils::opers::Queue;

// The image source is a variant: another alternative, or a null asset, yields an empty string, so
// a path expectation fails instead of the test crashing.
std::string pathOf(const cc::vyx::velisse::item::Image& image) {
  const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&image.source());
  return entry && *entry ? (*entry)->path() : std::string();
}

platform::Value value(json j) {
  return platform::Value(std::make_shared<platform::JsonObject>(std::move(j)));
}

// Events 1 to 3 reach news of each kind; 4 names no news row, 5 a news row of no known kind.
class NewsOperTest : public velisse_test::ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // Event 1 leads to news 10 of type 1 and an AlertNews2Item, event 2 to type 2 and an
    // AlertNews1Item, event 3 to type 3 and an AlertNews3Item. The type and the number in the
    // class name differ for the first two.
    velisse_test::addTable("sys_event", {"id", "news_id"},
                           {{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "99"}, {"5", "40"}});
    // A title cell holds the text and, after an underscore, a colour index: "第二行_2" shows as "第二行"
    // in font colour 2.
    velisse_test::addTable("sys_news", {"id", "type", "pic1", "title1", "title2"},
                           {{"10", "1", "n1", "{name}上头条_3", "第二行_2"},
                            {"20", "2", "", "{name}大赛_1", "不显示_2"},
                            {"30", "3", "n3", "", ""},
                            {"40", "7", "n4", "x_1", ""}});
    // The icon is the portrait's file name, so person 1002 with "g2" is expected under
    // ui/npc/g2.png.
    velisse_test::addTable(
        "sys_npc", {"id", "name", "icon"},
        {{"1001", "A", "g1"}, {"1002", "B", "g2"}, {"1003", "C", "g3"}, {"1004", "P", "me"}});
    // Six characters on purpose: headlines show the first four, which the headline test relies on.
    role()->setName("星光灿烂的人");
  }

  // NewsOpers one after another in a sequence on the frame pump, as the screens hold them.
  std::vector<std::shared_ptr<NewsOper>> sequence(const std::vector<json>& entries) {
    // The queue needs a list of base pointers that it can take over; the typed list goes back to
    // the test, which asks each oper for its popup.
    std::vector<vorn::utils::opers::OperPtr> opers;
    std::vector<std::shared_ptr<NewsOper>> out;
    for (const auto& e : entries) {
      auto oper = std::make_shared<NewsOper>(value(e));
      opers.push_back(oper);
      out.push_back(oper);
    }
    auto queue = std::make_shared<Queue>(std::move(opers));
    queue->execute();
    // The pump holds its entries weakly: the test keeps them.
    vorn::utils::ThreadManager::add(queue);
    queues.push_back(queue);
    return out;
  }
  // Runs frames until the oper has ended; fails after `limit` ms.
  void runUntilEnded(const std::shared_ptr<NewsOper>& oper, double limit = 4000) {
    double start = elapsed;
    while (oper->step() != Oper::END && elapsed - start < limit) run(16);
    ASSERT_EQ(oper->step(), Oper::END);
  }
  // Down and up at the same point make one click. The default point lies outside a popup at rest,
  // whose left edge is at 25, so closing does not depend on hitting it.
  void tap(double x = 5, double y = 5) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }
  // A popup that was never made counts as not shown, so tests can pass a null pointer.
  bool shown(const AlertNewsItemPtr& popup) const {
    return popup && popup->stage() && !popup->disposeed();
  }

  // The strong references that keep the pumped sequences alive until the fixture goes.
  std::vector<std::shared_ptr<Queue>> queues;
};

TEST_F(NewsOperTest, SpinsInHoldsEndsThenTheNextTapCloses) {
  auto opers = sequence({{{"id", 3}}});
  run(48);
  auto popup = opers[0]->popup();
  ASSERT_TRUE(std::dynamic_pointer_cast<AlertNews3Item>(popup));
  EXPECT_TRUE(shown(popup));
  EXPECT_TRUE(popup->visible());
  // The popup is already on the stage but still at its starting size, a tenth.
  EXPECT_DOUBLE_EQ(popup->scaleX(), 0.1);
  // Long enough to finish the spin, yet still inside the hold, as the tap below shows.
  run(700);
  // At the target spot, full size, ten whole turns.
  EXPECT_DOUBLE_EQ(popup->x(), 25);
  EXPECT_DOUBLE_EQ(popup->y(), 247);
  EXPECT_DOUBLE_EQ(popup->scaleX(), 1);
  EXPECT_DOUBLE_EQ(popup->scaleY(), 1);
  // Ten turns are 3600 degrees, which read as 0 again; the tolerance takes up rounding from the
  // tween.
  EXPECT_NEAR(popup->rotation(), 0, 1e-6);
  tap();
  EXPECT_TRUE(shown(popup)) << "taps during the entrance do nothing";
  EXPECT_FALSE(popup->clickArmed());
  // The sequence was queued before the first frame, so the whole time on the test clock is spin
  // plus hold, give or take frames.
  double begun = 0;
  runUntilEnded(opers[0]);
  expectAround(elapsed - begun, NewsOper::SPIN_MS + NewsOper::HOLD_MS);
  EXPECT_TRUE(popup->clickArmed());
  EXPECT_TRUE(shown(popup)) << "it stays until the player taps";
  tap();
  EXPECT_FALSE(shown(popup));
  EXPECT_TRUE(popup->disposeed());
}

TEST_F(NewsOperTest, EndsOnTheFrameAfterItsInnerSequence) {
  // A screen covering the stage, as the game's root screens do.
  auto screen = std::make_shared<platform::Sprite>();
  screen->graphics().beginFill(0);
  screen->graphics().drawRect(0, 0, 600, 960);
  screen->graphics().endFill();
  root->application()->addChild(screen);
  // No queue and no pump here: the test calls run itself, which makes the single frame between the
  // inner end and the outer end visible.
  auto oper = std::make_shared<NewsOper>(value({{"id", 1}}));
  oper->execute();
  ASSERT_EQ(oper->step(), Oper::RUN);
  // Placed at a tenth of its size, centred on the stage.
  ASSERT_TRUE(oper->popup());
  // The numbers follow from a popup of 550 by 465 at scale 0.1, so 55 by 46.5: x is 272.5 and y is
  // 456.75.
  EXPECT_DOUBLE_EQ(oper->popup()->x(), (600 - 55) / 2.0);
  EXPECT_DOUBLE_EQ(oper->popup()->y(), (960 - 46.5) / 2.0);
  // Kept in a local pointer because the oper lets go of its sequence when it ends, and the loop
  // below still reads its step.
  auto inner = oper->queue();
  ASSERT_TRUE(inner);
  // Stops on the pass in which the inner sequence reaches END. At that moment the oper has not
  // acted on it yet: it is still in RUN and its popup unarmed, and it takes one more pass to end
  // and arm. The count of 1000 passes bounds the loop if the sequence never ends.
  for (int i = 0; i < 1000 && inner->step() != Oper::END; ++i) {
    frame(16);
    oper->run(16);
  }
  ASSERT_EQ(inner->step(), Oper::END);
  EXPECT_EQ(oper->step(), Oper::RUN);
  EXPECT_FALSE(oper->popup()->clickArmed());
  frame(16);
  oper->run(16);
  EXPECT_EQ(oper->step(), Oper::END);
  EXPECT_TRUE(oper->popup()->clickArmed());
  EXPECT_FALSE(oper->queue()) << "the inner sequence went with the oper";
}

TEST_F(NewsOperTest, TwoNewsInTurnAndOneTapClosesEveryArmedOne) {
  auto opers = sequence({{{"id", 1}}, {{"id", 3}}});
  run(48);
  auto first = opers[0]->popup();
  ASSERT_TRUE(first);
  EXPECT_FALSE(opers[1]->popup()) << "the second waits for the first";
  tap();
  EXPECT_TRUE(shown(first)) << "before the first has ended nothing closes";
  runUntilEnded(opers[0]);
  run(48);
  auto second = opers[1]->popup();
  ASSERT_TRUE(shown(second));
  // The higher child index is drawn on top, so the later news covers the earlier one, which is
  // still waiting for its tap.
  EXPECT_GT(root->popupLayer()->getChildIndex(second), root->popupLayer()->getChildIndex(first));
  tap();
  EXPECT_FALSE(shown(first)) << "the ended one closes";
  EXPECT_TRUE(shown(second)) << "the one spinning in does not";

  // Both armed: one tap closes both.
  auto more = sequence({{{"id", 1}}, {{"id", 2}}});
  // The order of these calls is free: for an oper that has already ended the helper returns
  // without running a frame.
  runUntilEnded(more[0]);
  runUntilEnded(more[1]);
  runUntilEnded(opers[1]);
  ASSERT_TRUE(shown(second) && shown(more[0]->popup()) && shown(more[1]->popup()));
  tap();
  EXPECT_FALSE(shown(second));
  EXPECT_FALSE(shown(more[0]->popup()));
  EXPECT_FALSE(shown(more[1]->popup()));
  EXPECT_EQ(popups(), 0u);
}

TEST_F(NewsOperTest, NothingToShowEndsAtOnceAndTheSequenceGoesOn) {
  // In order: a news id without a row, a news row of unknown type, an event id without a row, no
  // id, an id that is an array, a null id, and two values that are no objects. Each must reach END
  // inside execute, with no frame run, and leave no popup.
  for (const json& entry :
       {json{{"id", 4}}, json{{"id", 5}}, json{{"id", 77}}, json::object(),
        json{{"id", json::array({1})}}, json{{"id", nullptr}}, json("1"), json(3)}) {
    auto oper = std::make_shared<NewsOper>(value(entry));
    oper->execute();
    EXPECT_EQ(oper->step(), Oper::END) << entry.dump();
    EXPECT_FALSE(oper->popup()) << entry.dump();
  }
  EXPECT_EQ(popups(), 0u);
  // The first entry shows nothing, so the second must already be up after a few frames, without
  // waiting out a spin or a hold.
  auto opers = sequence({{{"id", 4}}, {{"id", "1"}}});
  run(64);
  EXPECT_TRUE(std::dynamic_pointer_cast<AlertNews2Item>(opers[1]->popup()))
      << "an id given as text finds its row as well";
}

TEST_F(NewsOperTest, RewardGoesToThePresentationWithoutBeingWaitedFor) {
  json reward = {{"currency", {{{"type", 1}, {"value", 100}}}}};
  auto opers = sequence({{{"id", 3}, {"reward", reward}}, {{"id", 1}}});
  runUntilEnded(opers[0]);
  // The money is booked by the time the news ends, while the action that shows it is still
  // running. The oper therefore must not wait for that action, or the count on the next line would
  // be 0.
  EXPECT_EQ(money(1), 100);
  EXPECT_EQ(Action::runningCount(), 1u);
  run(64);
  EXPECT_TRUE(opers[1]->popup()) << "the next news spins in while the chips fly";
  EXPECT_EQ(Action::runningCount(), 1u);
  // Time enough for the reward's animation to play out; the name it leaves proves that it really
  // ran.
  run(2000);
  EXPECT_EQ(keyNames(), std::vector<std::string>{"tween_cash"});
  // No reward: nothing follows.
  runUntilEnded(opers[1]);
  // The second entry carries no reward, so its end starts no action and the sum stays at 100.
  EXPECT_EQ(Action::runningCount(), 0u);
  EXPECT_EQ(money(1), 100);
}

TEST_F(NewsOperTest, DisposedEarlyArmsItsPopup) {
  auto oper = std::make_shared<NewsOper>(value({{"id", 1}}));
  oper->execute();
  frame(16);
  oper->run(16);
  // Taken before dispose, as the test goes on using the popup after the oper has let go of its
  // parts.
  auto popup = oper->popup();
  // Ending early must not strand the popup: it stays on the stage, and without being armed here no
  // tap could ever close it.
  oper->dispose();
  EXPECT_TRUE(popup->clickArmed());
  EXPECT_FALSE(oper->queue());
  tap();
  EXPECT_FALSE(shown(popup));
}

// A screen placing a news popup from inside a click handler and arming it at once: the tap that
// opened it does not close it, the next one does. The handler sits on a widget below the stage,
// or on the stage itself (a tap on the bare stage).
TEST_F(NewsOperTest, ArmedInsideAClickHandlerSurvivesThatClick) {
  for (bool onStage : {false, true}) {
    auto button = std::make_shared<platform::Sprite>();
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 100, 100);
    button->graphics().endFill();
    root->application()->addChild(button);
    // The listener captures this variable by reference, so it has to be removed before the loop
    // body ends.
    AlertNewsItemPtr opened;
    auto open = platform::makeListener([&](platform::Event&) {
      // The handler opens one popup at most, however many clicks reach it.
      if (opened) return;
      opened = NewsOper::popupFor(value({{"id", 3}}));
      cc::vyx::velisse::Navigator::pop(opened, true, "center");
      opened->setClick();
    });
    // The cast gives both branches the same base type, so one reference can name either the stage
    // or the button.
    platform::EventDispatcher& on =
        onStage ? static_cast<platform::EventDispatcher&>(*stage) : *button;
    on.addEventListener(platform::MouseEvent::CLICK, open);
    // The button covers 0 to 100 both ways, so (50, 50) hits it. The point (300, 900) lies below
    // both button and popup and reaches the bare stage.
    tap(onStage ? 300 : 50, onStage ? 900 : 50);
    ASSERT_TRUE(opened) << onStage;
    EXPECT_TRUE(shown(opened)) << onStage;
    EXPECT_TRUE(opened->listening()) << onStage;
    // Removed before the second tap, so that this tap meets just the popup's own listener.
    on.removeEventListener(platform::MouseEvent::CLICK, open);
    tap(300, 900);
    EXPECT_FALSE(shown(opened)) << onStage;
    button->parent()->removeChild(button);
  }
}

TEST_F(NewsOperTest, ArmedOffTheStageListensOnceItArrives) {
  auto popup = NewsOper::popupFor(value({{"id", 3}}));
  popup->setVisible(false);
  // Arming off the stage cannot listen yet, as the clicks are heard on the stage. The popup has to
  // remember it and start listening, and become visible, when it is added.
  popup->setClick();
  EXPECT_FALSE(popup->listening());
  cc::vyx::velisse::Navigator::pop(popup, true, "center");
  EXPECT_TRUE(popup->visible()) << "it shows itself on reaching the stage";
  EXPECT_TRUE(popup->listening());
  popup->dispose();
  EXPECT_FALSE(popup->listening());
  // Disposing must take the listener off the stage too; one left behind would keep reacting to
  // clicks for a popup that is gone.
  EXPECT_FALSE(stage->hasEventListener(platform::MouseEvent::CLICK));
}

TEST_F(NewsOperTest, HeadlinesFillNamesOnlyOnPictureNews) {
  auto opers = sequence({{{"id", 1}}, {{"id", 2}}});
  run(48);
  auto picture = std::dynamic_pointer_cast<AlertNews2Item>(opers[0]->popup());
  ASSERT_TRUE(picture);
  // The cell is "{name}上头条_3": the name is cut to its first four characters, 星光灿烂, and the suffix
  // gives colour 3. The sizes checked below do not come from the cell.
  EXPECT_EQ(picture->title()->text(), "星光灿烂上头条");
  EXPECT_EQ(picture->title()->format().color, Common::fontColor(3));
  EXPECT_EQ(picture->title()->format().size, Common::fontSize(5));
  EXPECT_TRUE(picture->title()->format().bold.value_or(false));
  EXPECT_EQ(picture->title()->format().font, platform::FontLibrary::DEFAULT_FONT)
      << "the system font";
  EXPECT_EQ(picture->subtitle()->text(), "第二行");
  EXPECT_EQ(picture->subtitle()->format().color, Common::fontColor(2));
  EXPECT_EQ(picture->subtitle()->format().size, Common::fontSize(1));
  // An unset bold counts as not bold.
  EXPECT_FALSE(picture->subtitle()->format().bold.value_or(false));
  EXPECT_TRUE(pathOf(*picture->picture()).ends_with("ui/map/n1.jpg"));
  EXPECT_EQ(picture->picture()->x(), 233);
  EXPECT_EQ(picture->picture()->y(), 138);

  runUntilEnded(opers[0]);
  run(48);
  auto podium = std::dynamic_pointer_cast<AlertNews1Item>(opers[1]->popup());
  ASSERT_TRUE(podium);
  // This kind leaves the marker as it stands, and the second title of its row, "不显示_2", is not
  // shown at all; the child count below confirms it.
  EXPECT_EQ(podium->title()->text(), "{name}大赛");
  EXPECT_EQ(podium->title()->format().color, Common::fontColor(1));
  EXPECT_EQ(podium->numChildren(), 5) << "background, three places and one headline";
}

TEST(NewsHeadline, SplitsAtTheFirstUnderscore) {
  struct Case {
    const char* cell;
    const char* text;
    int index;
  };
  // For "a_2_5" the text ends at the first underscore and the rest, "2_5", is no whole number, so
  // the index falls back to 0. A missing underscore or an empty rest gives 0 as well, so 0 does
  // not tell these cases apart.
  for (const auto& c : std::vector<Case>{{"头条_3", "头条", 3},
                                         {"a_2_5", "a", 0},
                                         {"无色", "无色", 0},
                                         {"_4", "", 4},
                                         {"x_", "x", 0},
                                         {"", "", 0}}) {
    auto h = AlertNewsItem::headline(c.cell);
    EXPECT_EQ(h.text, c.text) << c.cell;
    EXPECT_EQ(h.index, c.index) << c.cell;
  }
}

TEST_F(NewsOperTest, PodiumShowsTheThreeHighestTheHighestInTheMiddle) {
  auto contest = role()->job()->contest();
  // The player scores 80, the rivals 50, 90, 80 and 20 in list order, and the loop below gives
  // them the persons 1001, 1002, 1003 and 1001.
  contest->parse({{"score", 80}, {"score_team", "50,90,80,20"}});
  // Indexed by the position in the rival list, so it needs at least as many ids as score_team has
  // numbers.
  const int ids[] = {1001, 1002, 1003, 1001};
  for (std::size_t i = 0; i < contest->list()->size(); ++i) (*contest->list())[i]->setId(ids[i]);
  contest->score()->setId(1004);
  auto opers = sequence({{{"id", 2}}});
  run(48);
  auto podium = std::dynamic_pointer_cast<AlertNews1Item>(opers[0]->popup());
  ASSERT_TRUE(podium);
  ASSERT_EQ(podium->places().size(), 3u);
  const auto& places = podium->places();
  // 90, then the rival's 80 before the player's equal 80.
  EXPECT_EQ(places[0]->person(), 1002);
  EXPECT_EQ(places[1]->person(), 1003);
  EXPECT_EQ(places[2]->person(), 1004);
  // The winner stands in the middle at 254, second and third 94 to the left and right of it, at
  // 160 and 348. The smaller y puts the winner higher up.
  EXPECT_EQ(places[0]->x(), 254);
  EXPECT_EQ(places[0]->y(), 120);
  EXPECT_EQ(places[1]->x(), 160);
  EXPECT_EQ(places[2]->x(), 348);
  EXPECT_EQ(places[2]->y(), 250);
  // First place has a background of its own; the other two share one.
  EXPECT_TRUE(pathOf(*places[0]->background()).ends_with("item/news2_item_1.png"));
  EXPECT_TRUE(pathOf(*places[1]->background()).ends_with("item/news2_item_2.png"));
  EXPECT_TRUE(pathOf(*places[2]->background()).ends_with("item/news2_item_2.png"));
  EXPECT_TRUE(pathOf(*places[0]->portrait()).ends_with("ui/npc/g2.png"));
  ASSERT_TRUE(places[0]->portrait());
  EXPECT_EQ(places[0]->portrait()->x(), 64);
  EXPECT_EQ(places[0]->portrait()->y(), 4);
}

TEST_F(NewsOperTest, PodiumPlacesWithoutAScoreShowTheDefaultPortrait) {
  auto contest = role()->job()->contest();
  // One rival and the player make two scores for three places: 30 goes first, 10 second, and the
  // third place has nobody to show.
  contest->parse({{"score", 10}, {"score_team", "30"}});
  contest->list()->front()->setId(1001);
  contest->score()->setId(1002);
  auto ranking = contest->ranking();
  ASSERT_EQ(ranking.size(), 2u);
  auto opers = sequence({{{"id", 2}}});
  run(48);
  auto podium = std::dynamic_pointer_cast<AlertNews1Item>(opers[0]->popup());
  ASSERT_TRUE(podium);
  EXPECT_EQ(podium->places()[0]->person(), 1001);
  EXPECT_EQ(podium->places()[1]->person(), 1002);
  EXPECT_EQ(podium->places()[2]->person(), NewsItem::DEFAULT_PERSON);
}

TEST_F(NewsOperTest, RankingPlacesPickTheirPortrait) {
  struct Case {
    json entry;
    int person;
  };
  // A player_id of 0, as number or text, makes the place show the person in gf_id. With player_id
  // 7 gf_id is ignored and the result is 1004, the same as for a missing entry or one that is no
  // object.
  for (const auto& c : std::vector<Case>{{{{"player_id", 0}, {"gf_id", 1002}}, 1002},
                                         {{{"player_id", "0"}, {"gf_id", "1003"}}, 1003},
                                         {{{"player_id", 7}, {"gf_id", 1002}}, 1004},
                                         {nullptr, 1004},
                                         {json("x"), 1004}}) {
    // A null entry is passed as an empty Value, not as a wrapped JSON null, so the constructor
    // also meets the case of no data.
    NewsItem1 place(1, c.entry.is_null() ? platform::Value() : value(c.entry));
    EXPECT_EQ(place.person(), c.person) << c.entry.dump();
  }
}

TEST_F(NewsOperTest, PictureOnlyNewsIsCutAndGlowsInside) {
  auto popup = std::dynamic_pointer_cast<AlertNews3Item>(NewsOper::popupFor(value({{"id", 3}})));
  ASSERT_TRUE(popup);
  cc::vyx::velisse::Navigator::pop(popup, true, "center");
  EXPECT_EQ(popup->width(), 550);
  EXPECT_EQ(popup->height(), 368);
  ASSERT_TRUE(popup->picture());
  // Compares the objects themselves: the picture has to be masked by the very shape the popup
  // exposes as its corners.
  EXPECT_EQ(popup->picture()->mask(), popup->corners());
  auto filters = popup->filters();
  // The glow sits on the popup, not on the picture, and runs inwards without knocking out what it
  // covers.
  ASSERT_EQ(filters.size(), 1u);
  auto glow = std::dynamic_pointer_cast<platform::GlowFilter>(filters[0]);
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->color(), 0xFFFFFFu);
  EXPECT_EQ(glow->blurX(), 24);
  EXPECT_EQ(glow->blurY(), 24);
  EXPECT_EQ(glow->strength(), 1);
  EXPECT_EQ(glow->quality(), 3);
  EXPECT_TRUE(glow->inner());
  EXPECT_FALSE(glow->knockout());
}

}  // namespace
