/*
 * Drives a TouchGirlItem the way a player would, with presses, moves and releases injected in
 * stage coordinates, and checks the counter, motion, row and camera that follow. The fixture puts
 * a small movie and two tables in place, and build() then creates the item and runs frames until
 * its movie is there. A gesture ends in a reaction that blocks further presses until its motion
 * stops, so the tests call endMotion() between gestures. Tables have to be in place before an item
 * is constructed, because zones and camera are read from them then.
 */
#include "cc/vyx/velisse/item/touch/TouchGirlItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/touch/LpItem.h"
#include "cc/vyx/velisse/item/touch/TouchItem.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "platform/media/TestAudio.h"
#include "support/TestMovies.h"
#include "vorn/data/DataManager.h"
#include "vorn/media/SoundManager.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::LpItem;
using cc::vyx::velisse::item::TouchGirlItem;
using cc::vyx::velisse::item::TouchItem;

namespace {

// The zones on a 640 x 1136 stage, y counted up from the bottom in the table:
//   1 (worth 5):  x 100-400, stage y 436-836;
//   2 (worth -3): x 400-520, stage y 436-836, right of zone 1;
//   3 (worth 0):  x 100-400, stage y 836-1036, under zone 1;
//   4 (worth 6):  x 300-400, stage y 336-536, over the top of zone 1 (it wins where they meet).
constexpr const char* kAreas =
    "1:100,300,400,300,400,700,100,700:2:400,300,520,300,520,700,400,700:"
    "3:100,100,400,100,400,300,100,300:4:300,600,400,600,400,800,300,800";

struct Point {
  double x, y;
};
constexpr Point kKind{200, 600};     // zone 1
constexpr Point kHurt{460, 600};     // zone 2
constexpr Point kNeutral{200, 900};  // zone 3
constexpr Point kOverlap{350, 480};  // zones 1 and 4
constexpr Point kOutside{50, 600};

class TouchGirlItemTest : public velisse_test::ItemFixture {
 protected:
  // The tables are filled last and no item is built here, so a test can still replace assets,
  // tables or the random source before it calls build().
  void SetUp() override {
    ItemFixture::SetUp();
    startRoot();
    // w1 loops; every reaction runs two frames to its stop label.
    putAsset("tex/Stand0.dbs", testmovies::bytes(testmovies::movie(16, {{1, "w1"},
                                                                        {3, "R"},
                                                                        {4, "h1"},
                                                                        {6, "@"},
                                                                        {7, "h2"},
                                                                        {9, "@"},
                                                                        {10, "n1"},
                                                                        {12, "@"},
                                                                        {13, "n2"},
                                                                        {15, "@"}})));
    tables();
  }

  // The random source and the playing sounds are shared by the whole process, so both are reset
  // here. The item goes first, while the stage it sits on still exists.
  void TearDown() override {
    if (girl) girl->remove();
    girl.reset();
    vorn::media::SoundManager::stopAll();
    Common::setRandom(nullptr);
    ItemFixture::TearDown();
  }

  // The touch rows: the start row, one entered at 10 with a zoom, one at 100 shrinking.
  static void tables(const std::string& areas = kAreas,
                     const std::string& cameras = "320,600,2:0,0,0.5",
                     const std::string& startCamera = "0") {
    // Clearing first lets a test call this several times, each call replacing the rows of the one
    // before.
    vorn::data::DataManager::dispose(true);
    // A zone of type n takes its worth from column a-n of the start row. The 99s in the second row
    // are there to show up in the counter if a later row's values were ever read.
    velisse_test::addTable(
        "sys_touch",
        {"id", "w_action", "c_action", "h_action", "h_sound", "n_action", "n_sound", "camera",
         "nextid", "need_value", "a1", "a2", "a3", "a4"},
        {{"1_1_1", "w1", "1", "h1", "t_happy", "n1", "t_angry", startCamera, "1_1_2", "0", "5",
          "-3", "0", "6"},
         {"1_1_2", "w1", "1", "h2", "0", "n2", "0", "1", "1_1_3", "10", "99", "99", "99", "99"},
         {"1_1_3", "w1", "1", "h2", "0", "n2", "0", "2", "0", "100", "1", "1", "1", "1"}});
    // The row is keyed by the waiting motion, w1. Camera entries are x,y,zoom triples split by
    // colons, and a touch row picks one counting from 1, with 0 for none.
    velisse_test::addTable("sys_touch_area", {"id", "area", "camera"}, {{"w1", areas, cameras}});
  }

