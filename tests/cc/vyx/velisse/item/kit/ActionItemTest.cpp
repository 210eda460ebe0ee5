/*
 * Checks how ActionItem turns milliseconds into frame steps and how labels on a movie's frames
 * chain, loop or end a motion. Each test builds a clip whose label map acts as a small script,
 * calls play with a label and run with an interval, then reads the frame, label and playing state.
 * The fixture's log counts the run and stop events sent along the way. Steps are made by calling
 * run by hand, except in the last test, where the fixture's frames drive the item.
 */
#include "cc/vyx/velisse/item/kit/ActionItem.h"

#include <gtest/gtest.h>

#include "cc/vyx/velisse/support/ItemFixture.h"
#include "support/TestMovies.h"
#include "vorn/utils/ThreadManager.h"

using cc::vyx::velisse::item::ActionItem;
using vorn::utils::ThreadManager;

namespace {

struct Log {
  int runs = 0;
  int stops = 0;
  platform::Listener onStop;
  // The listeners capture a raw pointer to this log, so it must stay in place for as long as the
  // item can send events.
  void listen(ActionItem& item) {
    item.addEventListener(ActionItem::FRAME_RUN,
                          platform::makeListener([this](platform::Event&) { ++runs; }));
    item.addEventListener(ActionItem::FRAME_STOP,
                          platform::makeListener([this](platform::Event&) { ++stops; }));
  }
};

class ActionItemTest : public velisse_test::ItemFixture {
 protected:
  // A model showing a movie of `frames` frames with these labels, ready.
  std::shared_ptr<ActionItem> model(int frames, const std::map<int, std::string>& labels) {
    auto item = std::make_shared<ActionItem>();
    item->setSource(testmovies::clip(frames, labels));
    log.listen(*item);
    return item;
  }
  // Frames count from 1. The movie is dereferenced unchecked, so a source has to be loaded first.
  int frameOf(const ActionItem& item) { return item.movie()->currentFrame(); }
  Log log;
};

}  // namespace

TEST_F(ActionItemTest, StepsOneFramePerThirtyMillisecondsAndAtLeastOne) {
  auto item = model(400, {{1, "a1"}});
  struct Case {
    int interval;
    int steps;
  };
  // Steps are the interval over 30, cut down, but at least one: 59 gives 1, 95 gives 3, and 0
  // still gives 1. The longest case ends on frame 101, well inside the clip.
  for (Case c : {Case{0, 1}, Case{59, 1}, Case{60, 2}, Case{95, 3}, Case{3000, 100}}) {
    // Playing the label again returns to frame 1, so the cases do not add up.
    item->play("a1");
    item->run(c.interval);
    EXPECT_EQ(frameOf(*item), 1 + c.steps) << c.interval;
  }
  // A run call sends one event however many frames it steps: 107 steps here, five events.
  EXPECT_EQ(log.runs, 5);
  EXPECT_EQ(log.stops, 0);
  EXPECT_TRUE(ThreadManager::contains(item));
}

TEST_F(ActionItemTest, LabelCodesChainLoopAndStopMotions) {
  // a1: 1-3, then "#a3" jumps; a3: 6-7, then "R" loops; b: 10-11, "@" at 12; c: 14-15, d at 16.
  auto item = model(
      20, {{1, "a1"}, {4, "#a3"}, {6, "a3"}, {8, "R"}, {10, "b"}, {12, "@"}, {14, "c"}, {16, "d"}});
  item->play("a1");
  // The jump costs no step of its own: the third step lands on the coded frame and ends on 6.
  item->run(30 * 3);  // 2, 3, 4 -> jump to 6
  EXPECT_EQ(frameOf(*item), 6);
  EXPECT_EQ(item->label(), "a3");
  // "R" goes back to the start of the motion now playing, a3, not to a1 where play began.
  item->run(30 * 3);  // 7, 8 -> loop to 6, 7
  EXPECT_EQ(frameOf(*item), 7);
  EXPECT_TRUE(item->playing());

  // Starting b while a3 still loops sends no stop event; the single one counted below comes from
  // "@".
  item->play("b");
  item->run(30 * 2);  // 11, 12 stops there
  EXPECT_EQ(frameOf(*item), 12);
  EXPECT_EQ(log.stops, 1);
  EXPECT_FALSE(item->playing());
  EXPECT_FALSE(ThreadManager::contains(item));

  item->play("c");
  item->run(30 * 2);  // 15, 16 reaches d: back to 15 and stop
  EXPECT_EQ(frameOf(*item), 15);
  EXPECT_EQ(log.stops, 2);
  item->stop();
  EXPECT_EQ(log.stops, 2) << "not playing: nothing";
}

