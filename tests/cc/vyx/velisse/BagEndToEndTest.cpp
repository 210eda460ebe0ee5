// The bag against the local test server, for a player the start fixture makes: opened from the
// menu, a piece put on in an empty slot, the clothes swapped from the bag, a lock, a re-roll, an
// upgrade on two pieces and a drink, then what the server refuses; after each, a fresh start
// reads from the server the bag, purse and worn list the client booked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::data::PropData;
using cc::vyx::velisse::item::AlertBagItem;
using cc::vyx::velisse::item::AlertPropInfoItem;
using cc::vyx::velisse::item::AlertPropReplaceItem;
using cc::vyx::velisse::item::AlertPropUpItem;
using cc::vyx::velisse::item::PropItemPtr;
using nlohmann::json;

// Girl 1 in the gown; the dress (hers too), earrings, a bracelet, locked heels and a necklace
// free; two drinks and silk; the tutorial behind her.
const json kFixture = {{"currency", {{"1", 5000}, {"2", 60}}},
                       {"goods", json::array({{{"team", 1}, {"id", 1002}, {"worn_by", 1}},
                                              {{"team", 1}, {"id", 1001}},
                                              {{"team", 1}, {"id", 1022}},
                                              {{"team", 1}, {"id", 1031}},
                                              {{"team", 1}, {"id", 1012}, {"locked", 1}},
                                              {{"team", 1}, {"id", 1021}},
                                              {{"team", 2}, {"id", 2001}, {"count", 2}},
                                              {{"team", 3}, {"id", 3001}, {"count", 1}}})},
                       {"tasks", json::array({{{"id", 2}, {"state", 1}}})}};

// What the client holds of the bag: per slot index its kind, state, lock, level, experience
// and count; the purse; who wears what.
struct Booked {
  std::map<std::string, std::vector<int>> entries;
  int cash = 0;
  int gold = 0;
  std::vector<std::string> worn;
  bool operator==(const Booked&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Booked& b) {
    out << "cash " << b.cash << ", gold " << b.gold << ", worn";
    for (const auto& w : b.worn) out << " " << w;
    for (const auto& [oid, e] : b.entries) {
      out << "; " << oid << ":";
      for (int v : e) out << " " << v;
    }
    return out;
  }
};

class BagEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start() {
    testsupport::TestServer::Options options;
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture) << kFixture.dump();
    serve(options);
    launch();
    loadTables();
    enter();
    ASSERT_TRUE(until([&] {
      frame(16);
      return nav()->current() == Navigator::GAME;
    }));
    settle();
    // The bag's entry opens at level 2.
    velisse_test::raiseFeatureLevel(2);
    settle();
  }
  static void loadTables() {
    for (const char* table : {"error", "ui", "sys_equip", "sys_goods", "sys_material",
                              "sys_equip_exp", "sys_role", "sys_npc", "fun_key"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  // The next start, logged in again: the role as the server keeps it.
  void restart() {
    launch();
    loadTables();
    // The start-up's loading reads the saved account, so quick enter logs it in again.
    cc::vyx::velisse::Common::load();
    enter();
    ASSERT_TRUE(until([&] {
      frame(16);
      return nav()->current() == Navigator::GAME;
    }));
    settle();
    velisse_test::raiseFeatureLevel(2);
    settle();
  }
  static Booked booked() {
    Booked b;
    const auto& bag = role()->bag();
    for (const auto& e : bag->list()->list()) {
      auto piece = std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(e);
      b.entries[e->oid()] = {e->type(),
                             e->id(),
                             e->state(),
                             e->locked(),
                             e->count(),
                             piece ? piece->level() : 0,
                             piece ? piece->exp() : 0};
    }
    b.cash = bag->currency()->cash()->value();
    b.gold = bag->currency()->gold()->value();
    for (const auto& p : role()->girls()->getCurrentGirl()->equips()) b.worn.push_back(p->oid());
    std::sort(b.worn.begin(), b.worn.end());
    return b;
  }
  // The server's bag equals what the client booked.
  void expectServerAgrees(const std::string& after) {
    auto mine = booked();
    restart();
    EXPECT_EQ(booked(), mine) << after;
  }

  template <class Popup>
  std::shared_ptr<Popup> shown() {
    return std::dynamic_pointer_cast<Popup>(nav()->alert());
  }

  std::shared_ptr<AlertBagItem> openBag() {
    EXPECT_TRUE(tap(velisse_test::menuButton(6)));
    settle();
    return shown<AlertBagItem>();
  }
  static PropItemPtr cellOf(const cc::vyx::velisse::item::PropGrid& grid, int id) {
    for (const auto& cell : grid.cells())
      if (cell->prop() && cell->prop()->id() == id) return cell;
    return nullptr;
  }
  // From the main screen: the bag, then the detail of the entry of that kind (two taps).
  std::shared_ptr<AlertPropInfoItem> openDetail(int id, bool goods = false) {
    auto bag = openBag();
    if (!bag) return nullptr;
    if (goods) {
      EXPECT_TRUE(tap(bag->goodsTab()));
    }
    auto cell = cellOf(bag->grid(), id);
    if (!cell) return nullptr;
    // A cell takes taps on its picture, which arrives from a worker thread in real time.
    until([&] {
      frame(16);
      return static_cast<bool>(testsupport::ScreenTap::find(*screen, *cell));
    });
    EXPECT_TRUE(tap(cell));
    EXPECT_TRUE(tap(cell));
    settle();
    checkScreen("detail " + std::to_string(id));
    return shown<AlertPropInfoItem>();
  }
  void toMain() {
    Navigator::flow(Navigator::GAME);
    settle();
  }
  PropData* entryOf(int id) const {
    for (const auto& e : role()->bag()->list()->list())
      if (e->id() == id) return e.get();
    return nullptr;
  }
};

TEST_F(BagEndToEnd, PiecesGoOnAndAreSwappedLockedRerolledFedAndUsedAsTheServerBooksThem) {
  start();
  auto bag = openBag();
  ASSERT_TRUE(bag);
  checkScreen("bag");
  EXPECT_EQ(bag->countText()->text(), "8/100");
  EXPECT_TRUE(tap(bag->closeButton()));
  settle();

  // The earrings in the empty jewellery slot: back in the bag, worn.
  auto detail = openDetail(1022);
  ASSERT_TRUE(detail);
  ASSERT_TRUE(tap(detail->putOnButton()));
  waitReply();
  ASSERT_TRUE(shown<AlertBagItem>()) << "the put-on steps back to the bag";
  checkScreen("bag after the put-on");
  EXPECT_EQ(entryOf(1022)->state(), 1);
  EXPECT_EQ(role()->girls()->getCurrentGirl()->getEquip(3)->id(), 1022);
  toMain();
  expectServerAgrees("the put-on");

  // The gown's put-on opens the swap; the dress takes its place.
  detail = openDetail(1002);
  ASSERT_TRUE(detail);
  ASSERT_TRUE(tap(detail->putOnButton()));
  settle();
  auto swap = shown<AlertPropReplaceItem>();
  ASSERT_TRUE(swap);
  auto dress = cellOf(swap->grid(), 1001);
  ASSERT_TRUE(dress);
  EXPECT_EQ(swap->grid().cells().size(), 1u) << "only her own free clothes";
  ASSERT_TRUE(tap(dress));
  checkScreen("swap");
  ASSERT_TRUE(tap(swap->swapButton()));
  waitReply();
  auto info = std::dynamic_pointer_cast<cc::vyx::velisse::ui::InfoUI>(nav()->ui());
  ASSERT_TRUE(info) << "the swap lands on the girl info screen";
  for (int i = 0; i < 200 && info->busy(); ++i) frame(20);
  checkScreen("girl info after the swap");
  EXPECT_EQ(info->columns()->slots()[0]->prop()->id(), 1001);
  toMain();
  expectServerAgrees("the swap");

  // A lock, then a re-roll of the gown for its 50 gold.
  detail = openDetail(1031);
  ASSERT_TRUE(tap(detail->lock()));
  waitReply();
  EXPECT_TRUE(entryOf(1031)->locked());
  EXPECT_TRUE(detail->lock()->locked());
  toMain();
  detail = openDetail(1002);
  ASSERT_TRUE(tap(detail->rerollButton()));
  waitReply();
  for (int i = 0; i < 200 && detail->presenting(); ++i) frame(16);
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), 10);
  toMain();
  expectServerAgrees("the lock and the re-roll");

  // The bracelet fed the gown and the necklace: (200 + 50) x 2 cash, level 2.
  detail = openDetail(1031);
  ASSERT_TRUE(tap(detail->upgradeButton()));
  settle();
  auto upgrade = shown<AlertPropUpItem>();
  ASSERT_TRUE(upgrade);
  for (int id : {1002, 1021}) {
    auto cell = cellOf(upgrade->grid(), id);
    ASSERT_TRUE(cell) << id;
    ASSERT_TRUE(tap(cell));
  }
  checkScreen("upgrade");
  EXPECT_EQ(upgrade->totalText()->text(), "+250");
  ASSERT_TRUE(tap(upgrade->upgradeButton()));
  waitReply();
  detail = shown<AlertPropInfoItem>();
  ASSERT_TRUE(detail);
  for (int i = 0; i < 300 && detail->presenting(); ++i) frame(16);
  EXPECT_EQ(entryOf(1002), nullptr);
  EXPECT_EQ(entryOf(1021), nullptr);
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), 4500);
  EXPECT_EQ(detail->levelChip()->number()->value().value_or(""), "2");
  toMain();
  expectServerAgrees("the upgrade");

  // A drink.
  detail = openDetail(2001, true);
  ASSERT_TRUE(detail);
  ASSERT_TRUE(tap(detail->useButton()));
  waitReply();
  EXPECT_EQ(entryOf(2001)->count(), 1);
  toMain();
  expectServerAgrees("the drink");
}

TEST_F(BagEndToEnd, ARerollShortOfGoldAndALockedPieceFedByHandAreRefusedWithNothingBooked) {
  start();
  auto detail = openDetail(1031);  // 30 gold a re-roll: two with 60, a third refused
  ASSERT_TRUE(detail);
  for (int paid = 0; paid < 2; ++paid) {
    ASSERT_TRUE(tap(detail->rerollButton()));
    waitReply();
    for (int i = 0; i < 200 && detail->presenting(); ++i) frame(16);
  }
  ASSERT_FALSE(boxShown());
  ASSERT_TRUE(tap(detail->rerollButton()));
  waitReply();
  EXPECT_TRUE(boxShown());
  EXPECT_EQ(lastBoxText(), "金币不足");
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), 0);
  EXPECT_FALSE(detail->presenting());
  toMain();
  expectServerAgrees("the refused re-roll");

  auto before = booked();
  Command::send(Command::UP_EQUIP_KEY, {{"idx", platform::Value(std::string("4"))},
                                        {"list", platform::Value(std::string("5"))}});
  waitReply();
  EXPECT_EQ(lastBoxText(), "锁定的装备不能用来升级");
  EXPECT_EQ(booked(), before);
  expectServerAgrees("the refused feed");
}

}  // namespace