  // The screen built and on the stage; its model loaded when asked.
  void build(bool load = true) {
    girl = std::make_shared<TouchGirlItem>();
    root->application()->addChild(girl);
    if (load) frameUntil([&] { return girl->model()->movie() != nullptr; });
  }

  void down(Point p) { stage->injectMouseDown(p.x, p.y); }
  void move(Point p) { stage->injectMouseMove(p.x, p.y); }
  void up(Point p) { stage->injectMouseUp(p.x, p.y); }
  void tap(Point p) {
    down(p);
    up(p);
  }
  // Lets the reaction's motion run to its stop.
  void endMotion() {
    // The limit of 50 frames makes a reaction that never stops fail the next expectation rather
    // than hang the run.
    for (int i = 0; i < 50 && girl->reacting(); ++i) frame(30);
  }
  std::string shownCounter() const { return girl->counterItem()->label()->text(); }
  // The values come in the order of the zones in the area cell, which is also the order in which
  // zones() holds them.
  std::vector<std::int32_t> values() const {
    std::vector<std::int32_t> out;
    for (const auto& zone : girl->zones()) out.push_back(zone->touchData()->value());
    return out;
  }

  std::shared_ptr<TouchGirlItem> girl;
};

}  // namespace

TEST_F(TouchGirlItemTest, BuildsTheModelZonesAndControlsAndWaitsOnTheStartRow) {
  // The zone colour is this draw times 0xFFFFFF with the fraction cut: 0.5 gives 8388607.5, hence
  // the 0x7FFFFF expected below.
  Common::setRandom([] { return 0.5; });
  build();
  EXPECT_DOUBLE_EQ(girl->model()->scaleX(), 0.8);
  EXPECT_DOUBLE_EQ(girl->model()->x(), 320);
  EXPECT_DOUBLE_EQ(girl->model()->y(), 1136);
  EXPECT_TRUE(girl->modelLayer()->contains(girl->model()));
  EXPECT_TRUE(girl->modelLayer()->contains(girl->zoneLayer()));
  // The layer takes the mouse as a whole, with the hidden zone layer as its hit area, so the zones
  // decide where she can be touched although nobody sees them.
  EXPECT_FALSE(girl->modelLayer()->mouseChildren());
  EXPECT_FALSE(girl->zoneLayer()->visible());
  EXPECT_EQ(girl->modelLayer()->hitArea(), girl->zoneLayer());

  ASSERT_EQ(girl->zones().size(), 4u);
  EXPECT_EQ(values(), (std::vector<std::int32_t>{5, -3, 0, 6}));
  auto first = girl->zones()[0];
  EXPECT_EQ(first->touchData()->type(), 1);
  EXPECT_EQ(first->touchData()->count(), 0);
  // Eight strings are four corners, each an x and a y.
  EXPECT_EQ(first->touchData()->area().size(), 8u);
  EXPECT_EQ(first->colour(), 0x7FFFFFu);
  // y counts up from the bottom: the table's 300-700 is the stage's 436-836.
  EXPECT_EQ(girl->zoneAt({101, 835}), first);
  EXPECT_EQ(girl->zoneAt({101, 437}), first);
  // Stage y 430 is 706 in the table, just past the zone's edge at 700. At x 101 zone 4 is out of
  // reach too, so nothing is hit.
  EXPECT_EQ(girl->zoneAt({101, 430}), nullptr);
  EXPECT_EQ(girl->zoneAt({kOverlap.x, kOverlap.y}), girl->zones()[3]) << "the later zone wins";

  EXPECT_DOUBLE_EQ(girl->counterItem()->x(), 10);
  EXPECT_DOUBLE_EQ(girl->counterItem()->y(), 40);
  EXPECT_EQ(shownCounter(), "0");
  EXPECT_EQ(girl->pointerLabel()->text(), "[0,0]");
  EXPECT_DOUBLE_EQ(girl->pointerLabel()->x(), 10);
  EXPECT_DOUBLE_EQ(girl->zoneButton()->y(), 100);
  EXPECT_DOUBLE_EQ(girl->modelLayer()->scaleX(), 1);

  EXPECT_EQ(girl->row(), "1_1_1");
  EXPECT_EQ(girl->model()->label(), "w1");
  EXPECT_TRUE(girl->model()->jump());
  EXPECT_TRUE(girl->model()->playing());
  for (int i = 0; i < 10; ++i) frame(30);
  EXPECT_TRUE(girl->model()->playing()) << "the waiting motion loops";
}

