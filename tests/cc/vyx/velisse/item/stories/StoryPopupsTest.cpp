// The row rules as the story popups show them, and each popup's end rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/ActionItem.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/item/stories/AlertEventStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertInfoStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/stories/StoryFixture.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/utils/EventStoryOper.h"
#include "platform/core/JsonObject.h"
#include "platform/tween/Tweener.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::ActionItem;
using cc::vyx::velisse::item::AlertEventStoryItem;
using cc::vyx::velisse::item::AlertStoryItem;
using cc::vyx::velisse::item::AlertStudyResultItem;
using cc::vyx::velisse::item::MovieItem;
using cc::vyx::velisse::utils::EventStoryOper;
using nlohmann::json;
using Ids = std::vector<int>;

// Each test writes its story rows, builds the main screen with toGame, points a story record at a
// first row and then flows to a screen id. After that it advances the chain by tapping the popup's
// box, and the popup refills that same box and line record for the next row. Pictures and models
// arrive over later frames, so checks on them wait with until, while the line, its speaker and the
// model layer's children can be read at once.
class StoryPopupsTest : public velisse_test::StoryFixture {
 protected:
  // The study's story pointer set as the chooser sets it, then its screen id.
  void studyStory(int type, const std::string& oid, int id) {
    // Type and row id have to be in place before the flow, because the popup reads them as it
    // opens. An empty id already ends the story inside the flow call.
    role()->study()->story()->setType(type);
    role()->study()->story()->setOid(oid);
    Navigator::flow(id);
  }
  // Wraps a JSON body in the value form that Navigator::readDatas is given, so a test can play a
  // server's answer without a connection.
  static platform::Value reply(const json& body) {
    return platform::Value(std::make_shared<platform::JsonObject>(body));
  }
  // Looks at the layer's first child alone. The result is null for an empty layer and also for a
  // child that is not an ActionItem, so callers assert it before use.
  static std::shared_ptr<ActionItem> girlModel(const AlertStoryItem& popup) {
    auto layer = popup.modelLayer();
    return layer->numChildren() ? std::dynamic_pointer_cast<ActionItem>(layer->getChildAt(0))
                                : nullptr;
  }
};

