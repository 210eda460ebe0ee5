/*
 * Checks the equipment slot, the ability panel and the two sliding columns of a girl's screen.
 * Slots observe the entry they are given and redraw the part named by the notification key, while
 * the ability panel takes its numbers when readDatas() is called on the stage. The columns share
 * one sliding state, so a slide has to end, by running frames, before another toggle counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/data/AbilityData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/kit/AbilityItem.h"
#include "cc/vyx/velisse/item/kit/AbilitysItem.h"
#include "cc/vyx/velisse/item/kit/EquipItem.h"
#include "cc/vyx/velisse/item/kit/GirlColumns.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/support/PropTables.h"

using namespace cc::vyx::velisse::item;
using cc::vyx::velisse::data::AbilityData;
using cc::vyx::velisse::data::GirlData;
using cc::vyx::velisse::data::Json;

namespace {

class GirlPanels : public velisse_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The prop tables are added before any test makes an entry with equipOf() or propOf().
    velisse_test::addPropTables();
  }
  // Goes through parse() with the same keys as the girl's record below, so the tests use the real
  // reading path.
  static std::shared_ptr<AbilityData> ability(int type, int own, int level) {
    auto a = std::make_shared<AbilityData>();
    a->parse(Json{{"type", type}, {"org_level", own}, {"level", level}});
    return a;
  }
};

}  // namespace

TEST_F(GirlPanels, EquipmentSlotsRedrawByKey) {
  auto slot = std::make_shared<EquipItem>();
  stage->addChild(slot);
  // An empty slot still draws a frame, with the icon and level hidden and no stars.
  EXPECT_EQ(slot->framePath(), "ui/item/item_box_6.png");
  EXPECT_FALSE(slot->icon()->visible());
  EXPECT_FALSE(slot->level()->visible());
  EXPECT_EQ(slot->stars()->numChildren(), 0);
  EXPECT_EQ(slot->frame()->y(), 5);

  auto hat = velisse_test::equipOf(101, 4, 1);
  slot->setProp(hat);
  EXPECT_EQ(slot->framePath(), "ui/item/item_box_16.png");
  EXPECT_EQ(slot->iconPath(), "ui/icon/e101.png");
  EXPECT_TRUE(slot->level()->visible());
  EXPECT_EQ(slot->level()->number()->value(), "l4");
  EXPECT_EQ(slot->stars()->star(), 2);
  EXPECT_EQ(slot->star(), 2);

  // "lock" only loads the icon again.
  int loads = slot->iconLoads();
  // setLevel() by itself does not redraw. The slot therefore goes on showing "l4" through the
  // "lock" notification, and takes up the 9 when "level" is announced.
  hat->setLevel(9);
  hat->notifyObservers("lock");
  EXPECT_EQ(slot->iconLoads(), loads + 1);
  EXPECT_EQ(slot->level()->number()->value(), "l4");
  hat->notifyObservers("level");
  EXPECT_EQ(slot->level()->number()->value(), "l9");

  slot->setChecked(true);
  EXPECT_TRUE(slot->selection()->visible());
  EXPECT_NEAR(slot->selection()->scaleX(), 1.1, 1e-9);

  // Goods in a slot have no level; no entry empties the slot and stops observing.
  slot->setProp(velisse_test::propOf(R"({"team":2,"id":7,"count":1})"));
  EXPECT_FALSE(slot->level()->visible());
  // Replacing the entry has removed the slot from the hat's observers, so later changes of the hat
  // cannot redraw this slot.
  EXPECT_EQ(hat->length(), 0u);
  slot->setProp(nullptr);
  EXPECT_EQ(slot->framePath(), "ui/item/item_box_6.png");
  EXPECT_FALSE(slot->icon()->visible());
}

TEST_F(GirlPanels, AbilityRowsInTheirOrderWithTheEquipmentShare) {
  // The text is the own level plus the surplus of the full level: 15 - 12 gives "+3". With an
  // equal or lower full level the surplus is left out, so no "+0" or "-2" appears.
  EXPECT_EQ(AbilityItem::levelText(*ability(1, 12, 15)), "12+3");
  EXPECT_EQ(AbilityItem::levelText(*ability(1, 12, 12)), "12");
  EXPECT_EQ(AbilityItem::levelText(*ability(1, 12, 10)), "12");

  auto panel = std::make_shared<AbilitysItem>();
  auto girl = std::make_shared<GirlData>();
  girl->parse(Json::parse(R"({"gf_id":1,"ability":[{"type":1,"org_level":12,"level":15},
      {"type":5,"org_level":3,"level":3},{"type":4,"org_level":8,"level":9}]})"));
  // The early call is dropped, not remembered: after the panel is built its rows still show their
  // starting text, and readDatas() has to be called again.
  panel->readDatas(0, girl);  // off the stage: nothing
  EXPECT_TRUE(panel->data().isNull());
  stage->addChild(panel);
  // Type 5 stands before type 4, so a row's index must not be taken for its type.
  const int types[] = {1, 2, 3, 5, 4, 6, 7};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(panel->rows()[i]->type(), types[i]);
    EXPECT_EQ(panel->rows()[i]->y(), 70 * i);
    EXPECT_EQ(panel->rows()[i]->text()->text(), "99999");
  }
  panel->readDatas(0, girl);
  EXPECT_EQ(panel->data().as<GirlData>(), girl);
  // Entries are matched to rows by type: the record's second entry, type 5, lands in row 3, and
  // its third, type 4, in row 4 as 9 - 8 = 1.
  EXPECT_EQ(panel->rows()[0]->text()->text(), "12+3");
  EXPECT_EQ(panel->rows()[3]->text()->text(), "3");
  EXPECT_EQ(panel->rows()[4]->text()->text(), "8+1");
}

TEST_F(GirlPanels, ColumnsSlideAndIgnoreTapsWhileSliding) {
  auto screen = std::make_shared<Layer>();
  stage->addChild(screen);
  auto columns = GirlColumns::create(screen);
  int ends = 0;
  columns->onSlideEnd = [&] { ++ends; };
  // 600 x 960: columns at y 192.
  EXPECT_EQ(columns->abilityColumn()->y(), 192);
  EXPECT_EQ(columns->abilitys()->y(), 110);
  EXPECT_EQ(columns->equipColumn()->x(), 600 - 216);
  EXPECT_EQ(columns->equipTab()->x(), 600 - 168);
  EXPECT_EQ(columns->slots()[3]->y(), 110 + 450);
  EXPECT_EQ(columns->slots()[0]->x(), 28);

  // The open flag flips as the slide starts, not when it ends, so abilityOpen() is already false
  // while the column is still moving.
  columns->toggleAbility();
  EXPECT_TRUE(columns->sliding());
  columns->toggleAbility();  // during the slide: ignored
  columns->toggleEquip();
  EXPECT_FALSE(columns->abilityOpen());
  EXPECT_TRUE(columns->equipOpen());
  ASSERT_TRUE(until([&] { return !columns->sliding(); }));
  // One end for three toggles shows that the two made during the slide were not queued either.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(columns->abilitys()->x(), -210);
  EXPECT_EQ(columns->abilityTab()->x(), -133);
  EXPECT_EQ(columns->abilitys()->y(), 110);

  columns->toggleEquip();
  ASSERT_TRUE(until([&] { return !columns->sliding(); }));
  // The column stops exactly at the 600 wide screen's right edge, out of sight, while its tab
  // keeps 35 pixels inside for opening it again.
  EXPECT_EQ(columns->equipColumn()->x(), 600);
  EXPECT_EQ(columns->equipTab()->x(), 600 - 35);
  columns->toggleAbility();
  ASSERT_TRUE(until([&] { return !columns->sliding(); }));
  EXPECT_EQ(columns->abilitys()->x(), 0);
  EXPECT_EQ(columns->abilityTab()->x(), 0);

  // Busy blocks toggles in the same way as a running slide, so the column stays open.
  columns->setBusy(true);
  columns->toggleAbility();
  EXPECT_TRUE(columns->abilityOpen());
}