// A tap on a zone worth more than 0 adds half its value as a whole number, so 5 gives 2 and 6
// gives 3. The other zones add their full value, and one worth 0 still plays the negative motion.
TEST_F(TouchGirlItemTest, TapsCountHalfOnKindZonesAndWholeOnTheOthers) {
  build();
  struct Case {
    Point at;
    std::int32_t gain;
    const char* motion;
  };
  // One item serves all the cases, so the counter runs on: 2, then -1, still -1, and 2 again.
  std::int32_t expected = 0;
  for (Case c : {Case{kKind, 2, "h1"}, Case{kHurt, -3, "n1"}, Case{kNeutral, 0, "n1"},
                 Case{kOverlap, 3, "h1"}}) {
    down(c.at);
    // A zone worth 0 or less reacts at the press itself.
    bool atOnce = c.gain <= 0;
    // A press on a kind zone has to wait, since it may still turn into a stroke; there the
    // reaction starts only at the release.
    EXPECT_EQ(girl->reacting(), atOnce) << c.motion;
    up(c.at);
    expected += c.gain;
    EXPECT_EQ(girl->counter(), expected) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(girl->reacting());
    EXPECT_EQ(girl->model()->label(), c.motion);
    EXPECT_FALSE(girl->pressing());
    EXPECT_EQ(girl->state(), TouchGirlItem::IDLE);

    // Zone 1 would add 2 if this tap were heard, so an unchanged counter shows that it was
    // dropped.
    tap(kKind);
    EXPECT_EQ(girl->counter(), expected) << "no press while she reacts";
    endMotion();
    EXPECT_FALSE(girl->reacting());
    EXPECT_EQ(shownCounter(), std::to_string(expected));
    EXPECT_EQ(girl->model()->label(), "w1");
  }
  tap(kOutside);
  EXPECT_FALSE(girl->reacting());
  EXPECT_FALSE(girl->pressing());
  EXPECT_EQ(girl->counter(), expected);
}

TEST_F(TouchGirlItemTest, PressesBeforeTheModelHasLoadedAreIgnored) {
  build(false);
  ASSERT_FALSE(girl->model()->movie());
  tap(kKind);
  // A hurting zone reacts at the press, so a press alone is enough to show that nothing is heard
  // yet.
  down(kHurt);
  EXPECT_FALSE(girl->pressing());
  EXPECT_FALSE(girl->reacting());
  EXPECT_EQ(girl->counter(), 0);
  frameUntil([&] { return girl->model()->movie() != nullptr; });
  // The ignored press on kHurt was never released, and it must not get in the way of this one.
  tap(kKind);
  EXPECT_EQ(girl->counter(), 2);
}

