// The girl screens as the navigator opens them: the player's girl with her entrance, slots and
// rename, the menu's story roll, the day's and top stars page by page, another player's girl,
// and the girl view's idle re-play.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/girls/GirlInfoItem.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "platform/display/MouseEvent.h"
#include "support/TestMovies.h"
#include "support/TestServer.h"
#include "vorn/utils/Sleep.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::GirlData;
using cc::vyx::velisse::data::Json;
using cc::vyx::velisse::item::ActionItem;
using cc::vyx::velisse::item::AlertOtherGirlInfoUI;
using cc::vyx::velisse::item::GirlInfoItem;
using cc::vyx::velisse::ui::InfoUI;
using cc::vyx::velisse::ui::StarUI;

// Opens the girl screens over small tables and a role built from JSON, then checks slots, labels,
// positions and popups. Time moves only by frame() and settle(), so entrances and waits are
// stepped in exact milliseconds, while decoding off the main thread is awaited frame by frame.
// Random draws come from a list in the fixture. Replies are handed to a screen's readDatas() or to
// the navigator without any transport. The helper here dispatches a bubbling click, so a tap on a
// part also reaches its parents.
void click(const platform::DisplayObjectPtr& target) {
  platform::MouseEvent e(platform::MouseEvent::CLICK, true);
  target->dispatchEvent(e);
}

// One equipment record as a reply carries it. "index" names the record itself, while "equip_id"
// points to its row in sys_equip; state 1 marks a worn piece.
Json piece(const char* index, int equipId) {
  return {{"index", index}, {"team", 1},  {"equip_id", equipId},
          {"count", 1},     {"state", 1}, {"level", 3}};
}

class GirlScreens : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    girlTables();
    // Draws come from the test's list, then 0.
    Common::setRandom([this] {
      // Counts the draws that fall back to 0 as well, so a test can tell that nothing was drawn
      // from a draw of 0.
      ++drawn;
      if (draws.empty()) return 0.0;
      double u = draws.front();
      draws.pop_front();
      return u;
    });
  }
  void TearDown() override {
    // The random source holds this fixture's pointer and has to go before the fixture does.
    Common::setRandom({});
    ScreensTest::TearDown();
  }

  // The type picks the slot, one less than its number: a dress of type 1 goes to slots[0], a ring
  // of type 4 to slots[3]. In "action" the part before the colon is the motion label and the part
  // after it the model; in "plot" they are the story and its chance. Rows 1003 and 1004 leave
  // parts out on purpose.
  static void girlTables() {
    velisse_test::addTable("sys_equip", {"id", "name", "type", "star", "icon_id", "plot", "action"},
                           {{"1001", "Dress", "1", "2", "e1001", "q1_1:10", "c4:m1"},
                            {"1002", "Gown", "1", "4", "e1002", "q2_1:5000", "a1:m2"},
                            {"1003", "Plain", "1", "1", "e1003", "", "c4"},
                            {"1004", "Coat", "1", "1", "e1004", "q4_1", "c4:m1"},
                            {"1011", "Shoes", "2", "1", "e1011", "", ""},
                            {"1031", "Ring", "4", "3", "e1031", "", ""}});
    // The table is dropped first, so that only the rows given here remain.
    vorn::data::DataManager::remove("ui");
    velisse_test::addTable("ui", {"id", "value"},
                           {{"TIP", "Tip"},
                            {"DAILY_STAR", "Star of the day: {name}"},
                            {"TOP_STAR", "No. {n}: {name} {n}"}});
  }

  // The role: one girl wearing the dress and the ring, both in the bag, and shoes in the bag.
  void roleWithGirl(Json girlEquip = Json::array({piece("1", 1001), piece("2", 1031)})) {
    // The bag is the same whatever the argument says; only the girl's own list follows it.
    Json goods = Json::array({piece("1", 1001), piece("2", 1031), piece("3", 1011)});
    // The shoes are owned but not worn.
    goods[2]["state"] = 0;
    role()->parse({{"gf", Json::array({{{"gf_id", 1}, {"name", "Mia"}, {"equip", girlEquip}}})},
                   {"goods", goods}});
  }

  // A model movie for the clothes of "m1": c4 in frames 1-2, c5 in 4-5, each ending on a stop.
  void modelFile(const std::string& name = "m1") {
    // "@" puts a stop on a frame, so a motion started at its label ends there and does not run
    // into the next one.
    auto bytes = testmovies::bytes(
        testmovies::movie(8, {{1, "c4"}, {3, "@"}, {4, "c5"}, {6, "@"}, {7, "a1"}, {8, "@"}}));
    auto file = storage_ / "assets" / "tex" / (name + ".dbs");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Leaves Common::infoActioned alone. With the flag down, the screen stands complete without its
  // entrance. Gives null when another screen came up.
  std::shared_ptr<InfoUI> openInfo() {
    toGame();
    Navigator::flow(Navigator::GAME_INFO);
    settle();
    return std::dynamic_pointer_cast<InfoUI>(nav()->ui());
  }

  // Frames until the model shows its movie (it is decoded off the main thread).
  bool modelShown(const GirlInfoItem& view) {
    // Both conditions are needed, since a decoded movie may be standing still. The result is false
    // when the frames run out.
    return testsupport::runFramesUntil([&] {
      frame(1);
      return view.model()->movie() != nullptr && view.model()->playing();
    });
  }

  // Frames until the picture shows (it is decoded off the main thread).
  void frameUntilShown(const cc::vyx::velisse::item::Image& picture) {
    testsupport::runFramesUntil([&] {
      // The width stays 0 until the picture is decoded. The outcome is not returned, so the
      // caller's own checks have to catch a picture that never came.
      frame(1);
      return picture.width() > 0;
    });
  }

  // Used from the front; once it is empty the draws are 0.
  std::deque<double> draws;
  int drawn = 0;
};

