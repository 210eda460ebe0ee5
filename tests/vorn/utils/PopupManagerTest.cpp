/*
 * Shows popups on a headless 640 by 1136 stage through the one shared manager and checks where
 * they land, who receives input and what is undone when they close. The fixture builds a new stage
 * and root for each test and keeps two branches at hand: the popup layer, where shown popups
 * become children, and the application view, which modal popups switch off. Most tests follow one
 * path: show a popup, read flags, counts or positions, then take it away by one of several routes
 * and read them again. The queue tests add a Queue in front of that path and drive it by hand.
 */
#include "vorn/utils/PopupManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/opers/PopupOper.h"
#include "vorn/utils/opers/Queue.h"

using platform::Point;
using vorn::display::AppMode;
using vorn::system::System;
using vorn::ui::AlignMode;
using vorn::ui::containers::View;
using vorn::utils::PopupManager;
using vorn::utils::opers::Oper;
using vorn::utils::opers::PopupOper;
using vorn::utils::opers::Queue;

namespace {

// The game's root clips itself to its logical size; the popup manager measures it so.
class ClippedRoot : public vorn::display::App {
 public:
  ClippedRoot() : App(AppMode::FULL_SCREEN | AppMode::SCREEN_INTERACTIVE | AppMode::MODE_NOSCALE) {}

 protected:
  void init() override { setScrollRect(platform::Rectangle(0, 0, width(), height())); }
};

// A stand-alone filter that leaves pixels alone, since the tests count filters and never look at a
// picture. Equality goes by type, so a clone compares equal to its source.
class GreyFilter : public platform::BitmapFilter {
 public:
  std::shared_ptr<platform::BitmapFilter> clone() const override {
    return std::make_shared<GreyFilter>();
  }
  bool equals(const platform::BitmapFilter& other) const override {
    return dynamic_cast<const GreyFilter*>(&other) != nullptr;
  }
  void apply(platform::BitmapData&) const override {}
};

class PopupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager outlives a single test, so popups and state from an earlier one are cleared
    // before the new stage exists.
    System::reset();
    PopupManager::getInstance()->dispose();
    platform::StageOptions o;
    o.width = 640;
    o.height = 1136;
    o.backend = platform::StageOptions::Backend::None;
    // No window and no loop: the queue moves on when a test calls run() itself, which makes the
    // number of passes exact.
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    root = std::make_shared<ClippedRoot>();
    stage->addChild(root);
    manager = PopupManager::getInstance();
    // One test turns this rule off. Setting it here makes every test begin with it on, whatever
    // ran before.
    manager->autoDisibledBackgroundPopup = true;
    // Popups are children of the layer's content pane, not of the layer view itself, so parent
    // checks compare with this pane.
    layer = root->popupLayer()->contentPane();
    application = root->application();
  }
  void TearDown() override {
    manager->dispose();
    System::reset();
  }

  // The default size matters to the expected positions: centred on the stage, 500 by 300 gives x =
  // (640 - 500) / 2 = 70 and y = (1136 - 300) / 2 = 418.
  static std::shared_ptr<View> popup(double w = 500, double h = 300) {
    auto v = std::make_shared<View>();
    v->setSize(w, h);
    return v;
  }
  static bool takesInput(const platform::DisplayObjectContainer& c) {
    return c.mouseEnabled() && c.mouseChildren();
  }
  // Not the opposite of takesInput: an object with just one of the two flags on fails both checks.
  // That way a half-switched popup cannot pass for either state.
  static bool refusesInput(const platform::DisplayObjectContainer& c) {
    return !c.mouseEnabled() && !c.mouseChildren();
  }

  std::shared_ptr<platform::Stage> stage;
  std::shared_ptr<ClippedRoot> root;
  std::shared_ptr<PopupManager> manager;
  std::shared_ptr<platform::DisplayObjectContainer> layer;
  std::shared_ptr<View> application;
};

}  // namespace

