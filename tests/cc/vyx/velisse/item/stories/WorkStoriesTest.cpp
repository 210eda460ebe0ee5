// The job stories: the popup's end rule by story type, the operation that places it in a
// sequence, and the presentation that plays one story before a function.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/WorkStoryAction.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/item/stories/StoryFixture.h"
#include "cc/vyx/velisse/utils/WorkStoryOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::action::WorkStoryAction;
using cc::vyx::velisse::item::AlertWorkStoryItem;
using cc::vyx::velisse::utils::WorkStoryOper;
using vorn::utils::opers::Oper;

// Every test starts from the same small script and job table, with a result popup already open.
// The operation tests make a WorkStoryOper, start it with execute() and push it on with run(16),
// while the action tests let frame() do the pumping. Both read the outcome in two places: the
// story pointer kept in the role's job, and the popup with its dialog box. onward() stands for the
// player moving the text on.
class WorkStoriesTest : public velisse_test::StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    // Each row names the next one and "0" ends a chain. The w and l chains have two rows each, so
    // a step inside a chain can be told from the jump out of one chain into the other.
    stories({line("w1", "连胜一", "w2"), line("w2", "连胜二", "0"), line("l1", "失落一", "l2"),
             line("l2", "失落二", "0"), line("s1", "开始", "0")});
    // The three jobs cover the outcomes of looking up a lost story: 101 finds l1, 102 holds "0"
    // for none, and 103 names a row that the script above does not have.
    table("sys_job", {"id", "name", "lost_plot"},
          {{"101", "Shop", "l1"}, {"102", "Hall", "0"}, {"103", "Club", "nowhere"}});
    role()->tasks()->parse({{"list", {{{"id", 5}, {"state", 1}}}}});
    toGame();
    // A job popup stays open beneath every story.
    Navigator::flow(Navigator::GAME_WORK_RESULT);
    // Kept so that a test can show that a story neither replaces nor hides the popup that was open
    // before it.
    under_ = nav()->alert();
  }

  void job(int id) { role()->job()->setId(id); }
  // The role file's note of task 5, changed so that a later write shows in the file.
  static void mark(int tstate) { role()->tasks()->task()->setTstate(tstate); }
  // Reads the saved copy and not the live task, so a changed mark shows up here only once the role
  // has been written again. An empty list gives -1, which no test uses as a mark.
  static int savedMark() {
    auto saved = savedTasks();
    return saved->list().empty() ? -1 : saved->list()[0]->tstate();
  }

  platform::DisplayObjectPtr under_;
};

TEST_F(WorkStoriesTest, OperationWritesThePointerPlacesTheStoryOverTheStepsAndRemovesIt) {
  // A stale pointer is planted first, so the later 2 and "w1" can only have come from the
  // operation.
  role()->job()->story()->setType(5);
  role()->job()->story()->setOid("old");
  mark(1);
  auto oper = std::make_shared<WorkStoryOper>(2, "w1");
  int after = 0;
  // The counter stands behind the story in the queue, so it stays at 0 until the queue has moved
  // past the operation.
  auto queue = std::make_shared<vorn::utils::opers::Queue>(std::vector<vorn::utils::opers::OperPtr>{
      oper, std::make_shared<vorn::utils::opers::FunctionOper>([&after] { ++after; })});
  queue->execute();
  queue->run(16);
  auto popup = oper->popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(role()->job()->story()->type(), 2);
  EXPECT_EQ(role()->job()->story()->oid(), "w1");
  EXPECT_TRUE(onPopupLayer(popup));
  EXPECT_EQ(popup->x(), 0);
  EXPECT_EQ(popup->y(), 0);
  EXPECT_EQ(nav()->alert(), under_) << "unknown to the navigator";
  EXPECT_TRUE(under_->visible()) << "the popup beneath stays open";
  EXPECT_EQ(Common::bgm, "bgm2");
  EXPECT_EQ(savedMark(), 1) << "the role file is written as the chain starts";

  auto box = popup->dialogs();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->dialog()->text(), "连胜一");
  onward(box);
  // Time alone must not end the story or skip a row: after these runs the box still shows the
  // second row.
  for (int i = 0; i < 3; ++i) queue->run(16);
  EXPECT_FALSE(popup->finished());
  EXPECT_EQ(box->dialog()->text(), "连胜二");
  onward(box);
  EXPECT_TRUE(popup->finished());
  EXPECT_FALSE(popup->visible());
  EXPECT_EQ(role()->job()->story()->type(), 0);
  EXPECT_EQ(role()->job()->story()->oid(), "w1") << "the start id stays";
  EXPECT_TRUE(onPopupLayer(box)) << "the box stays until the operation's next run";
  EXPECT_FALSE(box->mouseEnabled());
  // The click marks the popup as finished, but it takes this run for the operation to notice, take
  // both objects off the stage and reach END.
  queue->run(16);
  EXPECT_EQ(oper->step(), Oper::END);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_EQ(oper->popup(), nullptr);
  // More runs than the queue needs, so that a function called twice would show as a count above 1.
  for (int i = 0; i < 4; ++i) queue->run(16);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Common::bgm, "bgm2") << "the music is left as the story set it";
}