TEST_F(StoryPopupsTest, FirstRowShowsSceneModelPicturesAndTheBoxAtTheBottom) {
  // The action cell reads gid:kind:label, so "1:1:c4" is girl 1, kind 1, motion c4, and its model
  // file is tex/1_0.dbs. Speaker 0 with obj 4001 takes the name from the player but the icon, 41,
  // from the sys_npc row.
  stories({{"r1", "a", "", "1:1:c4", "n", "g", "0", "4001", "{name}和{name}", "r2", "", ""},
           line("r2", "下一句")});
  role()->setName("阿明");
  toGame();
  // The name is set before this call because the first row's text and speaker are filled in while
  // the popup opens.
  studyStory(1, "r1", Navigator::GAME_STUDY_STORY);
  auto popup = story();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->width(), 640);
  EXPECT_EQ(popup->height(), 960);
  EXPECT_EQ(Common::bgm, "bgm2");

  // The box: not modal, centred across, its bottom 50 above the stage's.
  auto box = popup->dialogs();
  ASSERT_TRUE(box);
  EXPECT_TRUE(onPopupLayer(box));
  // An x of 20 leaves equal margins on the 640 stage for a box 600 wide. The y works out at 710.
  EXPECT_EQ(box->x(), 20);
  EXPECT_EQ(box->y(), 960 - 200 - 50);
  EXPECT_EQ(box->dialog(), popup->dialogData());
  EXPECT_EQ(popup->dialogData()->name(), "阿明") << "speaker 0 is the player";
  EXPECT_EQ(popup->dialogData()->text(), "阿明和{name}") << "only the first marker";
  EXPECT_EQ(popup->dialogData()->icon(), "41");
  EXPECT_EQ(popup->dialogData()->next(), "r2");

  // Each picture lays itself out as it arrives (read before the pulse's first step).
  struct Laid {
    // Alpha starts at -1 so that a listener that never ran cannot pass for a picture laid out at
    // alpha 0, which is the value expected of the npc below.
    double x = 0, y = 0, scale = 0, alpha = -1;
  };
  Laid npc, pulse;
  // The listener holds its image weakly, since the image holds the listener and a strong pointer
  // would keep both alive. The record is taken by reference, so it has to be declared outside the
  // lambda and outlive the event.
  auto record = [](const cc::vyx::velisse::item::ImagePtr& image, Laid& into) {
    std::weak_ptr<cc::vyx::velisse::item::Image> weak = image;
    image->addEventListener("complete", platform::makeListener([weak, &into](platform::Event&) {
                              if (auto shown = weak.lock())
                                into = {shown->x(), shown->y(), shown->scaleX(), shown->alpha()};
                            }));
  };
  // Both listeners go on before any frame is run, so the completion events raised during the wait
  // below are not missed.
  record(popup->npc(), npc);
  record(popup->pulse(), pulse);
  ASSERT_TRUE(until([&] {
    return loaded(popup->background()) && loaded(popup->npc()) && loaded(popup->pulse()) &&
           girlModel(*popup) && girlModel(*popup)->movie();
  }));
  // The 800 x 1000 scene is centred at its own size: (640 - 800) / 2 = -80 across and (960 - 1000)
  // / 2 = -20 down.
  EXPECT_EQ(popup->background()->x(), -80);
  EXPECT_EQ(popup->background()->y(), -20);
  EXPECT_TRUE(popup->npc()->visible());
  // At 0.85 the 300 x 500 picture measures 255 x 425. Centred across, that gives (640 - 255) / 2 =
  // 192.5, whose fraction is dropped to 192, and its foot stands on the stage's bottom edge at y =
  // 535.
  EXPECT_DOUBLE_EQ(npc.scale, 0.85);
  EXPECT_EQ(npc.alpha, 0) << "laid out but never seen in the study's story";
  EXPECT_EQ(npc.x, 192);
  EXPECT_DOUBLE_EQ(npc.y, 960 - 500 * 0.85);
  // The 200 x 100 picture becomes 170 x 85 at this scale, so x is (640 - 170) / 2 = 235.
  EXPECT_DOUBLE_EQ(pulse.scale, 0.85);
  EXPECT_EQ(pulse.x, 235);
  EXPECT_EQ(pulse.y, 240);
  EXPECT_TRUE(platform::Tweener::isTweening(popup->pulse()));
  auto girl = girlModel(*popup);
  // A model is placed by the middle of its foot, hence half the stage width and the full height
  // rather than a top left corner.
  EXPECT_EQ(girl->x(), 320);
  EXPECT_EQ(girl->y(), 960);
  EXPECT_EQ(girl->label(), "c4") << "the motion of the row, played once the model is shown";
  EXPECT_EQ(girl->source(), MovieItem::Source(entry("tex/1_0.dbs")));
  EXPECT_EQ(popup->action(), "c4");

  // The pulse shrinks about its centre and grows back: two seconds, ending at 0.85.
  for (int i = 0; i < 50; ++i) frame(20);
  // Fifty frames of 20 ms reach the middle of the pulse. The width has gone from 170 to 140 and
  // the height from 85 to 70, so x moves by 15 and y by 7.5. The tolerances cover that half pixel
  // and the frames already spent waiting.
  EXPECT_NEAR(popup->pulse()->scaleX(), 0.7, 0.02);
  EXPECT_NEAR(popup->pulse()->x(), 235 + 15, 0.5);
  EXPECT_NEAR(popup->pulse()->y(), 240 + 7, 0.5);
  // Another 1200 ms carries the total past two seconds, so the tween has ended and the start
  // values must be back exactly.
  for (int i = 0; i < 60; ++i) frame(20);
  EXPECT_FALSE(platform::Tweener::isTweening(popup->pulse()));
  EXPECT_DOUBLE_EQ(popup->pulse()->scaleX(), 0.85);
  EXPECT_EQ(popup->pulse()->x(), 235);
}