TEST_F(PopupManagerTest, PlacesByKeywordAndOffset) {
  struct Case {
    const char* mode;
    double w, h;
    std::optional<Point> offset;
    Point expected;
  };
  // Free space is 640 - w across and 1136 - h down; an edge mode uses none or all of it and a
  // centred axis half. The BOTTOM row has 1136 - 200 = 936, and its offset of -50 makes 886. POINT
  // ignores the popup's size and takes half the stage, 320 and 568.
  const Case cases[] = {
      {AlignMode::CENTER, 500, 300, {}, {70, 418}},
      {AlignMode::TOP, 500, 300, {}, {70, 0}},
      {AlignMode::BOTTOM, 600, 200, Point{0, -50}, {20, 886}},
      {AlignMode::LEFT, 500, 300, {}, {0, 418}},
      {AlignMode::RIGHT, 500, 300, {}, {140, 418}},
      {AlignMode::TOP_LEFT, 500, 300, {}, {0, 0}},
      {AlignMode::TOP_RIGHT, 500, 300, {}, {140, 0}},
      {AlignMode::BOTTOM_LEFT, 500, 300, {}, {0, 836}},
      {AlignMode::BOTTOM_RIGHT, 500, 300, {}, {140, 836}},
      {AlignMode::RECT, 500, 300, {}, {70, 418}},
      {AlignMode::POINT, 500, 300, {}, {320, 568}},  // its origin, not its middle
      {"bottom", 500, 300, Point{5, 6}, {5, 6}},     // not a keyword: only the offset
  };
  for (const Case& c : cases) {
    // Placing before or after the popup joins the layer must give the same result, so each row
    // runs both ways.
    for (bool after : {false, true}) {
      manager->setPositionAfterAdd = after;
      auto p = popup(c.w, c.h);
      manager->showPopup(p, nullptr, false, c.mode, c.offset);
      EXPECT_EQ(p->x(), c.expected.x) << c.mode << " after=" << after;
      EXPECT_EQ(p->y(), c.expected.y) << c.mode << " after=" << after;
      EXPECT_EQ(p->parent(), layer);
      EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), p) << "on top";
      // Takes the popup out again so that the next round starts with an empty layer.
      p->remove();
    }
  }
}

// NONE starts from where the popup already is, so 100 + 10 gives 110 and 100 + 20 gives 120. The
// other modes in the table above set the position afresh.
TEST_F(PopupManagerTest, NoneOnlyAddsTheOffset) {
  auto p = popup();
  p->setPosition({100, 100});
  manager->showPopup(p, nullptr, false, AlignMode::NONE, Point{10, 20});
  EXPECT_EQ(p->x(), 110);
  EXPECT_EQ(p->y(), 120);
  EXPECT_EQ(p->displayObject().x(), 110);
}

// Modal popups stack: the newest takes input and the one beneath loses it. Closing the top one
// hands input back to the next, while the application stays off until the count reaches 0.
TEST_F(PopupManagerTest, ModalPopupsSwitchTheApplicationOffUntilTheLastCloses) {
  auto a = popup();
  manager->showPopup(a, nullptr, true, AlignMode::CENTER);
  EXPECT_FALSE(manager->applicationEnabled());
  EXPECT_TRUE(refusesInput(*application));
  auto b = popup();
  manager->showPopup(b, nullptr, true, AlignMode::CENTER);
  EXPECT_EQ(manager->popupUpCount(), 2);
  EXPECT_TRUE(refusesInput(*a));
  EXPECT_TRUE(takesInput(*b));

  b->remove();
  EXPECT_EQ(manager->popupUpCount(), 1);
  EXPECT_TRUE(takesInput(*a));
  EXPECT_FALSE(manager->applicationEnabled());
  a->remove();
  EXPECT_EQ(manager->popupUpCount(), 0);
  EXPECT_TRUE(manager->applicationEnabled());
  EXPECT_TRUE(takesInput(*application));
}

// Closing out of order must take out the popup that left, not the top of the stack. If the top
// were dropped instead, popups() would hold a and b would lose its input.
TEST_F(PopupManagerTest, ClosingTheLowerModalPopupFirstLeavesTheUpperInCharge) {
  auto a = popup();
  auto b = popup();
  manager->showPopup(a, nullptr, true);
  manager->showPopup(b, nullptr, true);
  a->remove();
  EXPECT_TRUE(takesInput(*b));
  EXPECT_FALSE(manager->applicationEnabled());
  EXPECT_EQ(manager->popups(), std::vector<platform::DisplayObjectPtr>{b});
  b->remove();
  EXPECT_TRUE(manager->applicationEnabled());
}