TEST_F(WorkStoriesTest, CutStreakGoesOnIntoTheLostStoryInTheSameBox) {
  job(101);
  // Mark 1 is what the first write saves. It becomes 2 in mid-story, so reading 2 back proves a
  // second write and not a leftover of the first.
  mark(1);
  auto oper = std::make_shared<WorkStoryOper>(AlertWorkStoryItem::STREAK_CUT, "w2");
  oper->execute();
  auto popup = oper->popup();
  auto box = popup->dialogs();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->dialog()->text(), "连胜二");
  mark(2);
  // w2 is the last row of its chain, so this step crosses over to job 101's lost story, l1.
  onward(box);
  EXPECT_FALSE(popup->finished()) << "no break between the chains";
  EXPECT_TRUE(popup->visible());
  EXPECT_EQ(popup->dialogs(), box) << "the same box";
  EXPECT_EQ(box->dialog()->text(), "失落一");
  EXPECT_EQ(role()->job()->story()->type(), AlertWorkStoryItem::LOST);
  EXPECT_EQ(role()->job()->story()->oid(), "l1");
  EXPECT_EQ(savedMark(), 2) << "written again as the lost chain starts";
  // A run right after the join: the operation must not take the end of the first chain for the end
  // of the popup.
  oper->run(16);
  EXPECT_NE(oper->step(), Oper::END);
  // Two steps use up the lost chain, from l1 to l2 and from l2 to its "0".
  onward(box);
  onward(box);
  EXPECT_TRUE(popup->finished());
  EXPECT_EQ(role()->job()->story()->type(), 0);
  oper->run(16);
  EXPECT_EQ(oper->step(), Oper::END);
  EXPECT_EQ(box->parent(), nullptr);
}