TEST_F(StoryPopupsTest, ALaterRowKeepsWhatItDoesNotNameAndRefillsTheSameBox) {
  // The first two rows name the same pulse picture and the third a new one, while only the second
  // names a scene. One chain thus covers a picture repeated, a scene arriving late and a scene
  // carried over.
  stories({{"r1", "", "", "", "", "g", "", "", "一", "r2", "", ""},
           {"r2", "b", "", "", "", "g", "", "", "二", "r3", "", ""},
           {"r3", "", "", "", "", "h", "", "", "三", "0", "", ""}});
  toGame();
  studyStory(2, "r1", Navigator::GAME_STUDY_STORY);
  auto popup = story();
  ASSERT_TRUE(until([&] { return loaded(popup->pulse()); }));
  EXPECT_FALSE(loaded(popup->background())) << "no scene yet: the screen beneath shows";
  auto box = popup->dialogs();
  auto line = popup->dialogData();
  // 120 frames of 20 ms make 2400 ms, longer than the two second pulse. With the first pulse over,
  // a tween seen later must have been started by a later row.
  for (int i = 0; i < 120; ++i) frame(20);
  ASSERT_FALSE(platform::Tweener::isTweening(popup->pulse()));

  // The same pulsing picture again: not loaded, laid out or pulsed again.
  onward(box);
  EXPECT_EQ(popup->dialogs(), box);
  EXPECT_EQ(popup->dialogData(), line) << "one line record, refilled";
  EXPECT_EQ(line->text(), "二");
  // Waiting for the new scene, plus one more frame, gives a wrongly restarted pulse the time to
  // show itself before the check.
  ASSERT_TRUE(until([&] { return loaded(popup->background()); }));
  frame();
  EXPECT_FALSE(platform::Tweener::isTweening(popup->pulse()));

  // A row without a scene keeps the one before; a new picture pulses again.
  onward(box);
  EXPECT_TRUE(loaded(popup->background()));
  EXPECT_EQ(popup->background()->source(),
            cc::vyx::velisse::item::Image::Source(entry("ui/scene/b.jpg")));
  ASSERT_TRUE(until([&] { return platform::Tweener::isTweening(popup->pulse()); }));
  EXPECT_EQ(popup->pulse()->source(), cc::vyx::velisse::item::Image::Source(entry("ui/gc/h.png")));
}

TEST_F(StoryPopupsTest, SpeakerNamesFallBackToTheNpcAndAnEmptyNameHidesThePlate) {
  // No player name is set, so speaker 0 has none to give. The rows differ in speaker and obj only,
  // and their one letter texts identify the failing row in the trace.
  stories({{"s1", "", "", "", "", "", "0", "4001", "a", "s2", "", ""},
           {"s2", "", "", "", "", "", "1", "4001", "b", "s3", "", ""},
           {"s3", "", "", "", "", "", "9", "4001", "c", "s4", "", ""},
           {"s4", "", "", "", "", "", "9", "", "d", "s5", "", ""},
           {"s5", "", "", "", "", "", "x", "4001", "e", "0", "", ""}});
  // Girl 1 is the one girl the role has, which makes speaker 9 a lookup that fails.
  role()->girls()->parse(json::array({{{"id", 1}, {"gf_name", "小夏"}}}));
  toGame();
  studyStory(2, "s1", Navigator::GAME_STUDY_STORY);
  auto popup = story();
  auto box = popup->dialogs();
  struct Want {
    const char* name;
    const char* icon;
  };
  // Unnamed player, girl 1, a girl the role lacks, no npc either, a speaker that is no number.
  for (const Want& want : {Want{"王经纪", "41"}, Want{"小夏", "41"}, Want{"王经纪", "41"},
                           Want{"", ""}, Want{"王经纪", "41"}}) {
    SCOPED_TRACE(popup->dialogData()->text());
    EXPECT_EQ(popup->dialogData()->name(), want.name);
    // The icon follows the obj cell whatever name wins: girl 1 speaks under her own name but with
    // the npc's icon 41, and only the row without an obj has none.
    EXPECT_EQ(popup->dialogData()->icon(), want.icon);
    EXPECT_EQ(box->plate()->visible(), *want.name != '\0');
    // The fifth pass also ends the chain, since that row's next id is "0". The local pointers keep
    // popup and box alive past it.
    onward(box);
  }
}