// Distances are compared squared: a move counts only when it is more than 25 from the last counted
// point. The stroke sum adds up those squares, not the lengths.
TEST_F(TouchGirlItemTest, MovesOfFiveUnitsOrLessNeitherCountNorMoveTheLastPoint) {
  build();
  down(kKind);
  move({kKind.x + 5, kKind.y});  // 25 from the press point: not more
  EXPECT_EQ(girl->state(), TouchGirlItem::PRESSED);
  // 3 and 4 make 9 + 16 = 25, again exactly on the limit and so not counted.
  move({kKind.x + 3, kKind.y + 4});
  EXPECT_EQ(girl->state(), TouchGirlItem::PRESSED);
  EXPECT_DOUBLE_EQ(girl->strokeSum(), 0);
  up({kKind.x + 3, kKind.y + 4});
  EXPECT_EQ(girl->counter(), 2) << "still a tap";
  endMotion();

  down(kKind);
  // 6 units make 36, the first move past the limit, which turns the press into a stroke.
  move({kKind.x + 6, kKind.y});
  EXPECT_EQ(girl->state(), TouchGirlItem::STROKING);
  // Steps of 4 from there: each second one is 8 from the last counted point.
  std::vector<double> sums;
  for (int i = 1; i <= 4; ++i) {
    move({kKind.x + 6 + 4 * i, kKind.y});
    sums.push_back(girl->strokeSum());
  }
  // The steps of 4 make 16 and are skipped, but the last point stays where it was, so the next one
  // measures 8 and adds 64: 36, 100, 100, 164. If skipped moves shifted the last point, the sum
  // would stay at 36.
  EXPECT_EQ(sums, (std::vector<double>{36, 100, 100, 164}));
  up({kKind.x + 22, kKind.y});
  EXPECT_EQ(girl->counter(), 4) << "a short stroke counts half";
  EXPECT_EQ(girl->model()->label(), "h1");
}

// A stroke is long once its sum passes 10000, and it then reacts without waiting for the release.
// The zone's own count of long strokes decides whether it adds the full value or half.
TEST_F(TouchGirlItemTest, OnlyAZonesFirstLongStrokeCountsFullValue) {
  build();
  // Steps of 6 to and fro along y 700, inside zone 1 only.
  auto stroke = [&](int steps) {
    double x = 200;
    double dx = 6;
    down({x, 700});
    // The loop also ends when the press does, so a caller can ask for more steps than the reaction
    // needs.
    for (int i = 0; i < steps && girl->pressing(); ++i) {
      // Turning back between 110 and 390 keeps the stroke inside zone 1. Past x 400 it would slide
      // into zone 2 and end early.
      if (x + dx > 390 || x + dx < 110) dx = -dx;
      x += dx;
      move({x, 700});
    }
    return x;
  };
  double x = stroke(277);
  EXPECT_TRUE(girl->pressing());
  // 277 steps of 36 make 9972, just short of 10000; one more makes 10008.
  EXPECT_DOUBLE_EQ(girl->strokeSum(), 277 * 36);
  EXPECT_FALSE(girl->reacting());
  // The step goes whichever way stays inside the zone. Its length is 6 either way, so it adds the
  // same 36.
  move({x + (x + 6 > 390 ? -6 : 6), 700});
  EXPECT_TRUE(girl->reacting()) << "the 278th step passes 10000";
  EXPECT_FALSE(girl->pressing());
  EXPECT_EQ(girl->counter(), 5);
  EXPECT_EQ(girl->zones()[0]->touchData()->count(), 1);
  up({x, 700});
  EXPECT_EQ(girl->counter(), 5) << "the release after a reaction adds nothing";
  endMotion();

  // The reaction comes at the 278th step, and the rest of the 300 are not made. Half of 5 takes
  // the counter from 5 to 7.
  stroke(300);
  EXPECT_EQ(girl->counter(), 7) << "later long strokes count half";
  EXPECT_EQ(girl->zones()[0]->touchData()->count(), 2);
  up({200, 700});
  endMotion();

  // Long strokes on a zone worth 0 or less cannot begin: its press reacts at once.
  down(kHurt);
  move({kHurt.x + 10, kHurt.y});
  // The press alone took 3 from 7; the move after it finds no press to continue.
  EXPECT_EQ(girl->counter(), 4);
  EXPECT_EQ(girl->zones()[1]->touchData()->count(), 0);
}