// --- The girl view ------------------------------------------------------------------------

TEST_F(GirlScreens, ViewWearsTheLastClothesAndIdlesBetweenItsMotionAndTheNext) {
  modelFile();
  auto girl = std::make_shared<GirlData>();
  // Two clothes: the later one counts.
  girl->parse({{"gf_id", 1}, {"equip", Json::array({piece("1", 1002), piece("2", 1001)})}});
  auto view = std::make_shared<GirlInfoItem>();
  // The view has to be on the stage to be given frames.
  root->application()->addChild(view);
  view->setGirl(girl);
  EXPECT_EQ(view->baseLabel(), "c4");
  EXPECT_DOUBLE_EQ(view->model()->scaleX(), 0.85);
  EXPECT_DOUBLE_EQ(view->model()->x(), 300);
  // 150 above the bottom edge of the 960 high stage, so 810.
  EXPECT_DOUBLE_EQ(view->model()->y(), 960 - 150);
  ASSERT_TRUE(modelShown(*view));
  EXPECT_EQ(view->model()->label(), "c4");

  // The motion ends; 20 s later the next motion is the draw's: 0 keeps c4, 1 goes to c5.
  int runs = 0;
  view->model()->addEventListener(ActionItem::FRAME_RUN,
                                  platform::makeListener([&runs](platform::Event&) { ++runs; }));
  // The order matters. 0.7 rounds to a step of 1 and gives c5; 0.2 then gives a step of 0 and must
  // lead back to c4. Were the step counted from the label last shown, it would stay at c5.
  for (double u : {0.7, 0.2}) {
    draws = {u};
    // Lets the current motion run out, because the wait starts from its end. The bound of 10 keeps
    // a motion that never stops from hanging the test.
    for (int i = 0; i < 10 && view->model()->playing(); ++i) frame(30);
    ASSERT_FALSE(view->model()->playing());
    int before = runs;
    // 19990 ms stay short of the 20 s and the 20 ms after them cross it, so the wait is pinned
    // from both sides.
    frame(19990);
    EXPECT_EQ(runs, before) << "not before 20 s";
    frame(20);
    EXPECT_GT(runs, before);
    EXPECT_EQ(view->model()->label(), u < 0.5 ? "c4" : "c5");
  }
  EXPECT_EQ(view->baseLabel(), "c4") << "the base label never moves";

  // A later sleep replaces the wait: no re-play comes.
  for (int i = 0; i < 10 && view->model()->playing(); ++i) frame(30);
  // A view's wait does not survive another Sleep, whoever starts it, so a sleep unrelated to the
  // view cancels its re-play.
  vorn::utils::Sleep(100);
  int before = runs;
  // Two long frames go far past the 20 s, and still nothing may run.
  frame(30000);
  frame(30000);
  EXPECT_EQ(runs, before);
}

TEST_F(GirlScreens, ViewWithoutClothesShowsNoModelAndADisposedViewIgnoresItsWait) {
  modelFile();
  auto view = std::make_shared<GirlInfoItem>();
  root->application()->addChild(view);
  auto plain = std::make_shared<GirlData>();
  // Clothes whose action has no model part, and a ring.
  plain->parse({{"gf_id", 2}, {"equip", Json::array({piece("1", 1003), piece("2", 1031)})}});
  view->setGirl(plain);
  // The dress 1003 has the action "c4" without a model name, and the ring does not count as
  // clothes.
  EXPECT_FALSE(view->model()->visible());

  auto dressed = std::make_shared<GirlData>();
  dressed->parse({{"gf_id", 1}, {"equip", Json::array({piece("1", 1001)})}});
  view->setGirl(dressed);
  EXPECT_TRUE(view->model()->visible());
  ASSERT_TRUE(modelShown(*view));
  // Back to a girl without clothes: not the other girl's model.
  view->setGirl(plain);
  EXPECT_FALSE(view->model()->visible());
  // length() is the girl's number of observers, so a view has to leave the old girl when it is
  // given another.
  EXPECT_EQ(dressed->length(), 0u) << "the view left the girl before";

  view->setGirl(dressed);
  // The motion must have ended before the view is disposed, or there would be no pending wait to
  // test.
  for (int i = 0; i < 10 && view->model()->playing(); ++i) frame(30);
  int runs = 0;
  view->model()->addEventListener(ActionItem::FRAME_RUN,
                                  platform::makeListener([&runs](platform::Event&) { ++runs; }));
  view->dispose();
  EXPECT_EQ(dressed->length(), 0u);
  // Together the two frames pass the 20 s, by which time the wait would have come due.
  frame(20000);
  frame(16);
  EXPECT_EQ(runs, 0);
}