TEST_F(StoryPopupsTest, ModelLayerFollowsTheActionCell) {
  // The order of the rows matters, because each check depends on what the row before left in the
  // layer: a model to hide, then one to clear, then an empty layer to fill again.
  stories({{"m1", "", "", "1:1:c4", "", "", "", "", "1", "m2", "", ""},
           {"m2", "", "", "0", "", "", "", "", "2", "m3", "", ""},
           {"m3", "", "", "1:4:x", "", "", "", "", "3", "m4", "", ""},
           {"m4", "", "", "1:1", "", "", "", "", "4", "m5", "", ""},
           {"m5", "", "", "1:2", "", "", "", "", "5", "m6", "", ""},
           {"m6", "", "", "1:2:w", "", "", "", "", "6", "m7", "", ""},
           {"m7", "", "", "a:b:c5", "", "", "", "", "7", "m8", "", ""},
           {"m8", "", "", "1:1:c5", "", "", "", "", "8", "0", "", ""}});
  toGame();
  studyStory(2, "m1", Navigator::GAME_STUDY_STORY);
  auto popup = story();
  auto box = popup->dialogs();
  auto layer = popup->modelLayer();
  // Holding the model here keeps it alive after the layer drops it, so that its missing parent can
  // still be checked.
  auto first = girlModel(*popup);
  ASSERT_TRUE(first);
  EXPECT_TRUE(layer->visible());

  onward(box);  // "0": hidden, the model kept
  EXPECT_FALSE(layer->visible());
  EXPECT_EQ(girlModel(*popup), first);

  onward(box);  // kind 4: shown and empty
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(first->parent(), nullptr);

  onward(box);  // no label: a model that does not move
  auto still = girlModel(*popup);
  ASSERT_TRUE(still);
  // A model whose movie has not arrived would not be playing either, so the wait is what gives the
  // next check its meaning.
  ASSERT_TRUE(until([&] { return still->movie() != nullptr; }));
  EXPECT_FALSE(still->playing());
  EXPECT_EQ(popup->action(), "");

  onward(box);  // kind 2 without its movie name: empty
  EXPECT_EQ(layer->numChildren(), 0);

  onward(box);  // kind 2: the movie at the bottom centre, not playing
  auto movie = std::dynamic_pointer_cast<MovieItem>(layer->getChildAt(0));
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->x(), 320);
  EXPECT_EQ(movie->y(), 960);
  EXPECT_FALSE(movie->isPlay());
  // For kind 2 the third part of the cell is a file name prefix and not a motion: "1:2:w" gives w,
  // then gid 1, then _0.
  EXPECT_EQ(movie->source(), MovieItem::Source(entry("tex/w_1_0.dbs")));

  onward(box);  // neither gid nor kind a number: both read 0, the layer shown and empty
  // This differs from the plain "0" cell of the second row, which hides the layer. Here the cell
  // still has its three parts, so the layer is shown although the numbers read as 0.
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->numChildren(), 0);

  onward(box);  // a new model with its own motion
  auto last = girlModel(*popup);
  ASSERT_TRUE(last);
  ASSERT_TRUE(until([&] { return last->playing(); }));
  EXPECT_EQ(last->label(), "c5");
}

TEST_F(StoryPopupsTest, FileCellsThatLeaveTheirFolderShowNothing) {
  // The values cover a climb to the parent, a rooted path, a backslash, a drive prefix, a bare
  // parent step and a climb hidden behind a valid folder name.
  for (const char* bad : {"../n", "/n", "a\\n", "C:n", "..", "n/../../x"}) {
    SCOPED_TRACE(bad);
    // Each pass needs a fresh navigator, or the popups and history of the pass before would still
    // be there when toGame runs.
    Navigator::dispose();
    // The movie name of a model cell leaves the folder through a "/" or a "\\" of its own.
    std::string label = std::string(bad).find_first_of("/\\") == std::string::npos
                            ? std::string("../") + bad
                            : std::string(bad);
    // "C:n" has no slash, so its label is "../C:n", and ".." becomes "../..". The same bad value
    // fills the scene, sound, pic and action_pic cells, so one row tries each of them.
    stories({{"b1", bad, bad, "1:2:" + label, bad, bad, "", "", "x", "0", "", ""}});
    toGame();
    studyStory(2, "b1", Navigator::GAME_STUDY_STORY);
    auto popup = story();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->dialogs()) << "the line still shows";
    EXPECT_FALSE(popup->npc()->visible());
    EXPECT_FALSE(popup->pulse()->visible());
    // A default source shows that no file was asked for at all. Checking for a missing bitmap
    // would also pass while a picture was still loading.
    EXPECT_EQ(popup->background()->source(), cc::vyx::velisse::item::Image::Source());
    EXPECT_EQ(popup->modelLayer()->numChildren(), 0);
    popup->remove();
  }
}