// Which zone is charged depends on the zone entered: a hurting one counts itself at full value,
// while a kind one leaves the half value to the zone where the press began.
TEST_F(TouchGirlItemTest, SlidingIntoAnotherZoneEndsTheStrokeAtOnce) {
  build();
  // Into a hurting zone: her negative reaction for that zone.
  down({380, 600});
  move({386, 600});
  move({410, 600});
  EXPECT_TRUE(girl->reacting());
  // The short stroke already begun in zone 1 is dropped, otherwise its 2 would make this -1.
  EXPECT_EQ(girl->counter(), -3);
  EXPECT_EQ(girl->model()->label(), "n1");
  up({410, 600});
  endMotion();

  // Into another kind zone: a tap on the first one.
  down({350, 700});
  move({350, 690});
  // At (350, 500) zones 1 and 4 overlap and the later one wins, so this counts as entering zone 4.
  move({350, 500});
  EXPECT_TRUE(girl->reacting());
  // Half of zone 1's 5 is added to -3. Zone 4's half of 6 would have given 0.
  EXPECT_EQ(girl->counter(), -1);
  EXPECT_EQ(girl->model()->label(), "h1");
  up({350, 500});
  EXPECT_EQ(girl->counter(), -1);
}

TEST_F(TouchGirlItemTest, LeavingEveryZoneEndsTheGestureAsAReleaseDoes) {
  build();
  down(kKind);
  move({kKind.x + 10, kKind.y});
  move(kOutside);
  EXPECT_TRUE(girl->reacting()) << "a short stroke";
  EXPECT_EQ(girl->counter(), 2);
  EXPECT_EQ(girl->state(), TouchGirlItem::IDLE);
  endMotion();

  // With no move inside the zone first, the press is still a tap when the pointer leaves.
  down(kKind);
  move(kOutside);
  EXPECT_TRUE(girl->reacting()) << "a tap";
  EXPECT_EQ(girl->counter(), 4);
  up(kOutside);
  endMotion();

  // Moves and releases are heard only while a press lasts.
  move(kKind);
  up(kKind);
  EXPECT_FALSE(girl->reacting());
  EXPECT_EQ(girl->counter(), 4);
}

// The next row's need_value is 10, so three taps of 3 fall short at 9 and the fourth reaches 12.
// The row changes only when that reaction's motion has ended, and the new row's camera is applied
// with it.
TEST_F(TouchGirlItemTest, TheRowMovesOnAfterTheReactionThatReachesItsNeedAndTheCameraFollows) {
  build();
  for (int i = 0; i < 3; ++i) {
    tap(kOverlap);  // 3 each
    endMotion();
  }
  EXPECT_EQ(girl->counter(), 9);
  EXPECT_EQ(girl->row(), "1_1_1");
  tap(kOverlap);
  EXPECT_EQ(girl->row(), "1_1_1") << "only once the motion has stopped";
  endMotion();
  EXPECT_EQ(girl->counter(), 12);
  EXPECT_EQ(shownCounter(), "12");
  EXPECT_EQ(girl->row(), "1_1_2");
  // Zoom 2 about (320, 600): x = 320 - 320 * 2, y = 1136 - (1136 - 600) * 2.
  EXPECT_DOUBLE_EQ(girl->modelLayer()->scaleX(), 2);
  EXPECT_DOUBLE_EQ(girl->modelLayer()->scaleY(), 2);
  EXPECT_DOUBLE_EQ(girl->modelLayer()->x(), -320);
  EXPECT_DOUBLE_EQ(girl->modelLayer()->y(), 64);
  EXPECT_EQ(girl->model()->label(), "w1");

  // The zones zoom with her and keep the start row's values: the middle of zone 4, (350, 436)
  // in the layer, lands at (380, 936) on the stage.
  EXPECT_EQ(girl->zoneAt({380, 936}), girl->zones()[3]);
  // The second row's 99s would show here if the zones were filled again on a row change.
  EXPECT_EQ(values(), (std::vector<std::int32_t>{5, -3, 0, 6}));
  tap({380, 936});
  EXPECT_EQ(girl->counter(), 15);
  // The motion does come from the new row: h2 in place of h1.
  EXPECT_EQ(girl->model()->label(), "h2");
  endMotion();
  EXPECT_EQ(girl->row(), "1_1_2") << "100 not reached";
}

