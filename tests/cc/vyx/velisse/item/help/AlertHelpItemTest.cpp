/*
 * Tests the help popup from its table rows up to its touch handling. One fixture checks the page
 * texts made from "sys_help" and where slider, dots and pages stand. The other draws in memory and
 * drives the popup with injected mouse events and a manual clock, so the time that passes in the
 * popup is exactly what the test hands out. Both put the table in place before the popup is built
 * and dispose the shared table data afterwards.
 */
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "cc/vyx/velisse/support/PictureFolders.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/tween/Tweener.h"
#include "vorn/data/DataManager.h"

using namespace cc::vyx::velisse;
using namespace cc::vyx::velisse::item;

namespace {

// The tables are held by static calls, not by the fixture, so rows one test adds must be dropped
// before the next; the test without a table depends on that.
class AlertHelpItemTest : public velisse_test::ItemFixture {
 protected:
  void TearDown() override {
    vorn::data::DataManager::dispose(true);
    ItemFixture::TearDown();
  }
};

}  // namespace

TEST_F(AlertHelpItemTest, PagesFollowTheNumericIdsAndEverySlashBreaksALine) {
  // The rows are out of order on purpose. As text "100" would come before "20"; by number the
  // order is 3, 20, 20.0, 100. The two equal ids keep their table order, and "x", which is no
  // number, goes last.
  velisse_test::addTable(
      "sys_help", {"id", "text"},
      {{"100", "c"}, {"x", "last"}, {"20", "b/b"}, {"3", "a//a"}, {"20.0", "b2"}});
  EXPECT_EQ(AlertHelpItem::pageTexts(),
            (std::vector<std::string>{"a\n\na", "b\nb", "b2", "c", "last"}));
  auto help = std::make_shared<AlertHelpItem>();
  stage->addChild(help);
  ASSERT_EQ(help->pages().size(), 5u);
  EXPECT_EQ(help->slider()->count(), 5);
  EXPECT_EQ(help->dots()->count(), 5);
  EXPECT_EQ(help->dots()->x(),
            static_cast<int>((AlertHelpItem::WIDTH - help->dots()->width()) / 2));
  for (std::size_t i = 0; i < help->pages().size(); ++i) {
    const auto& page = help->pages()[i];
    EXPECT_EQ(page->parent(), help->slider()->contentLayer()) << "the page is on the slider";
    // Pages stand one slider width apart with a 20 pixel inset: 20, 520, 1020 and so on.
    EXPECT_EQ(page->x(), 20 + 500.0 * static_cast<double>(i));
    EXPECT_EQ(page->width(), AlertHelpItem::PAGE_TEXT_WIDTH);
    EXPECT_EQ(page->height(), AlertHelpItem::PAGE_TEXT_HEIGHT);
  }
  help->remove();
}

TEST_F(AlertHelpItemTest, WithoutTheTableOnlyTheFrameShows) {
  auto help = std::make_shared<AlertHelpItem>();
  stage->addChild(help);
  EXPECT_TRUE(help->pages().empty());
  EXPECT_EQ(help->slider()->count(), 0);
  EXPECT_EQ(help->dots()->count(), 0);
  // The close button does not depend on the table, so an empty popup can still be left.
  EXPECT_TRUE(help->closeButton());
  help->remove();
}

