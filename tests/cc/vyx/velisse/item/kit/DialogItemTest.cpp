/*
 * Checks a dialogue box that types its line over time, completes it on a tap and asks for the next
 * line on another. The fixture owns one box and counts its DIALOG_NEXT events; after() moves the
 * clock and then runs the frame pump, so typing advances by exact amounts. setDialog() starts a
 * new line and resets the arrow, the taps, the name plate and the portrait, whatever state the
 * previous line ended in.
 */
#include "cc/vyx/velisse/item/kit/DialogItem.h"

#include <gtest/gtest.h>

#include "cc/vyx/velisse/support/ItemFixture.h"
#include "platform/display/MouseEvent.h"
#include "support/TestMovies.h"
#include "vorn/system/System.h"
#include "vorn/utils/ThreadManager.h"

using cc::vyx::velisse::data::DialogData;
using cc::vyx::velisse::item::DialogItem;
using vorn::utils::ThreadManager;

namespace {

class DialogItemTest : public velisse_test::ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    startRoot();
    // Gives the portrait test a real picture to load for icon "7".
    putAsset("ui/npc/7.png", testmovies::png(4, 4, 0xFF00FF00));
    box = std::make_shared<DialogItem>();
    box->addEventListener(DialogItem::DIALOG_NEXT,
                          platform::makeListener([this](platform::Event&) { ++nexts; }));
  }
  void TearDown() override {
    // The box goes before the base fixture is torn down, so it leaves the pump and the stage while
    // these still exist.
    box->dispose();
    box.reset();
    ItemFixture::TearDown();
  }
  static std::shared_ptr<DialogData> line(const std::string& text, const std::string& name = "",
                                          const std::string& icon = "") {
    auto d = std::make_shared<DialogData>();
    d->setText(text);
    d->setName(name);
    d->setIcon(icon);
    return d;
  }
  // Sends the click straight to the box, bypassing hit testing. That is why a test has to look at
  // mouseEnabled() to learn whether a real tap would arrive.
  void tapBox() {
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    box->dispatchEvent(click);
  }
  // Clock steps with a frame pump pass each.
  void after(double ms) {
    // The clock must move first, because the pump pass reads the time that has gone by since the
    // last step.
    clock.advance(ms);
    ThreadManager::getInstance()->run(static_cast<int>(ms));
  }
  std::string shown() const { return box->lineView()->text(); }

  std::shared_ptr<DialogItem> box;
  int nexts = 0;
};

}  // namespace

TEST_F(DialogItemTest, TypesOneCharacterPerWholeSixtyMillisecondsDroppingTheRest) {
  stage->addChild(box);
  EXPECT_EQ(box->width(), vorn::system::System::app()->width() - 40);
  EXPECT_EQ(box->height(), 200);
  box->setDialog(line("一二三四五六七八"));
  EXPECT_TRUE(ThreadManager::contains(box));
  after(60);
  EXPECT_EQ(shown(), "") << "exactly 60 ms types nothing";
  // The step needs more than 60 ms. At 61 ms, 61 / 60 gives one character, and the left-over
  // millisecond is not carried on.
  after(1);
  EXPECT_EQ(shown(), "一") << "61 ms since the last step";
  // 250 / 60 gives four whole steps, so one character becomes five; the remaining 10 ms are lost.
  after(250);
  EXPECT_EQ(shown(), "一二三四五") << "a slow frame types four at once";
  // 119 / 60 gives one. Had the 10 ms been kept, 129 ms would have given two.
  after(119);
  EXPECT_EQ(shown(), "一二三四五六") << "the remainder was dropped";
  // Three more are due but two are left, so the count stops at the end of the line and the box
  // leaves the pump.
  after(200);
  EXPECT_EQ(shown(), "一二三四五六七八");
  EXPECT_TRUE(box->complete());
  EXPECT_TRUE(box->arrow()->visible());
  EXPECT_FALSE(ThreadManager::contains(box));
}