// The layer is shifted only for a zoom above 1. At 0.5 the scale applies but the layer stays at
// the origin, and at 1 the formula would give y 600 where 0 is expected. Fractions in the centre
// are dropped, so 320.7,600.2 lands where 320,600 does.
TEST_F(TouchGirlItemTest, CameraEntriesThatAreMissingOrBrokenLeaveScaleOneAtTheOrigin) {
  struct Case {
    const char* cameras;
    const char* camera;
    double scale, x, y;
  };
  for (Case c : {Case{"320,600,2", "1", 2, -320, 64}, Case{"320,600,0.5", "1", 0.5, 0, 0},
                 Case{"320,600,1", "1", 1, 0, 0}, Case{"320,600,2", "0", 1, 0, 0},
                 Case{"320,600,2", "-1", 1, 0, 0}, Case{"320,600,2", "2", 1, 0, 0},
                 Case{"320,600", "1", 1, 0, 0}, Case{"a,600,2", "1", 1, 0, 0},
                 Case{"320,600,x", "1", 1, 0, 0}, Case{"320,600,0", "1", 1, 0, 0},
                 Case{"320,600,-2", "1", 1, 0, 0}, Case{"", "1", 1, 0, 0},
                 Case{"320.7,600.2,2", "1", 2, -320, 64}}) {
    tables(kAreas, c.cameras, c.camera);
    // The item is never put on a stage, so what is checked here was set up by its construction
    // alone.
    auto item = std::make_shared<TouchGirlItem>();
    std::string label = std::string(c.cameras) + " #" + c.camera;
    EXPECT_DOUBLE_EQ(item->modelLayer()->scaleX(), c.scale) << label;
    EXPECT_DOUBLE_EQ(item->modelLayer()->scaleY(), c.scale) << label;
    EXPECT_DOUBLE_EQ(item->modelLayer()->x(), c.x) << label;
    EXPECT_DOUBLE_EQ(item->modelLayer()->y(), c.y) << label;
    item->dispose();
  }
}

// The cell is read as pairs of type and corner list. A zone needs a numeric type and at least
// three complete numeric corners. A bad pair is skipped without losing its place, so in the
// longest case 2 is dropped, 3 is kept and the lone 4 at the end is ignored.
TEST_F(TouchGirlItemTest, ZoneCellsThatAreNoPolygonMakeNoZone) {
  struct Case {
    const char* areas;
    std::vector<std::int32_t> types;
  };
  for (const Case& c :
       {Case{"1:0,0,10,0,10,10", {1}}, Case{"1:0,0,10,0,10", {}}, Case{"1:0,0,10,0", {}},
        Case{"1:0,0,x,0,10,10", {}}, Case{"1:0,0,,0,10,10", {}}, Case{"z:0,0,10,0,10,10", {}},
        Case{"1", {}}, Case{"", {}}, Case{"2:0,0,10,0,10:3:0,0,10,0,10,10:4", {3}},
        Case{"9:0,0,10,0,10,10", {9}}}) {
    tables(c.areas);
    auto item = std::make_shared<TouchGirlItem>();
    std::vector<std::int32_t> types;
    for (const auto& zone : item->zones()) types.push_back(zone->touchData()->type());
    EXPECT_EQ(types, c.types) << c.areas;
    EXPECT_EQ(item->zoneLayer()->numChildren(), static_cast<int>(c.types.size())) << c.areas;
    // A type without its column is worth 0.
    for (const auto& zone : item->zones())
      if (zone->touchData()->type() == 9) {
        // The touch table has no column a9.
        EXPECT_EQ(zone->touchData()->value(), 0);
      }
    item->dispose();
  }
}