// The number is read as a whole and then added to, so "a9" becomes "a10" and not the next
// character code. A label without a number counts as 0, which turns "x" into "x1"; an empty label
// stays empty.
TEST_F(GirlScreens, NextLabelAddsToTheNumberAfterTheFirstCharacter) {
  EXPECT_EQ(GirlInfoItem::nextLabel("c4", 1), "c5");
  EXPECT_EQ(GirlInfoItem::nextLabel("a9", 1), "a10");
  EXPECT_EQ(GirlInfoItem::nextLabel("a1", 0), "a1");
  EXPECT_EQ(GirlInfoItem::nextLabel("x", 1), "x1");
  EXPECT_EQ(GirlInfoItem::nextLabel("", 1), "");
  // The first character, however many bytes it takes.
  EXPECT_EQ(GirlInfoItem::nextLabel("走4", 1), "走5");
  // The first character takes four bytes in UTF-8. Skipping one byte would cut it and lose the
  // number behind it.
  EXPECT_EQ(GirlInfoItem::nextLabel("\U0001F338"
                                    "2",
                                    1),
            "\U0001F338"
            "3");
  // Two bytes and no number: the 1 is appended after the whole character.
  EXPECT_EQ(GirlInfoItem::nextLabel("é", 1), "é1");
}

// --- The menu's roll ----------------------------------------------------------------------

TEST_F(GirlScreens, RollReadsTheShownGirlsClothesAndTruncatesTowardZero) {
  struct Case {
    const char* what;
    int clothes;  // 0: no girl at all
    std::deque<double> draws;
    int flow;
    // How many draws the roll may take: two when the clothes name a story, none otherwise.
    int drawn;
  };
  // For "below the chance", 0.05 * 100 * 0.01 * 100 gives 5, and 5 - 10 = -5 opens the story.
  // Dress 1004 names a story without a chance: two draws of 0 give 0, which is not below 0.
  const Case cases[] = {
      // 0.05 * 100 * 0.019 * 100 - 10 = -0.5, cut to 0: no story.
      {"small negative", 1001, {0.05, 0.019}, Navigator::GAME_INFO, 2},
      {"below the chance", 1001, {0.05, 0.01}, Navigator::GAME_INFO_STORY, 2},
      {"no chance part", 1004, {0.0, 0.0}, Navigator::GAME_INFO, 2},
      {"no story", 1003, {}, Navigator::GAME_INFO, 0},
      {"no girl", 0, {}, Navigator::GAME_INFO, 0},
      {"no table row", 9999, {}, Navigator::GAME_INFO, 0},
  };
  bool first = true;
  for (const auto& c : cases) {
    // Cases after the first rebuild the fixture by hand, because the role, the navigator and the
    // flags all carry over. The first one already has the framework's own SetUp().
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // The clothes' story has a line, so its popup stays until it is tapped through.
    velisse_test::addTable("sys_story", {"id", "text", "nextid"}, {{"q1_1", "line", "0"}});
    if (c.clothes) roleWithGirl(Json::array({piece("1", c.clothes)}));
    toGame();
    // Set only after toGame(), so that nothing drawn while the main screen opens uses up the list
    // or adds to the count.
    draws = c.draws;
    drawn = 0;
    InfoUI::open();
    EXPECT_EQ(nav()->current(), c.flow) << c.what;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    if (c.flow == Navigator::GAME_INFO) {
      // The screen opened at once and took the entrance (with a girl to show).
      auto info = std::dynamic_pointer_cast<InfoUI>(nav()->ui());
      ASSERT_TRUE(info) << c.what;
      // Clothes without a table row still mean that there is a girl, so the entrance plays for
      // 9999 as well.
      EXPECT_EQ(info->busy(), c.clothes != 0) << c.what;
      // Without a girl no entrance takes the flag, and it stays raised.
      EXPECT_EQ(Common::infoActioned, c.clothes == 0) << c.what;
    } else {
      // The flag waits through the story; the info screen that follows lowers it.
      EXPECT_TRUE(Common::infoActioned);
      auto story = role()->girls()->story();
      EXPECT_EQ(story->oid(), "q1_1");
      EXPECT_EQ(story->type(), 1);
      // The story's one line tapped complete and on: it ends into the info screen, whose
      // entrance then plays.
      auto popup =
          std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertStoryItem>(nav()->alert());
      ASSERT_TRUE(popup && popup->dialogs()) << c.what;
      // The first tap completes the line, the second leaves it.
      for (int tap = 0; tap < 2; ++tap) {
        platform::MouseEvent e(platform::MouseEvent::CLICK);
        popup->dialogs()->dispatchEvent(e);
      }
      settle();
      EXPECT_EQ(rootName(), "InfoUI");
      auto info = std::dynamic_pointer_cast<InfoUI>(nav()->ui());
      ASSERT_TRUE(info);
      EXPECT_TRUE(info->busy());
      EXPECT_FALSE(Common::infoActioned);
    }
  }
}

