#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/Observer.h"

namespace velisse_test {

// The bag's popups opened through the navigator over the main screen, with the role's bag and
// girl parsed from a login-like object, replies handed to the protocol as the transport
// delivers them, and what the popups send read from a local test server's log.
//
// The tables: clothes 1001 (worn, star 2), 1002 (star 4, a re-roll costs 50 gold) and 1003
// (made for girl 2), shoes 1011 (star 1) and 1012 (star 3), a ring 1031 (slot 4), 1041 that
// cannot be worn and 1050, a star-0 piece of slot 2; a drink 2001, a card 2002, silk 3001.
class BagTest : public ScreensTest {
 protected:
  using Json = cc::vyx::velisse::data::Json;
  using Command = cc::vyx::velisse::Command;

  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(server_.running());
    cc::vyx::velisse::Common::server = server_.url("/");
    Command::getInstance();
    bagTables();
    toGame();
  }
  void TearDown() override {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::dispose();
    ScreensTest::TearDown();
  }

  static void bagTables() {
    addTable("sys_equip",
             {"id", "name", "type", "star", "special_role", "show_type", "icon_id", "pic_id",
              "magic_price", "exp_rate", "need_reset_gold"},
             {{"1001", "Dress", "1", "2", "1", "0", "e1001", "", "50", "1", "20"},
              {"1002", "Gown", "1", "4", "1", "1", "e1002", "p1002", "80", "1.5", "50"},
              {"1003", "Uniform", "1", "2", "2", "0", "e1003", "", "50", "1", "20"},
              {"1011", "Shoes", "2", "1", "0", "0", "e1011", "", "20", "1", ""},
              {"1012", "Heels", "2", "3", "0", "0", "e1012", "", "100", "1.2", "30"},
              {"1031", "Ring", "4", "3", "0", "0", "e1031", "", "80", "1", "30"},
              {"1041", "Old", "0", "1", "0", "0", "e1041", "", "30", "1", "0"},
              {"1050", "Rag", "2", "0", "0", "0", "e1050", "", "5", "1", "0"}});
    addTable(
        "sys_goods", {"id", "name", "star", "icon_id", "desc"},
        {{"2001", "Drink", "1", "g2001", "ten energy"}, {"2002", "Card", "2", "g2002", "a name"}});
    addTable("sys_material", {"id", "name", "star", "icon_id"}, {{"3001", "Silk", "1", "m3001"}});
    addTable("sys_equip_exp", {"id", "total_exp"}, {{"2", "100"}, {"3", "300"}, {"4", "600"}});
    addTable("sys_role", {"id", "equip_exp_cost_rate", "bag_size"}, {{"1", "1:2", "100"}});
  }

  // A prop object of a login reply.
  static Json piece(const std::string& index, int id, Json extra = Json::object()) {
    Json p = {{"index", index}, {"team", 1},  {"equip_id", id}, {"count", 1},     {"state", 0},
              {"locked", 0},    {"level", 1}, {"exp", 0},       {"next_exp", 100}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
  static Json goods(const std::string& index, int team, int id, int count) {
    return {{"index", index}, {"team", team}, {"id", id}, {"count", count}};
  }

  // The role: girl 1 in the dress ("1"), and the bag it lists.
  void fillBag(const Json& entries) {
    Json worn = Json::array();
    for (const auto& e : entries)
      if (e.value("state", 0) == 1) worn.push_back(e);
    role()->parse({{"gf", Json::array({{{"gf_id", 1}, {"name", "Mia"}, {"equip", worn}}})},
                   {"goods", entries},
                   {"currency",
                    Json::array({{{"type", 1}, {"value", 1000}}, {{"type", 2}, {"value", 100}}})}});
  }
  // The usual bag: the worn dress, free gown, uniform, shoes, locked heels, ring, old piece and
  // rag; three drinks, a card and silk.
  void usualBag(const Json& more = Json::array()) {
    Json entries =
        Json::array({piece("1", 1001, {{"state", 1}, {"ability", "3:20,5:10"}}),
                     piece("2", 1002, {{"ability", "3:60,6:30"}}), piece("3", 1003),
                     piece("4", 1011, {{"ability", "5:10"}}),
                     piece("5", 1012, {{"locked", 1}, {"ability", "3:30"}}),
                     piece("6", 1031, {{"extAbilityBuff", "1:5:2:0"}, {"ability", "7:20"}}),
                     piece("7", 1041), piece("8", 1050), goods("9", 2, 2001, 3),
                     goods("10", 2, 2002, 1), goods("11", 3, 3001, 2)});
    for (const auto& e : more) entries.push_back(e);
    fillBag(entries);
  }

  std::shared_ptr<cc::vyx::velisse::data::BagData> bag() { return role()->bag(); }
  std::shared_ptr<cc::vyx::velisse::data::GirlData> girl() {
    return role()->girls()->getCurrentGirl();
  }
  cc::vyx::velisse::data::PropDataPtr entry(const std::string& index, int team = 1) {
    return bag()->getPropIndex(index, team);
  }

  template <class Popup>
  std::shared_ptr<Popup> open(int screen) {
    Navigator::flow(screen);
    return std::dynamic_pointer_cast<Popup>(nav()->alert());
  }
  std::shared_ptr<cc::vyx::velisse::item::AlertPropInfoItem> openDetail(const std::string& index,
                                                                        int team = 1) {
    bag()->setCurrent(entry(index, team));
    return open<cc::vyx::velisse::item::AlertPropInfoItem>(Navigator::GAME_INFO_PROP);
  }

  static void click(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::CLICK, true);
    target->dispatchEvent(e);
  }
  static platform::Value valueOf(const Json& body) {
    return platform::Value(std::make_shared<platform::JsonObject>(body));
  }
  static void reply(int cmd, const Json& body) {
    vorn::events::RequestEvent event(vorn::events::RequestEvent::COMPLETE,
                                     static_cast<std::uint32_t>(cmd), body.dump());
    vorn::net::HttpRequest::getInstance()->dispatchEvent(event);
  }
  // The fields of every command sent so far with that id.
  std::vector<std::map<std::string, std::string>> sent(int cmd) {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server_.requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      if (fields["showId"] == std::to_string(cmd)) out.push_back(fields);
    }
    return out;
  }

  // Frames of 20 ms until the detail's presentation has ended (at most ten seconds of them).
  void playOut(const cc::vyx::velisse::item::AlertPropInfoItem& detail) {
    for (int i = 0; i < 500 && detail.presenting(); ++i) frame(20);
  }

  // The keys the role was told, in order.
  struct Told : vorn::utils::Observer {
    std::vector<std::string> keys;
    void update(const std::shared_ptr<vorn::utils::Observable>&,
                const platform::Value& key) override {
      keys.push_back(key.toString());
    }
  };
  std::shared_ptr<Told> listenToRole() {
    auto told = std::make_shared<Told>();
    role()->add(told);
    return told;
  }

  testsupport::TestServer server_;
};

}  // namespace velisse_test
