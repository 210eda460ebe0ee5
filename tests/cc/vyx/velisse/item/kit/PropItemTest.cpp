#include "cc/vyx/velisse/item/kit/PropItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/support/PropTables.h"

using namespace cc::vyx::velisse::item;
using cc::vyx::velisse::Common;
using velisse_test::equipOf;
using velisse_test::propOf;

namespace {

class ItemCells : public velisse_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    velisse_test::addPropTables();
  }
  std::shared_ptr<PropItem> placed(std::shared_ptr<PropItem> cell = std::make_shared<PropItem>()) {
    stage->addChild(cell);
    return cell;
  }
};

}  // namespace

TEST_F(ItemCells, FreeEquipmentInTheBagThenWornAndLocked) {
  auto hat = equipOf(101, 12);
  auto cell = placed();
  cell->setIsLock(true);
  cell->setProp(hat);
  EXPECT_EQ(cell->framePath(), "ui/item/item_box_16.png");
  EXPECT_EQ(cell->iconPath(), "ui/icon/e101.png");
  EXPECT_TRUE(cell->level()->visible());
  EXPECT_EQ(cell->level()->number()->value(), "l12");
  EXPECT_EQ(cell->level()->rotation(), -45);
  EXPECT_EQ(cell->stars()->star(), 2);
  EXPECT_EQ(cell->star(), 2);
  EXPECT_FALSE(cell->lock()->visible());
  EXPECT_FALSE(cell->worn()->visible());
  EXPECT_TRUE(cell->feed()->visible());
  EXPECT_EQ(cell->feed()->text(), "Exp:" + std::to_string(Common::getEquipExp(*hat)));
  EXPECT_TRUE(cell->count()->visible());  // an equipment stack of 1
  EXPECT_EQ(cell->count()->x(), 95 + 38);

  // The lock reply changes only the lock mark.
  hat->setLocked(true);
  hat->setState(1);
  hat->notifyObservers("lock");
  EXPECT_TRUE(cell->lock()->visible());
  EXPECT_FALSE(cell->worn()->visible());
  EXPECT_TRUE(cell->feed()->visible());
  // Worn and notified without a key: the worn mark shows and the feed text goes.
  hat->notify();
  EXPECT_TRUE(cell->worn()->visible());
  EXPECT_FALSE(cell->feed()->visible());
}

TEST_F(ItemCells, GoodsAndMaterialsCountsAndFrames) {
  auto cake = propOf(R"({"team":2,"id":7,"count":0})");
  auto cell = placed();
  cell->setProp(equipOf(101, 3));
  cell->setProp(cake);
  EXPECT_EQ(cell->framePath(), "ui/item/item_box_11.png");
  EXPECT_FALSE(cell->count()->visible());  // a count of 0 shows nothing
  EXPECT_FALSE(cell->level()->visible());  // goods have no level
  EXPECT_FALSE(cell->feed()->visible());
  cake->setCount(7);
  cake->notifyObservers("num");
  EXPECT_TRUE(cell->count()->visible());
  EXPECT_EQ(cell->count()->x(), 133);
  cake->setCount(1234567);  // 77 - 96 = -19 halves towards minus infinity: -10, not -9
  cake->notifyObservers("num");
  EXPECT_EQ(cell->count()->x(), 85);

  auto silk = placed();
  silk->setProp(propOf(R"({"team":3,"id":8,"count":2})"));
  EXPECT_EQ(silk->framePath(), "ui/item/item_box_11.png");
  EXPECT_EQ(silk->iconPath(), "ui/icon/m8.png");
  EXPECT_EQ(silk->stars()->star(), 3);
  EXPECT_FALSE(silk->feed()->visible());
}

TEST_F(ItemCells, SharedEntriesSelectionAndTheEmptyCell) {
  auto cake = propOf(R"({"team":2,"id":7,"count":4})");
  auto first = placed();
  first->setProp(cake);
  cake->setCount(9);
  auto second = placed();
  second->setProp(cake);  // tells every observer of the entry
  EXPECT_EQ(first->count()->number()->value(), "9");
  EXPECT_EQ(cake->length(), 2u);
  second->setProp(cake);
  EXPECT_EQ(cake->length(), 2u);

  first->setChecked(true);
  EXPECT_TRUE(first->selection()->visible());
  EXPECT_NEAR(first->selection()->scaleX(), 1.1, 1e-9);
  EXPECT_EQ(first->selection()->y(), -3);
  first->setChecked(true);
  EXPECT_NEAR(first->selection()->scaleY(), 1.05, 1e-9);
  first->setChecked(false);
  EXPECT_FALSE(first->selection()->visible());

  // No entry: the cell stops observing and shows the empty cell.
  first->setProp(nullptr);
  EXPECT_EQ(cake->length(), 1u);
  EXPECT_FALSE(first->count()->visible());
  EXPECT_FALSE(first->icon()->visible());
  EXPECT_EQ(first->star(), 0);
  second->remove();
  EXPECT_EQ(cake->length(), 0u);
}

TEST_F(ItemCells, FeedCellShowsItsValueAtTheTopWhateverTheState) {
  auto ring = equipOf(102, 1, 1);
  auto cell = std::make_shared<EquipExpItem>();
  cell->setProp(ring);  // before the build: drawn at the build
  placed(cell);
  EXPECT_EQ(cell->framePath(), "ui/item/item_box_17.png");
  EXPECT_TRUE(cell->feed()->visible());
  EXPECT_EQ(cell->feed()->y(), 15);
  EXPECT_EQ(cell->feed()->text(), "Exp:80");
  EXPECT_FALSE(cell->level());
  EXPECT_FALSE(cell->worn());
  EXPECT_FALSE(cell->lock());
  EXPECT_TRUE(cell->mouseChildren());
}

TEST_F(ItemCells, TheIconIsCentredAndCutByTheRoundedWindow) {
  writePicture("ui/item/item_box_16.png", 172, 145, 0xFF00FF00);
  writePicture("ui/icon/e101.png", 150, 110, 0xFFFF0000);
  auto cell = placed();
  cell->setProp(equipOf(101, 2));
  ASSERT_TRUE(until([&] { return cell->icon()->visible() && cell->frame()->bitmap(); }));
  // (144 - 150) >> 1 and (105 - 110) >> 1 go one pixel further left and up than "/".
  EXPECT_EQ(cell->icon()->x(), 18 - 3);
  EXPECT_EQ(cell->icon()->y(), 10 - 3);
  platform::BitmapData drawn(188, 145, true, 0);
  drawn.draw(*cell);
  EXPECT_EQ(drawn.getPixel32(19, 11), 0xFF00FF00u);      // the window's corner shows the frame
  EXPECT_EQ(drawn.getPixel32(90, 60), 0xFFFF0000u);      // its middle the icon
  EXPECT_EQ(drawn.getPixel32(17, 60), 0xFF00FF00u);      // left of the window: the frame
  EXPECT_EQ(drawn.getPixel32(18 + 1, 60), 0xFFFF0000u);  // the straight edge: the icon
}