// --- The player's girl --------------------------------------------------------------------

TEST_F(GirlScreens, InfoShownAtOnceHoldsTheBagsEntriesInTheirSlots) {
  roleWithGirl();
  auto info = openInfo();
  ASSERT_TRUE(info);
  auto girl = role()->girls()->getGirlIndex(0);
  EXPECT_EQ(info->girl(), girl);
  EXPECT_FALSE(info->busy());
  for (const auto& piece :
       {platform::DisplayObjectPtr(info->titleBar()), platform::DisplayObjectPtr(info->nameText()),
        platform::DisplayObjectPtr(info->renameButton())})
    EXPECT_TRUE(piece->visible());
  EXPECT_EQ(info->accountButton(), nullptr) << "no channel, no account button";
  EXPECT_EQ(info->nameText()->text(), "Mia");
  EXPECT_FALSE(info->columns()->abilityOpen());
  // The stage is 600 wide, so at x = 600 the closed column stands just beyond the right edge.
  EXPECT_DOUBLE_EQ(info->columns()->equipColumn()->x(), 600);
  ASSERT_EQ(info->views().size(), 1u);
  EXPECT_EQ(info->views()[0]->girl(), girl);
  EXPECT_EQ(info->views()[0]->baseLabel(), "c4");
  EXPECT_TRUE(info->views()[0]->stage());

  const auto& bag = role()->bag();
  const auto& slots = info->columns()->slots();
  EXPECT_EQ(slots[0]->prop(), bag->getPropIndex("1", 1)) << "the bag's entry, not the girl's";
  EXPECT_NE(slots[0]->prop(), girl->getEquip(1));
  // The shoes are in the bag but not worn, so their slot is empty.
  EXPECT_EQ(slots[1]->prop(), nullptr);
  EXPECT_EQ(slots[3]->prop(), bag->getPropIndex("2", 1));

  // She puts the shoes on in place of the ring: the ring's slot is emptied, not left showing it.
  auto shoes = std::make_shared<cc::vyx::velisse::data::EquipData>();
  // A record of its own with the shoes' index; the slot still has to end up with the bag's entry
  // "3".
  shoes->parse(piece("3", 1011));
  // The ring leaves type 4 and the shoes arrive in type 2, so one change touches two slots. The
  // screen hears of it through notifyObservers().
  girl->replace(*girl->getEquip(4), shoes);
  girl->notifyObservers();
  EXPECT_EQ(slots[3]->prop(), nullptr);
  EXPECT_EQ(slots[1]->prop(), bag->getPropIndex("3", 1));
  EXPECT_EQ(slots[0]->prop(), bag->getPropIndex("1", 1));

  // Back to the main screen.
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  EXPECT_EQ(rootName(), "MainUI");
  // No observers are left, so the role's girl does not keep calling a screen that is closed.
  EXPECT_EQ(girl->length(), 0u) << "the screen and its view let the girl go";
}

TEST_F(GirlScreens, InfoFromTheMenuPlaysItsEntranceAndIgnoresTabsMeanwhile) {
  roleWithGirl();
  toGame();
  // Raised by hand, as the menu's roll does it, and before the flow, since opening the screen uses
  // the flag up.
  Common::infoActioned = true;
  Navigator::flow(Navigator::GAME_INFO);
  auto info = std::dynamic_pointer_cast<InfoUI>(nav()->ui());
  ASSERT_TRUE(info);
  EXPECT_FALSE(Common::infoActioned);
  EXPECT_TRUE(info->busy());
  EXPECT_FALSE(info->titleBar()->visible());
  EXPECT_FALSE(info->nameText()->visible());
  EXPECT_FALSE(info->renameButton()->visible());
  EXPECT_DOUBLE_EQ(info->pager()->alpha(), 0);
  EXPECT_TRUE(info->columns()->abilityOpen()) << "open from the start of the entrance";

  double elapsed = 0;
  // Small frames and not one long one: the entrance is a queue whose steps each take a frame to
  // start, so a single big step would not pass through all of it. elapsed sums the real total.
  auto step = [&](double ms) {
    for (double t = 0; t < ms; t += 20) {
      frame(20);
      elapsed += 20;
    }
  };
  step(400);
  EXPECT_DOUBLE_EQ(info->pager()->alpha(), 0) << "the pager waits 500 ms";
  click(info->columns()->abilityTab());
  EXPECT_FALSE(info->columns()->sliding()) << "a tab tap during the entrance is ignored";
  // Now at 1000 ms, in the middle of the fade that started at 500, so the pager is neither hidden
  // nor full.
  step(600);
  EXPECT_GT(info->pager()->alpha(), 0);
  EXPECT_LT(info->pager()->alpha(), 1);
  step(1000);
  // At 2000 ms the planned times are used up, but the frames between the steps keep it busy a
  // little longer.
  EXPECT_TRUE(info->busy());
  // At most 100 more steps, so an entrance that never ends fails the test and does not hang it.
  for (int i = 0; i < 100 && info->busy(); ++i) step(20);
  EXPECT_FALSE(info->busy());
  // 500 + 1000 + 300 + 200 ms, and a frame for each step of the queue.
  EXPECT_GE(elapsed, 2000);
  EXPECT_LE(elapsed, 2500);
  EXPECT_TRUE(info->titleBar()->visible());
  EXPECT_TRUE(info->renameButton()->visible());
  const auto& c = info->columns();
  EXPECT_DOUBLE_EQ(c->abilitys()->x(), 0);
  EXPECT_DOUBLE_EQ(c->abilitys()->y(), 110);
  EXPECT_DOUBLE_EQ(c->abilityTab()->x(), 0);
  // The open column stands at 384 and its tab at 432, with the tab at a fifth of the height, 192.
  EXPECT_DOUBLE_EQ(c->equipColumn()->x(), 600 - 216);
  EXPECT_DOUBLE_EQ(c->equipTab()->x(), 600 - 168);
  EXPECT_DOUBLE_EQ(c->equipTab()->y(), 0.2 * 960);
  EXPECT_DOUBLE_EQ(c->equipColumn()->alpha(), 1);

  // Now a tab slides its column closed.
  click(c->abilityTab());
  EXPECT_TRUE(c->sliding());
  settle();
  EXPECT_FALSE(c->abilityOpen());
  // Closed, the left column sits beyond the left edge.
  EXPECT_DOUBLE_EQ(c->abilitys()->x(), -210);
}