// With the rule on, showing a modal popup forces both input flags on for the top one, even if it
// came with them off.
TEST_F(PopupManagerTest, TheTopmostRuleOverridesThePopupsOwnInputFlags) {
  auto a = popup();
  a->setMouseEnabled(false);
  a->setMouseChildren(false);
  manager->showPopup(a, nullptr, true);
  EXPECT_TRUE(takesInput(*a));

  // Without the rule the stacked popups keep their own flags.
  manager->autoDisibledBackgroundPopup = false;
  auto b = popup();
  b->setMouseEnabled(false);
  manager->showPopup(b, nullptr, true);
  // With the rule on, b would have switched a off here. Now a keeps the flags it had and b keeps
  // its disabled one.
  EXPECT_TRUE(takesInput(*a));
  EXPECT_FALSE(b->mouseEnabled());
}

TEST_F(PopupManagerTest, NonModalPopupsLeaveTheStackAndTheApplicationAlone) {
  auto modal = popup();
  manager->showPopup(modal, nullptr, true);
  auto band = popup(640, 80);
  band->setMouseEnabled(false);
  manager->showPopup(band, nullptr, false, AlignMode::TOP);
  // The band sits above the modal popup in the layer but is not counted, so it neither takes input
  // away from the modal one nor has its own mixed flags changed.
  EXPECT_EQ(manager->popupUpCount(), 1);
  EXPECT_FALSE(band->mouseEnabled());
  EXPECT_TRUE(band->mouseChildren());
  EXPECT_TRUE(takesInput(*modal));
  band->remove();
  // The band's departure must not be taken for the end of a modal popup, or the application would
  // come back on while one is still open.
  EXPECT_FALSE(manager->applicationEnabled());
  modal->remove();

  auto notice = popup(640, 80);
  manager->showPopup(notice, nullptr, false, AlignMode::TOP);
  EXPECT_TRUE(manager->applicationEnabled());
  EXPECT_TRUE(takesInput(*application));
}

// The whole layer is emptied, including a shape that never went through showPopup. Disposal is a
// separate matter: it reaches a and the child inside it, while disposeWhenRemove = false lets kept
// leave the layer and stay usable.
TEST_F(PopupManagerTest, RemoveAllPopupEmptiesTheLayerAndEndsPopupsByTheirFlags) {
  auto a = popup();
  auto kept = popup();
  kept->disposeWhenRemove = false;
  auto piece = std::make_shared<platform::Shape>();  // added directly, as flying icons are
  manager->showPopup(a, nullptr, true);
  manager->showPopup(kept, nullptr, true);
  layer->addChild(piece);
  auto child = std::make_shared<View>();
  a->addChild(child);

  manager->removeAllPopup();
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(manager->popupUpCount(), 0);
  EXPECT_TRUE(manager->applicationEnabled());
  EXPECT_TRUE(a->disposeed());
  EXPECT_TRUE(child->disposeed());
  EXPECT_FALSE(kept->disposeed());
  EXPECT_EQ(piece->parent(), nullptr);
}

// removePopup checks the parent first: a view held by the application stays where it is and is not
// disposed. A sprite that is no framework view is still accepted as a modal popup and gives the
// application back when removed.
TEST_F(PopupManagerTest, RemovePopupOnlyTouchesChildrenOfThePopupLayer) {
  auto elsewhere = popup();
  application->addChild(elsewhere);
  manager->removePopup(elsewhere);
  EXPECT_EQ(elsewhere->parent(), application->contentPane());
  EXPECT_FALSE(elsewhere->disposeed());

  auto plain = std::make_shared<platform::Sprite>();
  manager->showPopup(plain, nullptr, true);
  manager->removePopup(plain);
  EXPECT_EQ(plain->parent(), nullptr);
  EXPECT_TRUE(manager->applicationEnabled());
}

