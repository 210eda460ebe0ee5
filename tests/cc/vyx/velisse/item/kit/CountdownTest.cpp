/*
 * Drives countdown labels through simulated frames and checks when their text, visibility and
 * completion event change. The tests bind a shared TimerData to items placed on the stage;
 * notify() makes a TimeItem read the timer and, with time left, join the ThreadManager pump, whose
 * passes refresh the text as frame() moves the clock on. The timer's observer count and the pump's
 * size show whether an item has let go.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/data/TimerData.h"
#include "cc/vyx/velisse/item/kit/TimeItem.h"
#include "cc/vyx/velisse/item/kit/TimeItem1.h"
#include "cc/vyx/velisse/item/kit/TimeItem2.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/utils/ThreadManager.h"

using namespace cc::vyx::velisse::item;
using cc::vyx::velisse::data::TimerData;
using vorn::utils::ThreadManager;

namespace {

class Countdowns : public vorn::testing::DisplayFixture {
 protected:
  // Binding alone changes no text: the item keeps its starting zeros until the timer is notified,
  // so tests must call notify() before they expect a time.
  template <class T>
  std::shared_ptr<T> placed(const std::shared_ptr<TimerData>& timer) {
    auto item = std::make_shared<T>();
    stage->addChild(item);
    item->setData(timer);
    return item;
  }
};

}  // namespace

TEST_F(Countdowns, ReadTheTimerEachFrameShowZerosInTheLastSecondThenHideAndCompleteOnce) {
  auto timer = std::make_shared<TimerData>(5000);
  auto item = placed<TimeItem>(timer);
  EXPECT_EQ(item->text()->text(), "00:00:00");
  velisse_test::Heard done;
  done.on(*item, "time_complete");
  timer->notify();
  EXPECT_EQ(item->text()->text(), "00:00:05");
  EXPECT_TRUE(ThreadManager::contains(item));
  // Frames of any length: the text follows the clock, not the frame intervals.
  frame(16);
  // 1016 ms have passed, so 3984 ms remain; whole seconds are rounded down, which gives 3.
  frame(1000);
  EXPECT_EQ(item->text()->text(), "00:00:03");
  frame(2900);
  EXPECT_EQ(item->text()->text(), "00:00:01");
  // 584 ms remain. The text is already zero but the timer has not run out, so the item stays
  // visible and sends nothing yet.
  frame(500);
  EXPECT_EQ(item->text()->text(), "00:00:00");
  EXPECT_TRUE(item->text()->visible());
  EXPECT_EQ(done.count, 0);
  // 5016 ms have passed, beyond the 5000 set: this pass hides the text, leaves the pump and sends
  // the event.
  frame(600);
  EXPECT_FALSE(item->text()->visible());
  EXPECT_FALSE(ThreadManager::contains(item));
  EXPECT_EQ(done.count, 1);
  frame(1000);
  EXPECT_EQ(done.count, 1);

  // Set again and notified, it counts again.
  timer->setTime(61000);
  timer->notify();
  EXPECT_TRUE(item->text()->visible());
  EXPECT_EQ(item->text()->text(), "00:01:01");
}

TEST_F(Countdowns, FormatsOfTheFamily) {
  // 3725 seconds are 1 h, 2 min and 5 s. The small item leaves the hours out once notified,
  // although its starting text has three fields.
  auto timer = std::make_shared<TimerData>(3725000);
  auto full = placed<TimeItem>(timer);
  auto dating = placed<TimeItem2>(timer);
  auto small = placed<TimeItem1>(timer);
  EXPECT_EQ(small->text()->text(), "(00:00:00)");
  EXPECT_EQ(small->width(), 100);
  timer->notify();
  EXPECT_EQ(full->text()->text(), "01:02:05");
  EXPECT_EQ(dating->text()->text(), "01:02:05");
  EXPECT_EQ(small->text()->text(), "(02:05)");
  timer->setTime(90 * 60 * 1000);
  timer->notify();
  EXPECT_EQ(full->text()->text(), "01:30:00");
  EXPECT_EQ(small->text()->text(), "(30:00)");
  timer->setTime(30 * 3600 * 1000);
  timer->notify();
  EXPECT_EQ(full->text()->text(), "30:00:00");  // hours are not wrapped
  EXPECT_TRUE(small->mouseEnabled() == false && full->mouseEnabled());
}

TEST_F(Countdowns, ARunOutTimerCompletesOnEveryNotificationWithoutJoiningThePump) {
  // Already past its end when bound, so there is nothing to count down. TimeItem and TimeItem2
  // answer both notifications with an event, while TimeItem1 sends none.
  auto timer = std::make_shared<TimerData>(-20);
  auto full = placed<TimeItem>(timer);
  auto dating = placed<TimeItem2>(timer);
  auto small = placed<TimeItem1>(timer);
  velisse_test::Heard a, b, c;
  a.on(*full, "time_complete");
  b.on(*dating, "time_complete");
  c.on(*small, "time_complete");
  timer->notify();
  timer->notify();
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(c.count, 0);
  EXPECT_EQ(ThreadManager::size(), 0u);
  EXPECT_TRUE(full->text()->visible());  // a notification neither hides nor leaves

  // Unbound, nothing happens.
  TimeItem loose;
  loose.update();
}

TEST_F(Countdowns, DisposingStopsObservingAndLeavesThePump) {
  auto timer = std::make_shared<TimerData>(10000);
  auto item = placed<TimeItem>(timer);
  timer->notify();
  item->setData(timer);  // the timer bound already: nothing restarts
  EXPECT_EQ(timer->length(), 1u);
  EXPECT_EQ(ThreadManager::size(), 1u);
  item->remove();
  EXPECT_EQ(ThreadManager::size(), 0u);
  EXPECT_EQ(timer->length(), 0u);
  // Neither call has an expectation after it: they must simply run without reaching the removed
  // item.
  timer->notify();
  frame(16);
}