TEST_F(GirlScreens, InfoSlotsOpenTheDetailOrTheChoice) {
  roleWithGirl();
  auto info = openInfo();
  ASSERT_TRUE(info);
  const auto& slots = info->columns()->slots();
  // Slot 1 is for shoes, which the girl does not wear, so the tap offers a choice.
  click(slots[1]);
  EXPECT_EQ(popupName(), "AlertPropReplaceItem");
  Navigator::flow(Navigator::CMD_BACK);
  settle();

  auto girls = role()->girls();
  auto ring = role()->bag()->getPropIndex("2", 1);
  // A part of the slot bubbles to it.
  click(slots[3]->frame());
  EXPECT_EQ(popupName(), "AlertPropInfoItem");
  // The detail popup takes its girl and piece from the role, so the tap has to set all three of
  // these.
  EXPECT_EQ(girls->current(), girls->getCurrentGirl());
  EXPECT_EQ(girls->selectEquip(), ring);
  EXPECT_EQ(role()->bag()->current(), ring);

  // The detail swaps the ring for the shoes; back on the screen the slots show the change.
  auto shoes = std::make_shared<cc::vyx::velisse::data::EquipData>();
  shoes->parse(piece("3", 1011));
  auto girl = girls->getCurrentGirl();
  // Unlike the test above, this one sends no notification itself; the slots must be right once the
  // detail closes.
  girl->replace(*girl->getEquip(4), shoes);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->ui(), info);
  EXPECT_EQ(slots[3]->prop(), nullptr);
  EXPECT_EQ(slots[1]->prop(), role()->bag()->getPropIndex("3", 1));
}

// A new guest's girl as the login reply gives her: every ability at level 1, her dress adding to
// one of them. The panel shows her levels, on the screen opened from the menu or at once.
TEST_F(GirlScreens, InfoShowsTheGirlsOwnLevels) {
  Json abilities = Json::array();
  for (int type = 1; type <= 7; ++type)
    abilities.push_back({{"type", type}, {"level", type == 3 ? 21 : 1}, {"org_level", 1}});
  role()->parse({{"gf", Json::array({{{"gf_id", 1},
                                      {"name", "Mia"},
                                      {"ability", abilities},
                                      {"equip", Json::array({piece("1", 1001)})}}})},
                 {"goods", Json::array({piece("1", 1001)})}});
  toGame();
  for (bool fromMenu : {false, true}) {
    SCOPED_TRACE(fromMenu ? "from the menu" : "at once");
    // Chooses the way the screen opens: raised, it plays the entrance; lowered, it stands complete
    // at once.
    Common::infoActioned = fromMenu;
    Navigator::flow(Navigator::GAME_INFO);
    // 4 s of frames, longer than the whole entrance, so both ways have come to rest.
    for (int i = 0; i < 200; ++i) frame(20);
    auto info = std::dynamic_pointer_cast<InfoUI>(nav()->ui());
    ASSERT_TRUE(info);
    for (const auto& row : info->columns()->abilitys()->rows()) {
      ASSERT_TRUE(row && row->text());
      EXPECT_EQ(row->text()->text(), row->type() == 3 ? "1+20" : "1") << "type " << row->type();
    }
    Navigator::flow(Navigator::CMD_BACK);
    settle();
  }
}

