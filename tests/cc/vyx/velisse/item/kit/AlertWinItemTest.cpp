/*
 * Checks a dialog made of a stretched frame and buttons chosen by a state number: 1 gives ok, 2
 * close, 3 both, 0 neither but a tap on the dialog closes it, and a negative value neither button
 * nor closing tap. The layout test reads positions as soon as the dialog joins the stage. Tests
 * that depend on picture sizes or taps go through `shown`, which runs frames until the pictures
 * are decoded, and compare the details gathered in `closes`. The last test turns drawing on and
 * counts text layouts and frame cuts.
 */
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/support/PictureFolders.h"
#include "support/TestServer.h"
#include "vorn/events/CloseEvent.h"

using cc::vyx::velisse::item::AlertWinItem;
using cc::vyx::velisse::item::Text;
using vorn::events::CloseEvent;

namespace {

class AlertWinItemTest : public velisse_test::PictureFoldersTest {
 protected:
  void SetUp() override {
    PictureFoldersTest::SetUp();
    // The frame picture fits its centre rectangle exactly: 40 + 469 + 40 by 40 + 587 + 40.
    writePicture("ui/item/item_back.png", 549, 667, 0xFF334455);
    // Both button pictures are 75 wide, the width that the gap arithmetic in the layout cases
    // uses.
    writePicture("ui/button/o.png", 75, 50, 0xFF00AA00);
    writePicture("ui/button/x.png", 75, 50, 0xFFAA0000);
  }

  // Places the dialog and waits for its frame and buttons to be decoded.
  std::shared_ptr<AlertWinItem> shown(int w, int h, int state) {
    auto dialog = std::make_shared<AlertWinItem>(w, h, state);
    stage->addChild(dialog);
    bool ready = testsupport::runFramesUntil([&] {
      // A button measures its empty label before its picture arrives: wait for the pictures.
      auto pictured = [](const auto& button) {
        // A button the state leaves out counts as ready; otherwise the wait could not succeed for
        // states with fewer than two.
        return !button || (button->upState() && button->upState()->width() > 0);
      };
      bool buttons = pictured(dialog->okButton()) && pictured(dialog->closeButton());
      return dialog->frame()->cut() && buttons;
    });
    // An ASSERT returns without a value, so it cannot be used in a function that returns the
    // dialog.
    EXPECT_TRUE(ready);
    return dialog;
  }

  void tap(double x, double y) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }

  std::vector<int> closes;
  // One listener serves several dialogs in a test, so `closes` has to be cleared before the next
  // dialog is checked.
  platform::Listener onClose = platform::makeListener(
      [this](platform::Event& e) { closes.push_back(static_cast<CloseEvent&>(e).detail); });
};

}  // namespace

TEST_F(AlertWinItemTest, ButtonsStandOnTheTruncatedGapOkFirst) {
  struct Case {
    int w, h, state;
    // -1 stands for a button that must not exist.
    double okX, closeX, y;
  };
  // y is the height less 80. A single button is centred: (500 - 75) / 2 = 212.5, cut to 212. With
  // two, the gap is g = (w - 250) / 3, ok stands at 50 + g and close at ok + 75 + g: for 500, g =
  // 83, so 133 and 291. A negative gap makes the buttons overlap: for 200, g = -16, so 34 and 93.
  const Case cases[] = {
      {500, 300, 1, 212, -1, 220},
      {500, 300, 2, -1, 212, 220},
      {500, 300, 3, 133, 291, 220},
      {500, 450, 3, 133, 291, 370},
      // (317 - 250) / 3 = 22.3 and (200 - 250) / 3 = -16.7: both cut toward zero.
      {317, 200, 3, 72, 169, 120},
      {200, 200, 3, 34, 93, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " state " << c.state);
    auto dialog = std::make_shared<AlertWinItem>(c.w, c.h, c.state);
    stage->addChild(dialog);
    EXPECT_TRUE(dialog->mouseChildren());
    // The frame is the lowest child, so the buttons are drawn over it and get their taps first.
    EXPECT_EQ(dialog->getChildAt(0), dialog->frame());
    if (c.okX >= 0) {
      ASSERT_NE(dialog->okButton(), nullptr);
      EXPECT_EQ(dialog->okButton()->x(), c.okX);
      EXPECT_EQ(dialog->okButton()->y(), c.y);
      EXPECT_EQ(dialog->getChildAt(1), dialog->okButton());
    } else {
      EXPECT_EQ(dialog->okButton(), nullptr);
    }
    if (c.closeX >= 0) {
      ASSERT_NE(dialog->closeButton(), nullptr);
      EXPECT_EQ(dialog->closeButton()->x(), c.closeX);
      EXPECT_EQ(dialog->closeButton()->y(), c.y);
    } else {
      EXPECT_EQ(dialog->closeButton(), nullptr);
    }
    dialog->remove();
  }
}

TEST_F(AlertWinItemTest, TheFrameStretchesToTheDialog) {
  // The picture is 549 by 667, larger than the dialog both ways, so 500 by 300 can only come from
  // fitting it.
  auto dialog = shown(500, 300, 1);
  EXPECT_EQ(dialog->frame()->width(), 500);
  EXPECT_EQ(dialog->frame()->height(), 300);
  EXPECT_EQ(dialog->width(), 500);
  EXPECT_EQ(dialog->height(), 300);
  EXPECT_EQ(dialog->okButton()->width(), 75);
}