TEST_F(StoryPopupsTest, ChainEndsOnTheTapAfterItsLastLineOrAtARowThatIsMissing) {
  // The three endings differ: "0" and an empty cell name no next row, while "nowhere" names one
  // that the table lacks. Each must end the chain in the same way.
  for (const char* last : {"0", "", "nowhere"}) {
    SCOPED_TRACE(last);
    Navigator::dispose();
    stories({line("c1", "一", "c2"), line("c2", "二", last)});
    toGame();
    // The result is opened first so that the story lies over it, and closing the story has a popup
    // to return to.
    Navigator::flow(Navigator::GAME_STUDY_RESULT);
    auto result = nav()->alert();
    studyStory(2, "c1", Navigator::GAME_STUDY_STORY1);
    auto popup = story();
    auto box = popup->dialogs();
    // This takes the chain from c1 to c2, whose text is then still typing. The two single taps
    // that follow split the last step to show which of them closes the popup.
    onward(box);
    tap(box);
    EXPECT_TRUE(box->complete()) << "a tap while typing only completes the line";
    EXPECT_EQ(nav()->alert(), popup);
    tap(box);
    EXPECT_EQ(nav()->alert(), result);
    EXPECT_EQ(box->parent(), nullptr) << "the box goes with its popup";
  }
}

TEST_F(StoryPopupsTest, StudyStartStoryHandsItsReplyToTheResult) {
  stories({line("t1", "开始上课", "0")});
  toGame();
  Navigator::flow(Navigator::GAME_STUDY);
  auto chooser = nav()->alert();
  studyStory(1, "t1", Navigator::GAME_STUDY_STORY);
  EXPECT_EQ(chooser->parent(), nullptr) << "the start story replaces the chooser";
  Navigator::readDatas(Command::STUDY_KEY, reply({{"is_win", 1}}));
  // A reply under another key must leave the kept one untouched, so it is sent second, where it
  // would overwrite the first if keys were ignored.
  Navigator::readDatas(Command::WORK_KEY, reply({{"other", 1}}));
  auto popup = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertStudyStoryItem>(story());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->kept().toJson(), (json{{"is_win", 1}}));
  onward(popup->dialogs());
  auto result = std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert());
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->presenting()) << "the kept reply reached the result";
  EXPECT_TRUE(role()->study()->wined());
  // The type goes back to 0 once the story is over, so the same story is not still pending. The
  // history below likewise holds no story id, which keeps a step back from replaying it.
  EXPECT_EQ(role()->study()->story()->type(), 0);
  EXPECT_EQ(nav()->history(),
            (Ids{Navigator::GAME, Navigator::GAME_STUDY, Navigator::GAME_STUDY_RESULT}));
}

TEST_F(StoryPopupsTest, EmptyStudyStoriesMoveOnWhileTheyOpen) {
  // A start story with nothing to tell: the result replaces the chooser at once, the story and
  // no box left behind, and the reply that follows reaches the result.
  toGame();
  Navigator::flow(Navigator::GAME_STUDY);
  auto chooser = nav()->alert();
  studyStory(1, "", Navigator::GAME_STUDY_STORY);
  EXPECT_EQ(popupName(), "AlertStudyResultItem");
  EXPECT_EQ(chooser->parent(), nullptr);
  EXPECT_EQ(popupsOf<cc::vyx::velisse::item::DialogItem>(root->popupLayer()).size(), 0u);
  EXPECT_EQ(popupsOf<AlertStoryItem>(root->popupLayer()).size(), 0u);
  // The story has already gone, so this reply goes straight to the result instead of being kept
  // and handed over.
  Navigator::readDatas(Command::STUDY_KEY, reply({{"id", 2}}));
  ASSERT_TRUE(std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert()));
  EXPECT_EQ(role()->study()->id(), 2) << "the result read the reply";

  // A streak story with nothing to tell over the result: the very result comes back.
  auto result = nav()->alert();
  // As a start id "0" means no story, just as it does in a nextid cell. The result must be the
  // same object as before, not a new one, and previous must be empty again.
  studyStory(2, "0", Navigator::GAME_STUDY_STORY1);
  EXPECT_EQ(nav()->alert(), result);
  EXPECT_TRUE(result->visible());
  EXPECT_EQ(nav()->previous(), nullptr);
  EXPECT_EQ(popupsOf<AlertStoryItem>(root->popupLayer()).size(), 0u);
  EXPECT_EQ(nav()->current(), Navigator::GAME_STUDY_RESULT);
  EXPECT_EQ(nav()->history(),
            (Ids{Navigator::GAME, Navigator::GAME_STUDY, Navigator::GAME_STUDY_RESULT}));
  EXPECT_EQ(role()->study()->story()->type(), 0);
  // A start id naming no row is an empty chain too.
  studyStory(2, "gone", Navigator::GAME_STUDY_STORY1);
  EXPECT_EQ(nav()->alert(), result);
}

