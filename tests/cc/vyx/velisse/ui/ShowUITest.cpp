/*
 * Opens the touch screen through the navigator on two one-row tables and checks that the girl is
 * its only child, with a single zone. A pointer move then has to show in her label. Leaving for
 * the main screen must empty her zones and stop the label from following the pointer.
 */
#include "cc/vyx/velisse/ui/ShowUI.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/support/Screens.h"

using cc::vyx::velisse::ui::ShowUI;

namespace {

class ShowUITest : public velisse_test::ScreensTest {};

}  // namespace

TEST_F(ShowUITest, TheTouchScreenIsARootHoldingOnlyTheGirlAndEndsWithTheFlow) {
  velisse_test::addTable("sys_touch", {"id", "w_action", "c_action", "camera", "nextid", "a1"},
                         {{"1_1_1", "w1", "1", "0", "0", "4"}});
  velisse_test::addTable("sys_touch_area", {"id", "area", "camera"},
                         {{"w1", "1:0,0,100,0,100,100", ""}});
  toGame();
  Navigator::flow(Navigator::SHOW);
  settle();
  ASSERT_EQ(rootName(), "ShowUI");
  auto screen = std::dynamic_pointer_cast<ShowUI>(nav()->ui());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->girl());
  EXPECT_EQ(screen->numChildren(), 1);
  EXPECT_EQ(screen->getChildAt(0), screen->girl());
  EXPECT_EQ(screen->girl()->zones().size(), 1u);
  EXPECT_TRUE(screen->girl()->mouseEnabled());

  // This pointer keeps the girl alive once her screen has gone, so her state can still be read.
  auto girl = screen->girl();
  stage->injectMouseMove(7, 8);
  EXPECT_EQ(girl->pointerLabel()->text(), "[7,8]");
  Navigator::flow(Navigator::GAME);
  settle();
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_EQ(girl->zones().size(), 0u) << "disposed with its screen";
  stage->injectMouseMove(9, 9);
  EXPECT_EQ(girl->pointerLabel()->text(), "[7,8]");
}