TEST_F(AlertWinItemTest, OkAndCloseButtonsCloseWithTheirDetail) {
  // The loop value is both the choice of button and the detail expected from it: 1 for ok, 0 for
  // close.
  for (int which : {1, 0}) {
    SCOPED_TRACE(which);
    closes.clear();
    auto dialog = shown(500, 300, 3);
    dialog->addEventListener(CloseEvent::CLOSE, onClose);
    auto button = which == 1 ? dialog->okButton() : dialog->closeButton();
    // The dialog stands at the stage's origin, so button coordinates serve as stage coordinates:
    // ok is tapped at (163, 240), inside its 75 by 50 picture.
    tap(button->x() + 30, button->y() + 20);
    EXPECT_EQ(closes, std::vector<int>{which});
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_TRUE(dialog->disposeed());
  }
  // Removed by its owner: the detail it holds.
  closes.clear();
  auto dialog = shown(500, 300, 3);
  dialog->addEventListener(CloseEvent::CLOSE, onClose);
  // This lands on the bare frame: a dialog with buttons does not close on a tap beside them.
  tap(20, 20);
  EXPECT_TRUE(closes.empty());
  dialog->remove();
  EXPECT_EQ(closes, std::vector<int>{0});
}

TEST_F(AlertWinItemTest, StateZeroClosesOnATapAnywhereOnIt) {
  auto dialog = shown(500, 300, 0);
  EXPECT_EQ(dialog->okButton(), nullptr);
  EXPECT_EQ(dialog->closeButton(), nullptr);
  dialog->addEventListener(CloseEvent::CLOSE, onClose);
  // Just past the right edge (500) and the bottom edge (300), so neither tap touches the dialog.
  tap(520, 100);
  tap(100, 320);
  EXPECT_TRUE(closes.empty());
  // A closing tap sends the detail the dialog holds, so the 1 below comes from here and not from
  // the tap.
  dialog->setDetail(CloseEvent::ENTER);
  tap(250, 150);
  EXPECT_EQ(closes, std::vector<int>{1});

  // With the children's touches on, as the popup layer gives them, a child is the target and
  // the tap bubbles to the dialog.
  closes.clear();
  auto second = shown(500, 300, 0);
  second->addEventListener(CloseEvent::CLOSE, onClose);
  auto label = std::make_shared<Text>();
  label->setX(100);
  label->setY(100);
  second->addChild(label);
  second->setMouseChildren(true);
  std::vector<platform::EventDispatcher*> targets;
  stage->addEventListener(
      "click", platform::makeListener([&](platform::Event& e) { targets.push_back(e.target()); }));
  tap(110, 110);
  EXPECT_EQ(closes, std::vector<int>{0});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], static_cast<platform::EventDispatcher*>(label.get()));
}

TEST_F(AlertWinItemTest, ANegativeStateLeavesButtonsAndTouchesToTheSubclass) {
  auto dialog = shown(500, 300, -1);
  // The frame is the only child.
  EXPECT_EQ(dialog->numChildren(), 1);
  EXPECT_FALSE(dialog->mouseChildren());
  dialog->addEventListener(CloseEvent::CLOSE, onClose);
  tap(250, 150);
  EXPECT_TRUE(closes.empty());
  EXPECT_NE(dialog->parent(), nullptr);
}

namespace {

class AlertWinItemDrawTest : public AlertWinItemTest {
 protected:
  // The fixture's constructor runs before SetUp, so drawing is already on when the stage is
  // prepared.
  AlertWinItemDrawTest() { drawing = true; }
};

}  // namespace

TEST_F(AlertWinItemDrawTest, AnUnchangedRedrawLaysOutNoTextAndCutsNoPiece) {
  auto dialog = shown(500, 300, 3);
  std::vector<std::shared_ptr<Text>> texts = {dialog->okButton()->label(),
                                              dialog->closeButton()->label()};
  for (const char* words : {"提示", "一段会换行的正文，一段会换行的正文。"}) {
    auto text = std::make_shared<Text>();
    // The list holds the two button labels at first, so the first text becomes a centred label and
    // the second, with three entries present, a wrapping area.
    text->setType(texts.size() == 2 ? Text::TEXT_LABEL_CENTER : Text::TEXT_AREA);
    text->setSize(24);
    text->setText(words);
    dialog->addChild(text);
    texts.push_back(text);
  }
  // The first draw does the layout work; the counts taken after it are the baseline for the
  // redraws.
  stage->draw();
  std::vector<std::uint64_t> draws;
  for (const auto& t : texts) draws.push_back(t->pictureDraws());
  // Entry 2 is the first text with words. The button labels before it are empty, so nothing is
  // asked of their counts.
  EXPECT_GE(draws[2], 1u);
  for (int i = 0; i < 3; ++i) {
    stage->draw();
    // Frames run between the draws give any postponed layout a chance to show up in the counts.
    testsupport::runFramesFor(5);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->pictureDraws(), draws[i]) << i;
  EXPECT_EQ(dialog->frame()->cuts(), 1);
  EXPECT_EQ(dialog->okButton()->upState()->getProperty("width").toNumber(), 75);
}