// The owner is kept only while the popup is in the layer. Clearing it hangs on the departure
// itself, so code that detaches the popup without calling remove() does not leave it tied to its
// opener.
TEST_F(PopupManagerTest, TheOwnerIsClearedWhenThePopupLeaves) {
  auto opener = popup();
  auto p = popup();
  manager->showPopup(p, opener, false);
  EXPECT_EQ(p->owner(), opener);
  layer->removeChild(p);  // a plain detach counts too
  EXPECT_EQ(p->owner(), nullptr);

  // A popup that is not a framework view gets no owner and nothing breaks.
  auto plain = std::make_shared<platform::Sprite>();
  manager->showPopup(plain, opener, true);
  layer->removeChild(plain);
  EXPECT_TRUE(manager->applicationEnabled());
}

// Taking the root off the stage ends the modal state although nobody closed the popup. The popup
// stays a child of the layer, so a parent alone does not prove that it still counts as open.
TEST_F(PopupManagerTest, ThePopupLayerLeavingTheStageClosesItsPopups) {
  auto p = popup();
  manager->showPopup(p, nullptr, true);
  stage->removeChild(root);
  EXPECT_EQ(manager->popupUpCount(), 0);
  EXPECT_TRUE(manager->applicationEnabled());
  EXPECT_EQ(p->parent(), layer);
}

// The filters go on when the application is switched off and come off when it is switched on. A
// call that repeats the current state does nothing, which the first call shows.
TEST_F(PopupManagerTest, TheDisabledApplicationWearsTheGivenFilters) {
  manager->applicationDisabledFilters = {std::make_shared<GreyFilter>()};
  manager->setApplicationEnabled(true);  // unchanged: nothing happens
  EXPECT_FALSE(application->hasFilters());
  manager->setApplicationEnabled(false);
  EXPECT_TRUE(refusesInput(*application));
  EXPECT_EQ(application->filters().size(), 1u);
  manager->setApplicationEnabled(true);
  EXPECT_FALSE(application->hasFilters());
  EXPECT_TRUE(takesInput(*application));
}

// SetUp has already made the one instance, so the public constructor must refuse. FAIL() leaves
// the test without throwing, so it cannot end up in the catch below, and the message is compared
// character by character.
TEST_F(PopupManagerTest, OneManagerOnly) {
  try {
    std::make_shared<PopupManager>();
    FAIL() << "a second manager was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "vorn.utils::PopupManageris only");
  }
}

TEST_F(PopupManagerTest, TempCoverSitsBelowTheObjectUntilItLeaves) {
  // An offset parent shows that the cover is measured against the stage and not against the
  // holder.
  auto holder = std::make_shared<platform::Sprite>();
  holder->setX(40);
  holder->setY(60);
  stage->addChild(holder);
  auto below = std::make_shared<platform::Shape>();
  auto v = std::make_shared<platform::Sprite>();
  holder->addChild(below);
  holder->addChild(v);

  auto cover = PopupManager::createTempCover(v, 0x112233, 0.5, false);
  ASSERT_TRUE(cover);
  // The cover slips in at v's old index 1 and pushes v up to 2, so it hides what lies below and
  // leaves v in view.
  EXPECT_EQ(holder->getChildIndex(cover), 1);
  EXPECT_EQ(holder->getChildIndex(v), 2);
  EXPECT_FALSE(cover->mouseEnabled());
  auto bounds = cover->getBounds(cover.get());
  // In the holder's coordinates the stage corner lies at (-40, -60), because the holder itself
  // stands at (40, 60). The size is that of the full stage.
  EXPECT_EQ(bounds, platform::Rectangle(-40, -60, 640, 1136));

  holder->removeChild(v);
  EXPECT_EQ(cover->parent(), nullptr);
  holder->addChild(v);
  holder->removeChild(v);  // the handler went with the first departure
  // Only the shape below is left: the second departure finds no cover to take away. An object
  // without a parent gets no cover at all, as the next check shows.
  EXPECT_EQ(holder->numChildren(), 1);
  EXPECT_EQ(PopupManager::createTempCover(std::make_shared<platform::Sprite>()), nullptr);
}

// The lock lasts as long as the popup: its departure restores both input flags and the bitmap
// setting without an unlock call.
TEST_F(PopupManagerTest, LockOwnerSwitchesTheOwnerOffUntilThePopupLeaves) {
  auto owner = popup();
  application->addChild(owner);
  auto p = popup();
  manager->showPopup(p, owner, false);
  PopupManager::lockOwner(p, owner, true);
  EXPECT_TRUE(refusesInput(*owner));
  EXPECT_TRUE(owner->asBitmap());
  p->remove();
  EXPECT_TRUE(takesInput(*owner));
  EXPECT_FALSE(owner->asBitmap());
}