TEST_F(ActionItemTest, WithJumpOffAnyOtherLabelEndsTheMotion) {
  // With jumps off even "@" is just a foreign label: the item ends on frame 2, before it, instead
  // of on frame 3.
  for (const char* code : {"#a3", "R", "@"}) {
    auto item = model(10, {{1, "a1"}, {3, code}, {6, "a3"}});
    item->play("a1", false);
    item->run(30 * 4);
    EXPECT_EQ(frameOf(*item), 2) << code;
    EXPECT_FALSE(item->playing()) << code;
  }
}

TEST_F(ActionItemTest, StepsAfterAStopInTheSameCallFollowTheSameRules) {
  auto item = model(8, {{1, "a1"}, {3, "@"}});
  item->play("a1");
  item->run(30 * 5);  // 2, 3 (stop), 4 and 5 under "@" (a second stop sends nothing), 6
  EXPECT_EQ(frameOf(*item), 6);
  EXPECT_EQ(log.stops, 1);
  EXPECT_EQ(log.runs, 1);
  item->run(30);
  EXPECT_EQ(log.runs, 1) << "stopped: the pump call does nothing";
}

TEST_F(ActionItemTest, TheLastFrameWithoutALaterLabelKeepsTheMotionGoing) {
  auto item = model(4, {{2, "walk"}});
  item->play("walk");
  // Frames 3 and 4, then three calls with no frame left, which still send their run events.
  for (int i = 0; i < 5; ++i) item->run(30);
  EXPECT_EQ(frameOf(*item), 4);
  EXPECT_TRUE(item->playing());
  EXPECT_EQ(log.runs, 5);
  // Frame 4 has no label of its own, so the nearest one before it is reported.
  EXPECT_EQ(item->frameLabel(), "walk");
}

TEST_F(ActionItemTest, AFrameStopListenerMayPlayTheNextMotionAtOnce) {
  auto item = model(10, {{1, "a1"}, {3, "@"}, {5, "b"}});
  // The item stores this listener, so a shared pointer captured in it would form a cycle and keep
  // the item alive.
  std::weak_ptr<ActionItem> weak = item;
  item->addEventListener(ActionItem::FRAME_STOP, platform::makeListener([weak](platform::Event&) {
                           if (auto self = weak.lock()) self->play("b");
                         }));
  item->play("a1");
  item->run(30 * 3);  // 2, 3 stops and plays b at 5, then 6
  EXPECT_EQ(frameOf(*item), 6);
  EXPECT_TRUE(item->playing());
  EXPECT_EQ(item->label(), "b");
}

TEST_F(ActionItemTest, PlayBeforeTheMovieAndUnknownLabelsMoveNothing) {
  auto item = std::make_shared<ActionItem>();
  log.listen(*item);
  item->play("a1", false);
  EXPECT_FALSE(item->playing());
  EXPECT_EQ(item->frameLabel(), "");
  // Bytes are decoded over later frames, so a COMPLETE listener added after this call still hears
  // the event.
  item->setSource(std::make_shared<platform::Bytes>(
      testmovies::bytes(testmovies::movie(6, {{1, "a1"}, {4, "a2"}}))));
  int completes = 0;
  item->addEventListener(platform::Event::COMPLETE,
                         platform::makeListener([&](platform::Event&) { ++completes; }));
  frameUntil([&] { return completes > 0; });
  ASSERT_EQ(completes, 1);
  EXPECT_EQ(frameOf(*item), 1);
  EXPECT_FALSE(item->playing()) << "a loaded movie stands still";
  EXPECT_FALSE(item->movie()->isPlaying());
  EXPECT_EQ(item->label(), "a1");
  EXPECT_FALSE(item->jump());

  item->play("a2");
  item->run(30);
  EXPECT_EQ(frameOf(*item), 5);
  // An unknown label ends the running motion without a stop event and leaves the picture on frame
  // 5, though the name is taken over.
  item->play("nowhere");
  EXPECT_EQ(item->label(), "nowhere");
  EXPECT_EQ(frameOf(*item), 5);
  EXPECT_FALSE(item->playing());
  EXPECT_FALSE(ThreadManager::contains(item));
  item->run(30);
  EXPECT_EQ(log.runs, 1);
  EXPECT_EQ(log.stops, 0);

  // A text is no source for a model.
  auto shown = item->movie();
  item->setSource(std::string("ui/loading.dbs"));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(item->movie(), shown);
  EXPECT_EQ(completes, 1);
  item->dispose();
  EXPECT_FALSE(ThreadManager::contains(item));
}

TEST_F(ActionItemTest, RunsOnTheFramePump) {
  auto item = model(50, {{1, "a1"}});
  item->play("a1");
  for (int i = 0; i < 3; ++i) frame(30);
  // Lower bounds only: two pump calls of one step each already lead from frame 1 to 3.
  EXPECT_GE(frameOf(*item), 3);
  EXPECT_GE(log.runs, 2);
}
