/*
 * Checks the stock dialogs: message boxes, the notice band and the busy indicator. The show()
 * helpers only build a box or band, and the test adds it to the stage itself, while the busy
 * indicator goes through PopupManager, whose modal state decides what can be touched. That manager
 * is reached through getInstance(), so popups shown by a test are shared state and the busy
 * indicator is removed again before the test ends.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/AlertTip1.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/item/kit/Probar.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "support/TestMovies.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/PopupManager.h"

using namespace cc::vyx::velisse::item;
using vorn::events::CloseEvent;
using vorn::system::System;
using vorn::utils::PopupManager;

namespace {

class StockDialogsTest : public velisse_test::ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    startRoot();
  }
  // Press and release at one point make a click through the stage's own hit test, so the topmost
  // object there receives it. The notice test depends on that.
  void tap(double x, double y) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }
};

}  // namespace

TEST_F(StockDialogsTest, AMessageBoxIsFiveHundredByThreeHundredWithItsTexts) {
  auto box = AlertTip::show("x");
  EXPECT_EQ(box->width(), 500);
  EXPECT_EQ(box->height(), 300);
  EXPECT_EQ(box->parent(), nullptr) << "the caller places it";
  stage->addChild(box);
  ASSERT_TRUE(box->okButton());
  EXPECT_FALSE(box->closeButton());
  EXPECT_EQ(box->okButton()->x(), 212);
  EXPECT_EQ(box->okButton()->y(), 220);
  EXPECT_EQ(box->titleText()->text(), "");
  EXPECT_EQ(box->bodyText()->text(), "x");
  EXPECT_EQ(box->bodyText()->x(), 50);
  EXPECT_EQ(box->bodyText()->y(), 100);
  // A width of 400 starting at x 50 leaves equal margins of 50 in the 500 wide box.
  EXPECT_EQ(box->bodyText()->width(), 400);
  EXPECT_EQ(box->titleText()->y(), 30);
  EXPECT_EQ(box->bodyText()->textColor(), AlertTip::COLOR);

  box->setData(AlertTip::record("提示", "换了"));
  EXPECT_EQ(box->titleText()->text(), "提示");
  EXPECT_EQ(box->bodyText()->text(), "换了");
  // The title is centred again for its new text: its middle stays at 250, half the box width.
  EXPECT_NEAR(box->titleText()->x() + box->titleText()->width() / 2, 250, 0.5);

  // A long text grows the body downward; nothing is cut.
  std::string longText(400, 'w');
  box->setData(AlertTip::record("", longText));
  EXPECT_EQ(box->bodyText()->text(), longText);
  // The body starts at y 100, so a height above 180 takes it past y 280, beyond the top of the OK
  // button at 220.
  EXPECT_GT(box->bodyText()->height(), 180);

  // The third argument picks the buttons: 2 gives only the close button, 3 in the next test gives
  // both, and leaving it out, as above, gives only OK.
  auto yellow = AlertTip1::show("y", "t", 2);
  stage->addChild(yellow);
  EXPECT_EQ(yellow->titleText()->textColor(), AlertTip1::COLOR);
  EXPECT_EQ(yellow->bodyText()->textColor(), AlertTip1::COLOR);
  EXPECT_FALSE(yellow->okButton());
  EXPECT_TRUE(yellow->closeButton());
}

TEST_F(StockDialogsTest, TheCloseHandlerHearsWhichButtonClosedTheBoxOnce) {
  for (int detail : {CloseEvent::ENTER, CloseEvent::CANCEL}) {
    std::vector<int> heard;
    auto box = AlertTip::show("?", "T", 3, platform::makeListener([&](platform::Event& e) {
                                heard.push_back(static_cast<CloseEvent&>(e).detail);
                              }));
    stage->addChild(box);
    auto button = detail == CloseEvent::ENTER ? box->okButton() : box->closeButton();
    ASSERT_TRUE(button);
    // Sent straight to the button, so neither its position nor a loaded picture matters here.
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    button->dispatchEvent(click);
    // Removing the box after the click must not call the handler again; the list compared below
    // may hold one entry only.
    box->remove();
    EXPECT_EQ(heard, std::vector<int>{detail});
  }
}

TEST_F(StockDialogsTest, TheNoticeBandSpansTheLogicalStageAndTakesTapsOnlyOnItsStrip) {
  auto below = std::make_shared<platform::Sprite>();
  below->graphics().beginFill(0xFF0000);
  below->graphics().drawRect(0, 0, 640, 400);
  // Index 0 puts the red area behind everything else. It covers both tap points, so it catches
  // whatever the band lets through.
  stage->addChildAt(below, 0);
  int belowTaps = 0;
  below->addEventListener(platform::MouseEvent::CLICK,
                          platform::makeListener([&](platform::Event&) { ++belowTaps; }));

  auto band = NoticeItem::show("任务完成", "title");
  EXPECT_EQ(band->width(), System::app()->width());
  EXPECT_EQ(band->height(), 80);
  stage->addChild(band);
  EXPECT_EQ(band->label()->text(), "任务完成");
  EXPECT_EQ(band->label()->textColor(), 0xFFD500u);
  // Black at about half opacity: 0x7F is the alpha byte of the ARGB value.
  EXPECT_EQ(band->band()->bitmapData()->getPixel32(3, 3), 0x7F000000u);
  EXPECT_EQ(band->band()->bitmapData()->width(), static_cast<int>(System::app()->width()));
  int bandTaps = 0;
  band->addEventListener(platform::MouseEvent::CLICK,
                         platform::makeListener([&](platform::Event&) { ++bandTaps; }));
  // y 40 lies inside the 80 high strip and y 200 below it. The counts of one each show that the
  // strip also keeps its tap from the area behind.
  tap(100, 40);
  tap(100, 200);
  EXPECT_EQ(bandTaps, 1);
  EXPECT_EQ(belowTaps, 1);
}

TEST_F(StockDialogsTest, TheBusyIndicatorPlaysTheLoadingMovieAndBlocksAsTheTopModalPopup) {
  // The movie has to be in place before the indicator that loads it is created.
  putAsset("ui/loading.dbs", testmovies::bytes(testmovies::movie(4)));
  auto manager = PopupManager::getInstance();
  auto earlier = std::make_shared<AlertItem>();
  earlier->setSize(100, 100);
  manager->showPopup(earlier, nullptr, true, vorn::ui::AlignMode::CENTER);
  EXPECT_TRUE(earlier->mouseEnabled());

  auto busy = std::make_shared<Probar>();
  manager->showPopup(busy, nullptr, true, vorn::ui::AlignMode::CENTER);
  EXPECT_EQ(busy->width(), 55);
  EXPECT_FALSE(manager->applicationEnabled());
  // Either flag being off is enough to block touches, so the check does not depend on which one
  // the manager clears.
  EXPECT_FALSE(earlier->mouseEnabled() && earlier->mouseChildren())
      << "only the top-most modal popup takes touches";
  auto movie = busy->movie();
  ASSERT_TRUE(movie);
  // Half of 55 is 27.5; the movie stands at the rounded 28 on both axes.
  EXPECT_EQ(movie->x(), 28);
  EXPECT_EQ(movie->y(), 28);
  frameUntil([&] { return movie->clip() != nullptr; });
  ASSERT_TRUE(movie->clip());
  EXPECT_TRUE(movie->clip()->isPlaying());

  busy->remove();
  // Closing the top popup hands touches back to the modal one under it.
  EXPECT_TRUE(earlier->mouseEnabled());
}

TEST_F(StockDialogsTest, WithoutItsMovieTheBusyIndicatorIsAnEmptyBoxThatStillBlocks) {
  auto busy = std::make_shared<Probar>();
  PopupManager::getInstance()->showPopup(busy, nullptr, true, vorn::ui::AlignMode::CENTER);
  // No movie was stored in this test; the frames give the load time to come back without one.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FALSE(busy->movie()->clip());
  EXPECT_EQ(busy->width(), 55);
  EXPECT_EQ(busy->height(), 55);
  EXPECT_FALSE(PopupManager::getInstance()->applicationEnabled());
  busy->remove();
  // The indicator was the only modal popup here, so its removal enables the application again.
  EXPECT_TRUE(PopupManager::getInstance()->applicationEnabled());
}