// A step shows its popup on one pass, then waits while it is open. Once the popup has left, one
// pass drops the step and the next pass shows the following popup, so two popups are never open
// together here.
TEST_F(PopupManagerTest, QueuedPopupsShowOneAfterAnotherOneTransitionPerPass) {
  auto queue = std::make_shared<Queue>();
  auto opener = popup();
  auto a = popup();
  auto b = popup();
  EXPECT_EQ(manager->queuePopup(a, opener, true, AlignMode::CENTER, Point{1, 2}, queue), a);
  manager->queuePopup(b, nullptr, true, AlignMode::TOP, std::nullopt, queue);
  EXPECT_EQ(a->parent(), nullptr);  // returned at once, shown at its turn
  queue->execute();

  // Each pass: popups shown, modal popups open, steps left in the queue, queue step.
  auto state = [&] {
    return std::to_string(layer->numChildren()) + ":" + std::to_string(manager->popupUpCount()) +
           ":" + std::to_string(queue->children().size()) + ":" + std::to_string(queue->step());
  };
  std::vector<std::string> seen;
  auto pass = [&] {
    queue->run();
    seen.push_back(state());
  };
  pass();  // shows a
  EXPECT_EQ(a->parent(), layer);
  // The centred position (70, 418) plus the queued offset (1, 2); the opener and the offset were
  // kept with the step until its turn.
  EXPECT_EQ(a->x(), 71);
  EXPECT_EQ(a->y(), 420);
  EXPECT_EQ(a->owner(), opener);
  EXPECT_FALSE(manager->applicationEnabled());
  // Two idle passes: while a is open its step stays first and b must not appear.
  pass();
  pass();
  a->remove();
  EXPECT_TRUE(manager->applicationEnabled());
  pass();  // drops a's step
  pass();  // shows b
  EXPECT_EQ(b->parent(), layer);
  EXPECT_EQ(b->y(), 0);
  layer->removeChild(b);  // however it leaves
  pass();                 // drops b's step
  pass();                 // the queue ends
  // Read in order: a shown, two waits, a's step dropped, b shown, b's step dropped. Only then, on
  // a pass of its own, does the queue step go from 2 to 3.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:1:2:2", "1:1:2:2", "1:1:2:2", "0:0:1:2", "1:1:1:2",
                                            "0:0:0:2", "0:0:0:3"}));
}

TEST_F(PopupManagerTest, QueuedPopupGoesToTheGivenQueueElseTheManagersElseTheDefault) {
  auto given = std::make_shared<Queue>();
  auto managers = std::make_shared<Queue>();
  manager->queue = managers;
  auto a = popup();
  auto b = popup();
  manager->queuePopup(a, nullptr, false, AlignMode::RECT, std::nullopt, given);
  manager->queuePopup(b);
  ASSERT_EQ(given->children().size(), 1u);
  ASSERT_EQ(managers->children().size(), 1u);
  auto step = std::dynamic_pointer_cast<PopupOper>(managers->children().front());
  ASSERT_TRUE(step);
  EXPECT_EQ(step->popup(), b);
  EXPECT_TRUE(step->modal());  // queued popups are modal unless told otherwise

  given->execute();
  given->run();
  EXPECT_EQ(a->parent(), layer);
  // This one was queued with modal = false, so showing it adds nothing to the modal count.
  EXPECT_EQ(manager->popupUpCount(), 0);

  manager->queue.reset();
  auto& fallback = Queue::defaultQueue();
  auto c = popup();
  manager->queuePopup(c);
  ASSERT_FALSE(fallback->children().empty());
  auto last = fallback->children().back();
  EXPECT_EQ(std::dynamic_pointer_cast<PopupOper>(last)->popup(), c);
  // The default queue is shared by the whole process, so the step is taken out again rather than
  // left for a later test.
  fallback->haltChild(last);

  // A null popup adds no step and comes back as null.
  const auto before = fallback->children().size();
  EXPECT_EQ(manager->queuePopup(nullptr), nullptr);
  EXPECT_EQ(fallback->children().size(), before);
}