// The backdrop stands centred on each girl screen, also when the one before had it decoded
// already.
TEST_F(GirlScreens, BackgroundIsCentredOnEveryGirlScreen) {
  roleWithGirl();
  toGame();
  // The star screen comes twice, so the third round meets a picture that an earlier round already
  // decoded.
  for (int id : {Navigator::GAME_STAR, Navigator::GAME_INFO, Navigator::GAME_STAR}) {
    SCOPED_TRACE(id);
    Navigator::flow(id);
    auto screen = nav()->ui();
    ASSERT_TRUE(screen);
    // The backdrop is the lowest child, beneath everything else.
    auto back = std::dynamic_pointer_cast<cc::vyx::velisse::item::Image>(screen->getChildAt(0));
    ASSERT_TRUE(back);
    // The position depends on the picture's size, so it is not checked before the picture shows.
    frameUntilShown(*back);
    // The picture is larger than the stage, so centring gives negative offsets: -84 and -88.
    EXPECT_EQ(back->x(), (600 - 768) / 2);
    EXPECT_EQ(back->y(), (960 - 1136) / 2);
    Navigator::flow(Navigator::CMD_BACK);
    settle();
  }
}

// The same through the screen: a finger opens the column by its tab and taps the slots.
TEST_F(GirlScreens, FingerOnTheSlotsOpensTheDetailOrTheChoice) {
  roleWithGirl();
  auto info = openInfo();
  ASSERT_TRUE(info);
  const auto& columns = info->columns();
  // A closed column lies outside the stage, where no finger could reach its slots, so the tab
  // comes first.
  velisse_test::tapMiddle(*stage, *columns->equipTab());
  // The slots have to stand still before their middles are tapped.
  settle();
  ASSERT_TRUE(columns->equipOpen());
  const auto& slots = columns->slots();

  velisse_test::tapMiddle(*stage, *slots[3]);
  EXPECT_EQ(popupName(), "AlertPropInfoItem") << "a filled slot opens its piece's detail";
  EXPECT_EQ(role()->bag()->current(), role()->bag()->getPropIndex("2", 1));
  Navigator::flow(Navigator::CMD_BACK);
  settle();
  // A popup still open would lie above the slots and take the next tap.
  ASSERT_EQ(popupName(), "");

  velisse_test::tapMiddle(*stage, *slots[1]);
  EXPECT_EQ(popupName(), "AlertPropReplaceItem") << "an empty slot opens the choice";
}

TEST_F(GirlScreens, RenameRepliesRenameTheGirlOnScreenOrThePlayerOnly) {
  roleWithGirl();
  auto info = openInfo();
  ASSERT_TRUE(info);
  click(info->renameButton());
  bool dialog = false;
  // The dialog is looked for among all children of the layer, since it need not be the one nav()
  // reports.
  for (int i = 0; i < root->popupLayer()->numChildren(); ++i)
    dialog = dialog || std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertEditName>(
                           root->popupLayer()->getChildAt(i)) != nullptr;
  EXPECT_TRUE(dialog);
  info->readDatas(Command::CHANGE_NAME_KEY,
                  platform::Value::fromJson({{"gf_id", 1}, {"name", "Ava"}}));
  EXPECT_EQ(role()->girls()->getGirl(1)->name(), "Ava");
  EXPECT_EQ(info->nameText()->text(), "Ava");
  // Girl id 0 means the player, so the name on the girl's screen stays as it was.
  info->readDatas(Command::CHANGE_NAME_KEY,
                  platform::Value::fromJson({{"gf_id", 0}, {"name", "Me"}}));
  EXPECT_EQ(role()->name(), "Me");
  EXPECT_EQ(info->nameText()->text(), "Ava");
  // Another reply changes nothing; a girl the role lacks is no one.
  info->readDatas(Command::FRIEND_LIST_KEY,
                  platform::Value::fromJson({{"gf_id", 1}, {"name", "X"}}));
  // Girl 7 is not in the role, so neither a girl nor the shown name changes.
  info->readDatas(Command::CHANGE_NAME_KEY,
                  platform::Value::fromJson({{"gf_id", 7}, {"name", "Y"}}));
  EXPECT_EQ(info->nameText()->text(), "Ava");
}

TEST_F(GirlScreens, InfoBuildsAPagePerGirlAndShowsTheFirst) {
  role()->parse(
      {{"gf",
        Json::array({{{"gf_id", 1}, {"name", "Mia"}, {"equip", Json::array({piece("1", 1001)})}},
                     {{"gf_id", 2}, {"name", "Ava"}, {"equip", Json::array({piece("2", 1002)})}}})},
       {"goods", Json::array({piece("1", 1001), piece("2", 1002)})}});
  auto info = openInfo();
  ASSERT_TRUE(info);
  ASSERT_EQ(info->views().size(), 2u);
  // Pages are one stage width apart.
  EXPECT_DOUBLE_EQ(info->views()[1]->x(), 600);
  EXPECT_EQ(info->views()[1]->baseLabel(), "a1");
  EXPECT_EQ(info->girl()->name(), "Mia");
  EXPECT_EQ(info->nameText()->text(), "Mia");
  EXPECT_EQ(info->columns()->slots()[0]->prop(), role()->bag()->getPropIndex("1", 1));
  // The second page exists, but the pager takes no touch, so the slots and the name always belong
  // to the first girl.
  EXPECT_FALSE(info->pager()->touched()) << "no dragging to the second girl";
}