TEST_F(WorkStoriesTest, StoriesThatHaveNothingToPlayEndAtOnce) {
  struct Case {
    const char* what;
    int job;
    int type;
    const char* id;
    bool boxed;  // a row of the streak was shown before the end
  };
  // Each row reaches the end by another route. In the two boxed ones w2 does play, and only then
  // does the lookup of the lost story fail, on "0" for job 102 and on an unknown id for job 103.
  const Case cases[] = {
      {"an empty start id", 101, 1, "", false},
      {"a start id of 0", 101, 12, "0", false},
      {"a start id naming no row", 101, 5, "gone", false},
      {"a cut streak whose job has no lost story", 102, 8, "w2", true},
      {"a cut streak whose lost story names no row", 103, 8, "w2", true},
      {"a cut streak with an empty id and no lost story", 102, 8, "", false},
      {"the type that ends as the start story", 101, 20, "", false},
      {"a type outside the table", 101, 13, "", false},
      {"no type at all", 101, 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    job(c.job);
    auto oper = std::make_shared<WorkStoryOper>(c.type, c.id);
    oper->execute();
    auto popup = oper->popup();
    ASSERT_TRUE(popup);
    if (c.boxed) {
      ASSERT_TRUE(popup->dialogs());
      // w2 has no next row, so one step is enough to bring the popup to the missing lost story.
      onward(popup->dialogs());
    } else {
      EXPECT_EQ(popup->dialogs(), nullptr) << "no box is shown";
    }
    EXPECT_TRUE(popup->finished());
    EXPECT_EQ(role()->job()->story()->type(), 0);
    EXPECT_EQ(Common::bgm, "bgm2");
    // Even a story that was over when it started needs one run before the operation ends and the
    // popup leaves its layer.
    oper->run(16);
    EXPECT_EQ(oper->step(), Oper::END);
    EXPECT_FALSE(onPopupLayer(popup));
  }
}

TEST_F(WorkStoriesTest, CutStreakWithAnEmptyIdPlaysTheLostStory) {
  job(101);
  // "0" counts as no id here, so the streak part is skipped and the lost_plot of job 101, l1, is
  // played at once.
  auto oper = std::make_shared<WorkStoryOper>(8, "0");
  oper->execute();
  auto box = oper->popup()->dialogs();
  ASSERT_TRUE(box) << "the lost story opens the popup";
  EXPECT_EQ(box->dialog()->text(), "失落一");
  EXPECT_EQ(Common::bgm, "bgm2");
}

TEST_F(WorkStoriesTest, DisposingTheOperationTakesTheStoryAndItsBox) {
  auto oper = std::make_shared<WorkStoryOper>(2, "w1");
  oper->execute();
  auto popup = oper->popup();
  auto box = popup->dialogs();
  oper->dispose();
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(box->parent(), nullptr);
  // A repeated dispose, with popup and box already gone, must pass without harm.
  oper->dispose();
}

TEST_F(WorkStoriesTest, ActionCallsItsFunctionOnlyAfterTheStoryHasLeft) {
  struct Seen {
    int calls = 0;
    // Starts as true, so that it can only turn false by the function itself looking for the story
    // and finding none.
    bool storyShown = true;
  };
  auto seen = std::make_shared<Seen>();
  auto self = this;
  auto action = WorkStoryAction::create(1, "s1", [seen, self] {
    ++seen->calls;
    seen->storyShown = self->workStory() != nullptr;
  });
  EXPECT_EQ(workStory(), nullptr) << "placed on a frame of the pump";
  // Gives the pump up to three frames to place the story and stops as soon as it is there.
  for (int i = 0; i < 3 && !workStory(); ++i) frame();
  auto popup = workStory();
  ASSERT_TRUE(popup);
  EXPECT_EQ(role()->job()->story()->type(), 1);
  EXPECT_EQ(role()->job()->story()->oid(), "s1");
  onward(popup->dialogs());
  EXPECT_TRUE(popup->finished());
  int frames = 0;
  // The limit of 10 keeps a function that is never called from hanging the test; the count of
  // calls then fails below.
  while (seen->calls == 0 && frames < 10) {
    frame();
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(workStory(), nullptr) << "removed on the frame after the end";
    }
  }
  EXPECT_EQ(seen->calls, 1);
  EXPECT_FALSE(seen->storyShown);
  EXPECT_GE(frames, 3) << "the queue drops its operation and ends before the function";
  EXPECT_LE(frames, 4);
  // Spare frames, to catch a second call.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(seen->calls, 1);
}

TEST_F(WorkStoriesTest, ActionOfAnEmptyStoryStillCallsItsFunction) {
  int calls = 0;
  WorkStoryAction::create(12, "", [&calls] { ++calls; });
  // Nobody clicks here: with no row to play, the story has to end and clear itself within these
  // eight frames.
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(workStory(), nullptr);
}

}  // namespace
