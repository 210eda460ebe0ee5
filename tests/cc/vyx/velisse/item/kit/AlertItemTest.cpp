/*
 * Checks how a popup closes and which object a tap on it reaches. Removing a popup that stands on
 * the stage sends one close event with its detail while it is still attached and undisposed;
 * detaching and disposal follow. The close log records the popup's state from inside the handler,
 * and the tests compare that with its state after remove returns. The last two tests set the
 * popup's touch switches beside those of Item and Layer, then tap a stage holding all three.
 */
#include "cc/vyx/velisse/item/kit/AlertItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/support/Pictures.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/events/CloseEvent.h"

using cc::vyx::velisse::item::AlertItem;
using cc::vyx::velisse::item::Item;
using cc::vyx::velisse::item::Layer;
using velisse_test::box;
using vorn::events::CloseEvent;

namespace {

// Every "close" a popup sent: its detail, and what the handler saw of the popup.
struct CloseLog {
  struct Entry {
    int detail;
    bool attached;
    bool disposed;
  };
  std::vector<Entry> entries;
  platform::Listener listenOn(const std::shared_ptr<AlertItem>& popup) {
    // The popup stores this listener, so it holds the popup weakly; a strong pointer would keep it
    // from ending.
    std::weak_ptr<AlertItem> weak = popup;
    auto l = platform::makeListener([this, weak](platform::Event& e) {
      auto p = weak.lock();
      // A popup already gone records false for both flags, so a true `attached` also shows that it
      // was alive.
      entries.push_back(
          {static_cast<CloseEvent&>(e).detail, p && p->parent() != nullptr, p && p->disposeed()});
    });
    popup->addEventListener(CloseEvent::CLOSE, l);
    return l;
  }
};

class AlertItemTest : public vorn::testing::DisplayFixture {};

}  // namespace

TEST_F(AlertItemTest, ClosingSendsOneEventWhileTheHandlerStillReadsThePopup) {
  auto popup = std::make_shared<AlertItem>();
  CloseLog log;
  auto keep = log.listenOn(popup);
  stage->addChild(popup);
  // The event carries the detail held at the time of closing, so it has to be set before remove.
  popup->setDetail(CloseEvent::ENTER);

  popup->remove();
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].detail, 1);
  EXPECT_TRUE(log.entries[0].attached);
  EXPECT_FALSE(log.entries[0].disposed);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_TRUE(popup->disposeed());
  EXPECT_TRUE(popup->closed());

  // Closing is reported once in a popup's life: a new detail and a second stay on the stage bring
  // no second event.
  popup->setDetail(CloseEvent::CANCEL);
  stage->addChild(popup);
  popup->remove();
  EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(AlertItemTest, AHandlerThatRemovesThePopupAgainSendsNothingMore) {
  auto popup = std::make_shared<AlertItem>();
  int closes = 0;
  std::weak_ptr<AlertItem> weak = popup;
  popup->addEventListener(CloseEvent::CLOSE, platform::makeListener([&](platform::Event&) {
                            ++closes;
                            // This call arrives while the outer remove is still sending, with the
                            // popup still attached. Unless the popup noted beforehand that it is
                            // closing, the two would call each other without end.
                            if (auto p = weak.lock()) p->remove();
                          }));
  stage->addChild(popup);
  // Gives up the test's own reference. The temporary from lock() then carries the popup through
  // remove, and expired() shows that closing left no reference behind.
  popup.reset();
  weak.lock()->remove();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(AlertItemTest, APopupNeverPlacedSendsNothingAndIsNotClosed) {
  auto popup = std::make_shared<AlertItem>();
  CloseLog log;
  auto keep = log.listenOn(popup);
  popup->remove();
  EXPECT_TRUE(log.entries.empty());
  // closed() tells that a close was sent, not that the popup has ended, so it stays false beside
  // disposeed().
  EXPECT_FALSE(popup->closed());
  EXPECT_TRUE(popup->disposeed());
}

TEST_F(AlertItemTest, TouchSwitchesOfTheBases) {
  Item item;
  EXPECT_FALSE(item.mouseEnabled());
  EXPECT_FALSE(item.mouseChildren());
  Layer layer;
  EXPECT_TRUE(layer.mouseEnabled());
  EXPECT_TRUE(layer.mouseChildren());
  AlertItem popup;
  EXPECT_TRUE(popup.mouseEnabled());
  EXPECT_FALSE(popup.mouseChildren());
  // A popup closed without any setDetail therefore reports 0.
  EXPECT_EQ(popup.detail(), 0);
}

TEST_F(AlertItemTest, TapsPassThroughAnItemAndLandOnAPopup) {
  auto under = std::make_shared<Layer>();
  under->addChild(box(200, 200));
  stage->addChild(under);
  auto item = std::make_shared<Item>();
  item->addChild(box(100, 100));
  stage->addChild(item);
  auto popup = std::make_shared<AlertItem>();
  auto inner = box(50, 50);
  popup->addChild(inner);
  // Moves the popup clear of the other two pictures, so x = 310 can only hit its box, while (20,
  // 20) lies on both the item's and the layer's.
  popup->setX(300);
  stage->addChild(popup);

  std::vector<platform::EventDispatcher*> targets;
  auto onClick = platform::makeListener([&](platform::Event& e) { targets.push_back(e.target()); });
  // Clicks bubble up to the stage, while target() still names the object that was hit.
  stage->addEventListener("click", onClick);
  auto tap = [&](double x, double y) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  };
  tap(20, 20);
  tap(310, 10);
  ASSERT_EQ(targets.size(), 2u);
  // The item is deaf, so the layer under it takes the tap on its picture.
  auto* first = dynamic_cast<platform::DisplayObject*>(targets[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(under->contains(first));
  // The popup's child is deaf, so the popup itself is the target.
  EXPECT_EQ(targets[1], static_cast<platform::EventDispatcher*>(popup.get()));
}