TEST_F(StoryPopupsTest, InfoStoryWearsTheSlotOnePieceShowsTheNpcAndEndsOnTheInfoScreen) {
  // The part after the colon in the action cell names the model that the piece puts on: "c4:q1"
  // leads to tex/q1.dbs, while "c4" names none.
  table("sys_equip", {"id", "type", "action"}, {{"1001", "1", "c4:q1"}, {"1002", "1", "c4"}});
  stories({{"i1", "", "", "1:1:c4", "n", "", "", "", "{name}的衣服", "i2", "", ""},
           {"i2", "", "", "9:1:c4", "", "", "", "", "二", "0", "", ""}});
  role()->setName("阿明");
  role()->girls()->parse(json::array(
      {{{"id", 1}, {"equip", {{{"index", "3"}, {"team", 1}, {"equip_id", 1001}, {"count", 1}}}}}}));
  // A made-up name stands in for the music, so any change by the popup would show.
  Common::bgm = "before";
  toGame();
  // This story's pointer belongs to the girls' data and not to the study's, so the studyStory
  // helper cannot be used here.
  role()->girls()->story()->setType(1);
  role()->girls()->story()->setOid("i1");
  Navigator::flow(Navigator::GAME_INFO_STORY);
  auto popup = story();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Common::bgm, "before") << "the music is left alone";
  EXPECT_EQ(popup->dialogData()->text(), "{name}的衣服") << "the line as written";
  auto girl = girlModel(*popup);
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->source(), MovieItem::Source(entry("tex/q1.dbs")));
  ASSERT_TRUE(until([&] { return loaded(popup->npc()); }));
  // The 300 x 500 picture at 1.3 is 390 x 650, which gives x = (640 - 390) / 2 = 125 and y = 960 -
  // 650 = 310. Unlike in the study's story it is visible.
  EXPECT_DOUBLE_EQ(popup->npc()->scaleX(), 1.3);
  EXPECT_EQ(popup->npc()->alpha(), 1);
  EXPECT_EQ(popup->npc()->x(), 125);
  EXPECT_EQ(popup->npc()->y(), 310);

  // A girl the role lacks wears the default model.
  onward(popup->dialogs());
  EXPECT_EQ(girlModel(*popup)->source(), MovieItem::Source(entry("tex/9_0.dbs")));
  auto info = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertInfoStoryItem>(popup);
  EXPECT_EQ(info->modelFile(1), "tex/q1.dbs");
  // Her piece's cell without a model falls back too, as does a girl wearing nothing.
  role()->girls()->parse(json::array(
      {{{"id", 2}, {"equip", {{{"index", "4"}, {"team", 1}, {"equip_id", 1002}, {"count", 1}}}}},
       {{"id", 3}}}));
  // Only the name is formed here: the fixture writes no tex/2_0.dbs or tex/3_0.dbs, and the
  // fallback is returned all the same.
  EXPECT_EQ(info->modelFile(2), "tex/2_0.dbs");
  EXPECT_EQ(info->modelFile(3), "tex/3_0.dbs");

  onward(popup->dialogs());
  EXPECT_EQ(rootName(), "InfoUI");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(role()->girls()->story()->type(), 0);

  // With nothing to tell the info screen opens at once.
  Navigator::flow(Navigator::GAME);
  settle();
  role()->girls()->story()->setType(1);
  role()->girls()->story()->setOid("");
  Navigator::flow(Navigator::GAME_INFO_STORY);
  EXPECT_EQ(rootName(), "InfoUI");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(popupsOf<AlertStoryItem>(root->popupLayer()).size(), 0u);
  settle();
}