// With a height of 100 the last pair, 10,20, becomes the first point (10, 80), and the first pair,
// 0,0, ends up last at (0, 100).
TEST_F(TouchGirlItemTest, APolygonIsDrawnFromItsLastPairToItsFirst) {
  auto outline = TouchItem::outline({"0", "0", "10", "0", "10", "20"}, 100);
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->size(), 3u);
  EXPECT_DOUBLE_EQ((*outline)[0].x, 10);
  EXPECT_DOUBLE_EQ((*outline)[0].y, 80);
  EXPECT_DOUBLE_EQ((*outline)[2].x, 0);
  EXPECT_DOUBLE_EQ((*outline)[2].y, 100);

  // The colour comes from the shared random source, kept inside 0 to 0xFFFFFF.
  auto zone = std::make_shared<TouchItem>();
  auto data = std::make_shared<cc::vyx::velisse::data::TouchData>();
  data->setArea({"0", "0", "10", "0", "10", "20"});
  for (auto [draw, colour] : {std::pair{0.0, 0u}, std::pair{0.25, 0x3FFFFFu},
                              std::pair{7.0, 0xFFFFFFu}, std::pair{-1.0, 0u}}) {
    Common::setRandom([draw] { return draw; });
    // Setting the same data again still draws a new colour. 0.25 gives 4194303.75, cut to
    // 0x3FFFFF; 7 and -1 are held to the ends of the range.
    zone->setTouchData(data);
    EXPECT_EQ(zone->colour(), colour) << draw;
  }
  EXPECT_FALSE(zone->graphics().empty());
  // The zone shares this data object, so a new render sees the change. One corner is no polygon,
  // and the old shape has to be cleared.
  data->setArea({"0", "0"});
  zone->render();
  EXPECT_TRUE(zone->graphics().empty());
}

TEST_F(TouchGirlItemTest, ThePointerLabelFollowsEveryMoveOnTheStage) {
  build();
  move({12, 34});
  EXPECT_EQ(girl->pointerLabel()->text(), "[12,34]");
  move({kKind.x, kKind.y});
  EXPECT_EQ(girl->pointerLabel()->text(), "[200,600]");
  // Disposing must stop the item listening to the stage; the label itself can still be read
  // afterwards.
  girl->dispose();
  move({1, 2});
  EXPECT_EQ(girl->pointerLabel()->text(), "[200,600]") << "not after dispose";
}

TEST_F(TouchGirlItemTest, TheZoneButtonShowsAndHidesTheZones) {
  putAsset("ui/button/use.png", testmovies::png(40, 40, 0xFF336699));
  build();
  // The button's picture is decoded off the main thread.
  frameUntil([&] { return girl->zoneButton()->getBounds(nullptr).width >= 40; });
  // frameUntil may give up, so the width is checked again before a tap that relies on the picture
  // being there.
  ASSERT_GE(girl->zoneButton()->getBounds(nullptr).width, 40);
  // This point lies left of every zone, so the tap reaches the button alone and leaves the counter
  // as it is.
  tap({15, 105});
  EXPECT_TRUE(girl->zoneLayer()->visible());
  tap({kKind.x, kKind.y});
  EXPECT_EQ(girl->counter(), 2);
  endMotion();
  tap({15, 105});
  EXPECT_FALSE(girl->zoneLayer()->visible());
}