namespace {

// The popup on a stage that draws in memory, its pictures on file, a hand-driven clock.
class AlertHelpItemDrawTest : public velisse_test::PictureFoldersTest {
 protected:
  // Set in the constructor because that runs before SetUp, where the base class prepares the
  // stage.
  AlertHelpItemDrawTest() { drawing = true; }
  void SetUp() override {
    PictureFoldersTest::SetUp();
    writePicture("ui/item/item_back.png", 549, 667, 0xFF334455);
    writePicture("ui/item/item_box_26.png", 502, 59, 0xFF223344);
    writePicture("ui/button/close_1.png", 60, 60, 0xFFAA0000);
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 3; ++i)
      rows.push_back({std::to_string(i), "第" + std::to_string(i) + "页/帮助的文字"});
    velisse_test::addTable("sys_help", {"id", "text"}, rows);
    // The sliders hear presses on the application's stage.
    vorn::system::System::reset();
    root = std::make_shared<velisse_test::TestRoot>();
    stage->addChild(root);
    help = std::make_shared<AlertHelpItem>();
    help->setX(45);
    help->setY(155);
    root->addChild(help);
    frame();
  }
  void TearDown() override {
    // The popup goes first, then any slide still running, and only then the root and the system
    // they were using.
    help->remove();
    help.reset();
    platform::Tweener::killAll();
    vorn::utils::PopupManager::getInstance()->dispose();
    root.reset();
    vorn::system::System::reset();
    vorn::data::DataManager::dispose(true);
    PictureFoldersTest::TearDown();
  }
  // The clock moves before the loop runs, so the frame already sees the new time. With drawFrames
  // off the loop still runs and only the drawing is skipped.
  void frame(double ms = 16) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
    if (drawFrames) stage->draw();
  }
  // A sideways drag over the pages by `dx`, a frame drawn after every move.
  void drag(double dx) {
    // The press lands at (320, 506): the popup's 45 and 155 from SetUp plus offsets inside it.
    // Moving the popup there means changing these numbers too.
    double x = 45 + 25 + 250, y = 155 + 101 + 250;
    stage->injectMouseDown(x, y);
    for (int i = 1; i <= 8; ++i) {
      frame();
      stage->injectMouseMove(x + dx * i / 8, y);
      frame();
    }
    stage->injectMouseUp(x + dx, y);
  }
  // Sixty frames of 20 ms give 1200 ms, enough for the slide after a release to end.
  void settle() {
    for (int i = 0; i < 60; ++i) frame(20);
  }

  platform::ManualClock clock{1000};
  bool drawFrames = true;
  std::shared_ptr<velisse_test::TestRoot> root;
  AlertHelpItemPtr help;
};

}  // namespace

TEST_F(AlertHelpItemDrawTest, DraggingMovesThePagesWithoutLayingOutTheirTexts) {
  ASSERT_EQ(help->pages().size(), 3u);
  std::vector<std::uint64_t> draws;
  for (const auto& page : help->pages()) draws.push_back(page->pictureDraws());
  // Proves the first page has been drawn at all; without it the equal counts below could hold at
  // zero.
  EXPECT_GE(draws[0], 1u);
  double x0 = help->slider()->contentLayer()->x();
  double y = 155 + 101 + 250;
  stage->injectMouseDown(320, y);
  // Ten moves of 9 pixels bring the pointer from 320 to 230, where the release follows.
  for (int i = 1; i <= 10; ++i) {
    frame();
    stage->injectMouseMove(320 - 9.0 * i, y);
    frame();
  }
  EXPECT_LT(help->slider()->contentLayer()->x(), x0) << "the pages follow the finger";
  for (std::size_t i = 0; i < draws.size(); ++i)
    EXPECT_EQ(help->pages()[i]->pictureDraws(), draws[i]) << i;
  stage->injectMouseUp(230, y);
  settle();
  for (std::size_t i = 0; i < draws.size(); ++i)
    EXPECT_EQ(help->pages()[i]->pictureDraws(), draws[i]) << i;
}

TEST_F(AlertHelpItemDrawTest, ATurnMovesTheCurrentDotAndTheBoundsHold) {
  struct Step {
    double dx;
    int page;
  };
  // Forward past a fifth of a page, a short drag back that slides back, then back one page,
  // and a drag right from the first page.
  const Step steps[] = {{-150, 1}, {-150, 2}, {-150, 2}, {60, 2}, {150, 1}, {400, 0}, {150, 0}};
  // Traced from page 0: two drags of -150 reach page 2, and a third stays there as it is the last.
  // 60 back is too short to turn, 150 back gives page 1, 400 turns just one page to 0, and the
  // last 150 has nowhere to go.
  EXPECT_EQ(help->dots()->index(), 0);
  drawFrames = false;
  for (const auto& step : steps) {
    drag(step.dx);
    settle();
    EXPECT_EQ(help->slider()->index(), step.page) << step.dx;
    EXPECT_EQ(help->dots()->index(), step.page) << step.dx;
    // After settling the layer rests exactly on a page, for example at -1000 for page 2.
    EXPECT_EQ(help->slider()->contentLayer()->x(), -500.0 * step.page) << step.dx;
  }
}