TEST_F(StoryPopupsTest, AchievementStorySavesAsItStartsAndStaysFinished) {
  stories({line("h1", "成就达成", "0")});
  // A task with a state of its own gives the saved file something to be recognised by when it is
  // read back.
  role()->tasks()->parse({{"list", {{{"id", 5}, {"state", 1}}}}});
  role()->tasks()->task()->setTstate(1);
  toGame();
  Navigator::flow(Navigator::GAME_HONOR);
  auto wall = nav()->alert();
  role()->honors()->story()->setType(2);
  role()->honors()->story()->setOid("h1");
  Navigator::flow(Navigator::GAME_HONOR_STORY);
  auto popup = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertHonorStoryItem>(story());
  ASSERT_TRUE(popup);
  EXPECT_EQ(Common::bgm, "bgm1");
  // The file is read before any tap, so what it holds was written on opening and not when the
  // chain ended.
  auto saved = savedTasks();
  ASSERT_EQ(saved->list().size(), 1u) << "the role file is written as the chain starts";
  EXPECT_EQ(saved->list()[0]->tstate(), 1);

  auto box = popup->dialogs();
  // The chain has a single line, so completing and leaving it finishes the story.
  onward(box);
  EXPECT_TRUE(popup->finished());
  EXPECT_EQ(nav()->alert(), popup) << "it stays until the sequence steps back";
  EXPECT_TRUE(onPopupLayer(box));
  EXPECT_FALSE(box->mouseEnabled()) << "the box takes no more taps";
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(popupName(), "AlertHonorItem");
  EXPECT_EQ(wall->parent(), nullptr) << "the wall opens anew on the way back";
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(box->parent(), nullptr);
}

TEST_F(StoryPopupsTest, EventStoryOperPlaysItsStoryInAQueue) {
  stories({line("e1", "一", "e2"), line("e2", "二", "0")});
  toGame();
  Navigator::flow(Navigator::GAME_DATEING);
  auto under = nav()->alert();
  auto oper = std::make_shared<EventStoryOper>(1, "e1");
  int after = 0;
  // The second operation counts its calls, which shows both that the queue waits for the story and
  // that it moves on exactly once.
  auto queue = std::make_shared<vorn::utils::opers::Queue>(std::vector<vorn::utils::opers::OperPtr>{
      oper, std::make_shared<vorn::utils::opers::FunctionOper>([&after] { ++after; })});
  queue->execute();
  queue->run(16);
  auto popup = oper->popup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(onPopupLayer(popup));
  EXPECT_EQ(popup->x(), 0);
  EXPECT_EQ(nav()->alert(), under) << "placed over the open popup, unknown to the navigator";
  EXPECT_TRUE(under->visible());
  EXPECT_EQ(Common::bgm, "bgm2");
  auto box = popup->dialogs();
  onward(box);
  // Running the queue while the second line is up must not finish the story: the taps end it, not
  // the time passed.
  for (int i = 0; i < 3; ++i) queue->run(16);
  EXPECT_FALSE(popup->finished());
  onward(box);
  EXPECT_TRUE(popup->finished());
  EXPECT_FALSE(popup->visible()) << "it hides itself";
  EXPECT_EQ(popup->type(), 0);
  EXPECT_TRUE(onPopupLayer(box)) << "the box stays until the operation's next run";
  // The story's end and the clean-up are two steps. The last tap marks the popup finished and
  // hides it, and this run notices that, ends the operation and takes popup and box off the layer.
  queue->run(16);
  EXPECT_EQ(oper->step(), vorn::utils::opers::Oper::END);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(box->parent(), nullptr);
  // More runs than needed are made, so a function called again on a later run would raise the
  // count above 1.
  for (int i = 0; i < 4; ++i) queue->run(16);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(queue->step(), vorn::utils::opers::Oper::END);

  // An empty story is finished at once and shows no box; a disposed operation takes its popup.
  auto empty = std::make_shared<EventStoryOper>(1, "");
  empty->execute();
  ASSERT_TRUE(empty->popup());
  EXPECT_TRUE(empty->popup()->finished());
  EXPECT_EQ(empty->popup()->dialogs(), nullptr);
  // The popup is already finished after execute, so a single run is enough to end the operation.
  empty->run(16);
  EXPECT_EQ(empty->step(), vorn::utils::opers::Oper::END);
  auto playing = std::make_shared<EventStoryOper>(1, "e1");
  playing->execute();
  auto shown = playing->popup();
  auto shownBox = shown->dialogs();
  // Disposed in the middle of its first line, the operation has to remove the box as well, which
  // sits on the popup layer beside the popup and not inside it.
  playing->dispose();
  EXPECT_EQ(shown->parent(), nullptr);
  EXPECT_EQ(shownBox->parent(), nullptr);
}

}  // namespace
