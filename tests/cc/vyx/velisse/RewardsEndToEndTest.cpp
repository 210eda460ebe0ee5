// The daily rewards and the wishes against the local test server, for a player the start fixture
// makes: the first login gift claimed (and refused when asked again), the VIP pass bought for
// its 300 gold and its reward claimed once, then a wish on each box; after each part a fresh
// start reads from the server the purse and the bag the client booked.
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
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/item/shop/AlertWishItem.h"
#include "cc/vyx/velisse/support/BookedBag.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/FeatureLevel.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertAwordsItem;
using cc::vyx::velisse::item::AlertVipTip;
using cc::vyx::velisse::item::AlertWishItem;
using nlohmann::json;

// Enough of every currency the boxes take; the tutorial behind the player.
const json kFixture = {{"currency", {{"1", 5000}, {"2", 1000}, {"3", 200}}},
                       {"tasks", json::array({{{"id", 2}, {"state", 1}}})}};

using velisse_test::Booked;
using velisse_test::booked;

class RewardsEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start() {
    testsupport::TestServer::Options options;
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture) << kFixture.dump();
    options.seed = 5;
    serve(options);
    enterGame(false);
  }
  // The next start, logged in again: the role as the server keeps it.
  void enterGame(bool again) {
    launch();
    loadTables();
    // The start-up's loading reads the saved account, so quick enter logs it in again.
    if (again) cc::vyx::velisse::Common::load();
    enter();
    ASSERT_TRUE(until([&] {
      frame(16);
      return nav()->current() == Navigator::GAME;
    }));
    settle();
    // The wishes open at level 5.
    velisse_test::raiseFeatureLevel(7);
    settle();
  }
  static void loadTables() {
    for (const char* table : {"error", "ui", "sys_equip", "sys_goods", "sys_material", "sys_role",
                              "sys_npc", "fun_key", "sys_daily_gift", "sys_vip"}) {
      vorn::data::DataManager::remove(table);
      velisse_test::shippedTable(table);
    }
  }
  void expectServerAgrees(const std::string& after) {
    auto mine = booked();
    double vip = role()->vipTime();
    enterGame(true);
    EXPECT_EQ(booked(), mine) << after;
    EXPECT_EQ(role()->vipTime(), vip) << after;
  }
  template <class Popup>
  std::shared_ptr<Popup> shown() {
    return std::dynamic_pointer_cast<Popup>(nav()->alert());
  }
  template <class T>
  std::shared_ptr<T> onTop() const {
    auto layer = app->popupLayer();
    std::shared_ptr<T> last;
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto t = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) last = t;
    return last;
  }
  // The main screen's side button showing that picture.
  static platform::DisplayObjectPtr sideButton(const std::string& picture) {
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    if (!main) return nullptr;
    for (const auto& column : {main->leftColumn(), main->rightColumn()})
      for (const auto& o : column) {
        auto b = std::dynamic_pointer_cast<cc::vyx::velisse::item::Button>(o);
        auto up =
            b ? std::dynamic_pointer_cast<cc::vyx::velisse::item::Image>(b->upState()) : nullptr;
        const auto* entry =
            up ? std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&up->source()) : nullptr;
        if (entry && *entry && (*entry)->path().find("/" + picture + ".png") != std::string::npos)
          return o;
      }
    return nullptr;
  }
  // A finger's swipe to the next page of a slider (or back with `back`).
  void turn(const platform::DisplayObjectPtr& slider, bool back = false) {
    auto at = slider->localToGlobal({0, 0});
    double y = at.y + 100;
    platform::Point left{at.x + 60, y}, right{at.x + 340, y};
    testsupport::ScreenTap::swipe(*screen, back ? left : right, back ? right : left, 4);
    settle();
  }
  void closeBoxes() {
    while (auto box = onTop<cc::vyx::velisse::item::AlertTip>()) {
      ASSERT_TRUE(tap(box->closeButton()));
      settle();
    }
  }
};