// Nothing is parsed into the role here. Without a girl the screen still opens with its bar and
// with empty slots, so code on it must accept a null girl().
TEST_F(GirlScreens, InfoWithoutAGirlShowsItsBarAtOnce) {
  auto info = openInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->girl(), nullptr);
  EXPECT_TRUE(info->views().empty());
  EXPECT_TRUE(info->titleBar()->visible());
  for (const auto& slot : info->columns()->slots()) EXPECT_EQ(slot->prop(), nullptr);
}

TEST_F(GirlScreens, InfoOffersTheChannelsAccountButton) {
  // Set before the screen opens, because the button is made only when there is a channel.
  Common::platformName = "360";
  auto info = openInfo();
  ASSERT_TRUE(info && info->accountButton());
  // 0.75 * 600 - 58 is 392 and 0.55 * 600 - 58 is 272; the positions are cut to whole pixels.
  EXPECT_DOUBLE_EQ(info->accountButton()->x(), static_cast<int>(0.75 * 600 - 58));
  EXPECT_DOUBLE_EQ(info->renameButton()->x(), static_cast<int>(0.55 * 600 - 58));
}

// --- The stars ----------------------------------------------------------------------------

class StarPages : public GirlScreens {
 protected:
  std::shared_ptr<StarUI> openStars() {
    toGame();
    Navigator::flow(Navigator::GAME_STAR);
    settle();
    return std::dynamic_pointer_cast<StarUI>(nav()->ui());
  }
  // The extra keys are merged last, so a test can also override the standard ones.
  static platform::Value star(const char* name, Json extra, Json equip = Json::array()) {
    Json reply = {{"gf_id", 5}, {"gf_name", name}, {"equip", equip}};
    reply.update(extra);
    return platform::Value::fromJson(reply);
  }
};

TEST_F(StarPages, RankCountGivesPagesAndDotsAndTitlesNumberThePlaceFirst) {
  auto stars = openStars();
  ASSERT_TRUE(stars);
  // A single space until a reply comes, not an empty text.
  EXPECT_EQ(stars->pageTitle()->text(), " ");
  EXPECT_EQ(stars->girl(), nullptr);
  EXPECT_FALSE(stars->claimButton()->visible());

  struct Case {
    // Kept as JSON because the count may arrive as a number, a string or null.
    Json rank;
    int pages;
    int dots;
  };
  // 25 is cut to 10 pages, and a single page needs no dots. "4" is read as a number, while "abc",
  // null and -3 all give no pages.
  for (const Case& c : {Case{25, 10, 10}, Case{1, 1, 0}, Case{"abc", 0, 0}, Case{nullptr, 0, 0},
                        Case{"4", 4, 4}, Case{-3, 0, 0}}) {
    stars->readDatas(Command::SHOW_TOP_STAR_KEY, star("Lin", {{"rank_count", c.rank}}));
    EXPECT_EQ(stars->pageCount(), c.pages) << c.rank;
    EXPECT_EQ(stars->slider()->count(), c.pages) << c.rank;
    EXPECT_EQ(stars->dots()->count(), c.dots) << c.rank;
    EXPECT_DOUBLE_EQ(stars->dots()->x(), static_cast<int>((600 - stars->dots()->width()) / 2));
  }
  // Page 0 uses the row for the star of the day, which has no number.
  EXPECT_EQ(stars->pageTitle()->text(), "Star of the day: Lin");
  // Pages count from 0, so page 3 is place 4. Only the first {n} of "No. {n}: {name} {n}" takes
  // the place; a {n} in the name or after it stays as text.
  EXPECT_EQ(StarUI::titleOf(3, "{n}"), "No. 4: {n} {n}") << "the place goes in before the name";
  EXPECT_EQ(StarUI::titleOf(1, "Su"), "No. 2: Su {n}");
  // A reply without girl keys: an empty page.
  stars->readDatas(Command::SHOW_TOP_STAR_KEY, platform::Value::fromJson({{"rank_count", 3}}));
  // The girl exists but is blank, so she is not null as she was before the first reply.
  EXPECT_EQ(stars->girl()->name(), "");
  EXPECT_FALSE(stars->view()->model()->visible());
}