// The movie has no label "gone", so the reaction starts and ends within the tap: the value is
// added and she is back in w1 without a frame being run.
TEST_F(TouchGirlItemTest, AReactionWhoseMotionTheMovieLacksEndsAtOnce) {
  vorn::data::DataManager::dispose(true);
  velisse_test::addTable("sys_touch",
                         {"id", "w_action", "c_action", "h_action", "camera", "nextid", "a1"},
                         {{"1_1_1", "w1", "0", "gone", "0", "0", "4"}});
  velisse_test::addTable("sys_touch_area", {"id", "area", "camera"}, {{"w1", kAreas, ""}});
  build();
  EXPECT_FALSE(girl->model()->jump()) << "c_action other than 1";
  tap(kKind);
  EXPECT_FALSE(girl->reacting());
  EXPECT_EQ(girl->counter(), 2);
  EXPECT_EQ(shownCounter(), "2");
  EXPECT_EQ(girl->model()->label(), "w1");
  // No endMotion() is needed here, since the first reaction no longer blocks presses.
  tap(kKind);
  EXPECT_EQ(girl->counter(), 4);
  // A hurting zone without an n_action or n_sound cell: nothing plays, the count still moves.
  tap(kHurt);
  // This table has no a2 column either, so the zone is worth 0 and 4 stays 4.
  EXPECT_EQ(girl->counter(), 4);
}

TEST_F(TouchGirlItemTest, TheCounterShowsItsValueOverTheHeart) {
  auto lp = std::make_shared<LpItem>();
  EXPECT_DOUBLE_EQ(lp->width(), 196);
  EXPECT_DOUBLE_EQ(lp->height(), 60);
  // The picture's source can hold more than one kind of value; get_if gives null unless it is an
  // asset entry, and the assertion below also rejects an empty one.
  auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&lp->picture()->source());
  ASSERT_TRUE(entry && *entry);
  EXPECT_NE((*entry)->path().find("assets/ui/item/heart_piont.png"), std::string::npos);
  // The assets folder must be put in front of the path only once.
  EXPECT_EQ((*entry)->path().find("assets/assets"), std::string::npos);
  EXPECT_EQ(lp->label()->text(), "0");
  EXPECT_DOUBLE_EQ(lp->label()->x(), 68);
  EXPECT_DOUBLE_EQ(lp->label()->y(), (50 - lp->label()->height()) / 2);
  lp->setValue("-12");
  EXPECT_EQ(lp->label()->text(), "-12");
  lp->dispose();
}

TEST_F(TouchGirlItemTest, ReactionsPlayTheRowsSoundUnlessItIsNamedZero) {
  putAsset("media/t_happy.mp3", testaudio::wav(2000));
  putAsset("media/t_angry.mp3", testaudio::wav(2000));
  build();
  using vorn::media::SoundManager;
  // Sounds are looked up by their resolved path, so the names are resolved here before the lookup.
  auto place = [](const char* name) {
    return Common::getPath(std::string("media/") + name + ".mp3",
                           Common::READ_PATH | Common::URL_PATH);
  };
  tap(kKind);
  EXPECT_TRUE(SoundManager::contains(place("t_happy")));
  endMotion();
  tap(kHurt);
  EXPECT_TRUE(SoundManager::contains(place("t_angry")));
  endMotion();
  SoundManager::stopAll();
  // Into the second row, whose sounds are "0".
  for (int i = 0; i < 4; ++i) {
    // The two taps above left the counter at -1, so four taps of 3 bring it to 11, past the 10
    // that the second row needs.
    tap(kOverlap);
    endMotion();
  }
  ASSERT_EQ(girl->row(), "1_1_2");
  // The taps on the way here played t_happy again, and it has to be gone before the size can show
  // that this row adds no sound.
  SoundManager::stopAll();
  tap({380, 936});  // zone 4 under the zoom
  EXPECT_EQ(girl->model()->label(), "h2");
  EXPECT_EQ(SoundManager::size(), 0u);
  endMotion();
}
