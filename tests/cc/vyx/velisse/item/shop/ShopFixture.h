#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/support/LocalServerScreensTest.h"
#include "cc/vyx/velisse/support/PropTables.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "support/TestMovies.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// The daily rewards and the wishes through the navigator over the main screen, with replies
// handed to the protocol as the transport delivers them and what the popups send read from a
// local test server's log. Gifts of every kind, a pass costing 300 gold, three wish boxes (gold,
// honour, and a currency the game does not know), box movies of 6 frames, local time in UTC.
class ShopFixture : public LocalServerScreensTest {
 protected:
  using Json = nlohmann::json;

  ShopFixture() : LocalServerScreensTest("shop") {}

  void SetUp() override {
    LocalServerScreensTest::SetUp();
    picture("ui/item/item_back.png", 549, 667);
    picture("ui/item/item_box_26.png", 502, 59);
    picture("ui/item/item_box_1.png", 251, 65);
    picture("ui/item/item_box_28.png", 300, 70);
    picture("ui/item/item_box_29.png", 300, 70);
    picture("ui/item/select.png", 36, 36);
    for (int k = 0; k < 2; ++k) movie("ui/box_" + std::to_string(k) + ".dbs", 6);
    enterGame();
    if (HasFatalFailure()) return;
    shopTables();
    role()->parse(Json{{"gf", {{{"id", 1}, {"name", "Xia"}}}},
                       {"job", {{"gf_id", 1}, {"state", 1}}},
                       {"currency",
                        {{{"type", 1}, {"value", 1000}},
                         {{"type", 2}, {"value", 500}},
                         {{"type", 5}, {"value", 40}}}}});
  }

  static void shopTables() {
    using vorn::data::DataManager;
    for (const char* name : {"ui", "sys_daily_gift", "sys_vip", "sys_role"})
      DataManager::remove(name);
    addTable("ui", {"id", "value"},
             {{"TIP", "Tip"},
              {"MONTH", "月"},
              {"DATE", "日"},
              {"DAILY_VIP_AWARDS", "Pass"},
              {"DAILY_LOGIN_AWARDS", "Logins"},
              {"DAILY_WINS_AWARDS", "Wins"},
              {"DAILY_USEGOLD_AWARDS", "Spending"},
              {"VIP_TIP1", "A month of gifts"},
              {"VIP_TIP", "Every day"},
              {"VIP_TIP2", "Buy the pass?"},
              {"VIP_TIME", "until {time} {time}"},
              {"VIP_BUY", "bought, until {time}"},
              {"TODAY_10GAME_WINS", "won {n} {n}"},
              {"TODAY_USEGOLD", "spent {n}"},
              {"WISH_BOX0", "Gold box"},
              {"WISH_BOX1", "Honour box"},
              {"WISH_BOX2", "Odd box"}});
    std::vector<std::vector<std::string>> gifts;
    for (int id = 1; id <= 15; ++id) {
      std::string kind = std::to_string((id - 1) / 5 + 1);
      // Gift 1 gives cash only, gift 2 cash and gold, gift 3 cash, gold and a drink.
      std::string gold = id % 3 == 1 ? "" : "5";
      std::string goods = id % 3 == 0 ? "2:7:1" : "";
      gifts.push_back({std::to_string(id), kind, "Gift" + std::to_string(id), "100", gold, goods});
    }
    addTable("sys_daily_gift", {"id", "type", "name", "reward_cash", "reward_gold", "reward_goods"},
             gifts);
    addTable("sys_vip", {"id", "need_gold", "reward_cash", "reward_gold", "reward_ap"},
             {{"1", "300", "1000", "10", "1:20"}});
    addTable("sys_role", {"id", "wish_cost"}, {{"1", "11:2:100,12:5:10,broken,13:7:5"}});
    addPropTables();
  }

  void movie(const std::string& relative, int frames) {
    writeAsset(relative, testmovies::bytes(testmovies::movie(frames)));
  }

  static std::string imagePath(const cc::vyx::velisse::item::ImagePtr& image) {
    const auto* file = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&image->source());
    return file && *file ? (*file)->path() : "";
  }
  static std::int32_t money(std::int32_t type) {
    return role()->bag()->currency()->getCurrency(type)->value();
  }
};

}  // namespace velisse_test