TEST_F(DialogItemTest, TapsCompleteTheLineThenAskForTheNextOnce) {
  stage->addChild(box);
  box->setDialog(line("长长的一句话"));
  after(61);
  // The first tap only finishes the typing; it sends no event, so a reader who hurries does not
  // skip the line.
  tapBox();
  EXPECT_EQ(shown(), "长长的一句话");
  EXPECT_TRUE(box->arrow()->visible());
  EXPECT_FALSE(ThreadManager::contains(box));
  EXPECT_EQ(nexts, 0);
  // The second tap finds the line complete, sends DIALOG_NEXT and switches the mouse off until
  // another setDialog().
  tapBox();
  EXPECT_EQ(nexts, 1);
  EXPECT_FALSE(box->mouseEnabled()) << "later taps reach nothing";
  box->next();
  EXPECT_EQ(nexts, 2) << "next() sends in any state";

  box->setDialog(line(""));
  EXPECT_TRUE(box->mouseEnabled());
  EXPECT_FALSE(box->arrow()->visible());
  after(61);
  EXPECT_TRUE(box->complete()) << "an empty line completes at the first step";
  EXPECT_TRUE(box->arrow()->visible());
}

TEST_F(DialogItemTest, NamePlateAndPortraitFollowTheRecord) {
  box->setDialog(line("早", "小雪", "7"));  // before the build: typing starts at the build
  stage->addChild(box);
  EXPECT_EQ(box->nameText()->text(), "小雪");
  EXPECT_TRUE(box->plate()->visible());
  EXPECT_TRUE(box->portrait()->visible());
  EXPECT_EQ(box->lineView()->x(), 142);
  EXPECT_EQ(box->lineView()->width(), box->width() - 147);
  // The portrait is visible at once, but its bitmap appears only after the file has been loaded on
  // later frames.
  frameUntil([&] { return box->portrait()->bitmap() != nullptr; });
  EXPECT_TRUE(box->portrait()->bitmap());

  // A record without name and icon must clear what the previous one left, and the text moves back
  // into the space of the portrait.
  box->setDialog(line("嗯"));
  EXPECT_FALSE(box->plate()->visible());
  EXPECT_EQ(box->nameText()->text(), "");
  EXPECT_FALSE(box->portrait()->visible());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(box->portrait()->source()));
  EXPECT_FALSE(box->portrait()->bitmap()->bitmapData()) << "the picture is released";
  EXPECT_EQ(box->lineView()->x(), 25);
  EXPECT_EQ(box->lineView()->width(), box->width() - 30);

  struct Case {
    const char* icon;
    const char* path;
  };
  // The icon is read as a positive whole number and the path is built from that number, so "007"
  // and "7" share a file. Zero, signs, spaces, trailing letters, path parts and numbers too large
  // to hold give no path.
  for (Case c : {Case{"7", "ui/npc/7.png"}, Case{"007", "ui/npc/7.png"}, Case{"0", nullptr},
                 Case{"", nullptr}, Case{"-3", nullptr}, Case{"7a", nullptr}, Case{" 7", nullptr},
                 Case{"../7", nullptr}, Case{"99999999999999999999999", nullptr}}) {
    auto path = DialogItem::portraitPath(c.icon);
    EXPECT_EQ(path.value_or(""), c.path ? c.path : "") << c.icon;
  }
}

TEST_F(DialogItemTest, ATypedPrefixNeverEndsInsideASurrogatePair) {
  stage->addChild(box);
  box->setDialog(line("a\U0001F600b"));  // 4 UTF-16 units
  // 121 / 60 gives two units. The shown prefix is widened to take in the whole pair, but the count
  // stays at two, so the next step reaches three and shows the same text.
  after(121);                            // two units: "a" and half of the pair
  EXPECT_EQ(shown(), "a\U0001F600");
  after(61);
  EXPECT_EQ(shown(), "a\U0001F600");
  after(61);
  EXPECT_EQ(shown(), "a\U0001F600b");
  EXPECT_TRUE(box->complete());
}