// The button needs an explicit "not taken", given as false or as 0. A missing key or null hides
// it, so an incomplete reply offers no claim.
TEST_F(StarPages, ClaimShowsOnlyOnTheFirstPageWhileTheReplySaysNotTaken) {
  auto stars = openStars();
  ASSERT_TRUE(stars);
  struct Case {
    Json extra;
    bool shown;
  };
  for (const Case& c : {Case{{{"is_rewarded", false}}, true}, Case{{{"is_rewarded", 0}}, true},
                        Case{{{"is_rewarded", true}}, false}, Case{Json::object(), false},
                        Case{{{"is_rewarded", nullptr}}, false}}) {
    Json extra = c.extra;
    extra["rank_count"] = 3;
    stars->readDatas(Command::SHOW_TOP_STAR_KEY, star("Lin", extra));
    EXPECT_EQ(stars->claimButton()->visible(), c.shown) << c.extra;
  }
  // The last case hid the button, so it is brought back before the reward is claimed.
  stars->readDatas(Command::SHOW_TOP_STAR_KEY,
                   star("Lin", {{"rank_count", 3}, {"is_rewarded", false}}));
  stars->readDatas(
      Command::REWARD_TOP_STAR_KEY,
      platform::Value::fromJson({{"reward", {{"currency", {{{"type", 1}, {"value", 40}}}}}}}));
  EXPECT_FALSE(stars->claimButton()->visible());
  // The currency of type 1 in the reward reached the player's cash.
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 40);
}

TEST_F(StarPages, EachPageFillsItsSlotsAfreshAndTakesNoTapsOnThem) {
  auto stars = openStars();
  ASSERT_TRUE(stars);
  stars->readDatas(Command::SHOW_TOP_STAR_KEY,
                   star("Lin", {{"rank_count", 3}},
                        Json::array({piece("a", 1001), piece("b", 1031), piece("c", 9999)})));
  const auto& slots = stars->columns()->slots();
  ASSERT_TRUE(slots[0]->prop());
  EXPECT_EQ(slots[0]->prop()->id(), 1001);
  EXPECT_EQ(slots[3]->prop()->id(), 1031);
  // The piece without a table row has no slot type and goes nowhere.
  EXPECT_EQ(slots[1]->prop(), nullptr);
  EXPECT_EQ(slots[2]->prop(), nullptr);
  // These pieces belong to someone else, so their slots take no taps, unlike the slots of the
  // player's own screen.
  for (const auto& slot : slots) EXPECT_FALSE(slot->mouseEnabled());
  EXPECT_FALSE(stars->columns()->abilitys()->mouseEnabled());
  EXPECT_TRUE(stars->columns()->abilityOpen());

  // The second girl wears only shoes, so the dress and the ring have to leave their slots.
  stars->readDatas(Command::SHOW_TOP_STAR_KEY,
                   star("Su", {{"rank_count", 3}}, Json::array({piece("d", 1011)})));
  EXPECT_EQ(slots[0]->prop(), nullptr) << "no slot keeps the girl before's piece";
  EXPECT_EQ(slots[3]->prop(), nullptr);
  EXPECT_EQ(slots[1]->prop()->id(), 1011);
}

// --- Another player's girl ----------------------------------------------------------------

TEST_F(GirlScreens, OtherGirlShowsTheReplysOwnRecordsAndChangesNothing) {
  toGame();
  Navigator::flow(Navigator::GAME_INFO_OTHER);
  auto popup = std::dynamic_pointer_cast<AlertOtherGirlInfoUI>(nav()->alert());
  ASSERT_TRUE(popup);
  // Hidden until the reply brings a name.
  EXPECT_FALSE(popup->nameText()->visible());
  EXPECT_TRUE(popup->columns()->abilityOpen());
  EXPECT_TRUE(popup->columns()->equipOpen());
  Json reply = {{"gf_id", 3},
                {"gf_name", "Rin"},
                {"ability", Json::array({{{"type", 1}, {"level", 15}, {"org_level", 12}}})},
                {"equip", Json::array({piece("1", 1001), piece("2", 1011), piece("3", 1031)})}};
  // Goes through the navigator, which has to pass the reply on to the open popup.
  Navigator::readDatas(Command::SHOW_GF_INFO_KEY, platform::Value::fromJson(reply));
  ASSERT_TRUE(popup->girl());
  EXPECT_TRUE(popup->nameText()->visible());
  EXPECT_EQ(popup->nameText()->text(), "Rin");
  EXPECT_EQ(popup->view()->girl(), popup->girl());
  EXPECT_EQ(popup->view()->baseLabel(), "c4");
  const auto& slots = popup->columns()->slots();
  // The player's bag is empty here, so a lookup by index as on the player's own screen would find
  // nothing.
  EXPECT_EQ(slots[0]->prop(), popup->girl()->equips()[0]) << "the reply's own record";
  EXPECT_EQ(slots[2]->prop(), nullptr);
  EXPECT_EQ(slots[3]->prop()->id(), 1031);
  // Level 15 with an own level of 12 shows the 3 that were added.
  EXPECT_EQ(popup->columns()->abilitys()->rows()[0]->text()->text(), "12+3");
  EXPECT_EQ(popup->girl()->length(), 1u) << "only its view observes the girl";

  for (const auto& slot : slots) EXPECT_FALSE(slot->mouseEnabled());
  click(slots[0]);
  EXPECT_EQ(popupName(), "AlertOtherGirlInfoUI") << "a tap on a slot does nothing";
  // The bag's current piece is what a detail popup would show, so it must stay unset.
  EXPECT_EQ(role()->bag()->current(), nullptr);
  click(popup->titleBar()->closeButton());
  EXPECT_EQ(popupName(), "");
}

}  // namespace