TEST_F(RewardsEndToEnd, ALoginGiftThePassAndItsRewardAreBookedAsTheServerBooksThem) {
  start();
  ASSERT_TRUE(tap(sideButton("awards")));
  waitReply();
  auto awords = shown<AlertAwordsItem>();
  ASSERT_TRUE(awords);
  checkScreen("daily rewards: the pass");
  ASSERT_EQ(awords->rows().size(), 15u);
  EXPECT_EQ(awords->rows()[0]->state(), 0);

  turn(awords->slider());
  ASSERT_EQ(awords->page(), 1);
  checkScreen("daily rewards: logins");
  ASSERT_TRUE(awords->claimButton()->visible());
  int cash = booked().purse[0];
  ASSERT_TRUE(tap(awords->claimButton()));
  waitReply();
  EXPECT_EQ(awords->rows()[0]->state(), 2);
  EXPECT_FALSE(awords->claimButton()->visible()) << "no other login gift on the first day";
  for (int i = 0; i < 100; ++i) frame(16);
  EXPECT_EQ(booked().purse[0], cash + 500);
  checkScreen("daily rewards: a login gift claimed");
  // Asked again by hand: refused with its row, nothing booked.
  Command::send(Command::DAILY_REWARD_KEY, {{"type", platform::Value(1)}});
  waitReply();
  EXPECT_EQ(lastBoxText(), cc::vyx::velisse::Common::getConfigValue("error", "202", "value"));
  EXPECT_EQ(booked().purse[0], cash + 500);
  closeBoxes();

  // The pass: 300 gold on both sides, its end shown, its reward once.
  turn(awords->slider(), true);
  ASSERT_EQ(awords->page(), 0);
  int gold = booked().purse[1];
  ASSERT_TRUE(tap(awords->buyVipButton()));
  settle();
  auto tip = onTop<AlertVipTip>();
  ASSERT_TRUE(tip);
  checkScreen("the pass's offer");
  ASSERT_TRUE(tap(tip->okButton()));
  waitReply();
  for (int i = 0; i < 100; ++i) frame(16);
  EXPECT_EQ(booked().purse[1], gold - 300);
  ASSERT_GT(role()->vipTime(), 0);
  auto end = cc::vyx::velisse::Common::getEndTime(role()->vipTime());
  EXPECT_NE(awords->subtitleText()->text().find(end), std::string::npos);
  EXPECT_NE(lastBoxText().find(end), std::string::npos);
  closeBoxes();
  checkScreen("daily rewards: the pass running");
  ASSERT_TRUE(awords->claimVipButton()->visible());
  ASSERT_TRUE(tap(awords->claimVipButton()));
  waitReply();
  for (int i = 0; i < 100; ++i) frame(16);
  EXPECT_EQ(booked().purse[1], gold - 300 + 10);
  ASSERT_TRUE(tap(awords->claimVipButton()));
  waitReply();
  EXPECT_EQ(lastBoxText(), cc::vyx::velisse::Common::getConfigValue("error", "111", "value"));
  closeBoxes();
  EXPECT_EQ(booked().purse[1], gold - 300 + 10) << "claimed once";
  ASSERT_TRUE(tap(awords->closeButton()));
  settle();
  expectServerAgrees("the gift and the pass");
}

TEST_F(RewardsEndToEnd, AWishOnEachBoxIsBookedAsTheServerBooksIt) {
  start();
  ASSERT_TRUE(tap(sideButton("wish")));
  settle();
  auto wishes = shown<AlertWishItem>();
  ASSERT_TRUE(wishes);
  ASSERT_EQ(wishes->pages().size(), 3u);
  checkScreen("wishes");
  for (std::size_t i = 0; i < wishes->pages().size(); ++i) {
    if (i > 0) turn(wishes->slider());
    auto before = booked();
    ASSERT_TRUE(tap(wishes->pages()[i]));
    waitReply();
    ASSERT_TRUE(until([&] {
      frame(16);
      return !wishes->presenting();
    }));
    EXPECT_TRUE(wishes->open());
    EXPECT_GT(wishes->rewardLayer()->numChildren(), 0) << i;
    checkScreen("a wish on box " + std::to_string(i));
    ASSERT_TRUE(tap(wishes));
    settle();
    EXPECT_FALSE(wishes->open());
  }
  ASSERT_TRUE(tap(wishes->closeButton()));
  settle();
  expectServerAgrees("a wish on each box");
}

}  // namespace
