#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/support/LocalServerScreensTest.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// The date popups through the navigator over the main screen's stand-in, with replies handed to
// the protocol as the transport delivers them and what the popups send read from a local test
// server's log. Five places (3 and 5 closed), events with and without stories and needs, a girl
// with known levels, local time in UTC.
class DatesFixture : public LocalServerScreensTest {
 protected:
  using Json = nlohmann::json;

  DatesFixture() : LocalServerScreensTest("dates") {}

  void SetUp() override {
    LocalServerScreensTest::SetUp();
    // The frames the popups size, at the shipped pictures' sizes.
    picture("ui/item/item_back.png", 549, 667);
    picture("ui/item/item_box_26.png", 502, 59);
    for (const char* bar : {"item_box_19", "item_box_21", "item_box_22"})
      picture(std::string("ui/item/") + bar + ".png", 317, 44);
    picture("ui/item/item_box_27.png", 200, 120);
    enterGame();
    if (HasFatalFailure()) return;
    dateTables();
    role()->parse(Json{
        {"gf",
         {{{"id", 1},
           {"name", "Xia"},
           {"ability",
            {{{"type", 1}, {"level", 12}, {"org_level", 12}, {"exp", 40}, {"next_exp", 100}},
             {{"type", 3}, {"level", 15}, {"org_level", 15}},
             {{"type", 7}, {"level", 4}, {"org_level", 3}, {"exp", 60}, {"next_exp", 100}}}}}}},
        {"job", {{"gf_id", 1}, {"state", 1}}},
        {"currency", {{{"type", 1}, {"value", 1000}}, {{"type", 2}, {"value", 500}}}}});
  }

  static void dateTables() {
    using vorn::data::DataManager;
    for (const char* name : {"ui", "sys_date", "sys_event", "sys_news"}) DataManager::remove(name);
    addTable("ui", {"id", "value"},
             {{"TIP", "Tip"},
              {"DATE_TIP1", "buy the boost"},
              {"DATE_TIP2", "rate {%} and {%}"},
              {"DATE_BUFF_TIME", "boost until {time} {time}"},
              {"DATE_BUY", "bought, until {time}"},
              {"MONTH", "月"},
              {"DATE", "日"},
              {"VIP_TIP3", "boost for 300?"},
              {"EVENT_TIP1", "may happen"}});
    addTable("sys_date",
             {"id", "name", "icon_id", "star", "need_time", "effect_rate", "need_ability",
              "need_cash", "reward_cash", "reward_gold", "reward_exp", "action_id"},
             {{"1", "Cafe", "d1", "1", "7300", "1250", "3:15,1:20", "100", "300", "0", "7:10,5:4",
               "date1"},
              {"2", "Park", "d2", "2", "120", "300", "", "0", "0", "40", "", "date2"},
              {"3", "Fair", "d3", "3", "59", "500", "", "0", "0", "0", "", "date3"},
              {"4", "Sea", "d4", "0", "0", "0", "", "0", "0", "0", "", "../x"},
              {"5", "Moon", "d5", "1", "60", "330", "", "0", "0", "0", "", "date5"}});
    addTable("sys_event", {"id", "news_id", "need_ability", "action_id"},
             {{"11", "21", "0", "s11"},
              {"12", "22", "1:20,3:15", "0"},
              {"13", "23", "", ""},
              {"14", "99", "0", "s14"}});
    addTable("sys_news", {"id", "type", "pic1", "title1", "title2"},
             {{"21", "3", "n21", "Met_1", ""}, {"22", "3", "n22", "Seen_2", ""}});
  }

  // Frames until the frame has its pieces (its picture decodes on a worker).
  static bool cut(const cc::vyx::velisse::item::Scale9GridPtr& frame) {
    return testsupport::runFramesUntil([&frame] { return frame && frame->cut(); });
  }

  static Json place(int id, bool active, Json events = Json::array()) {
    return {{"date_id", id}, {"is_active", active}, {"event_list", std::move(events)}};
  }
  static Json event(int id, bool fired) { return {{"event_id", id}, {"is_active", fired}}; }

  // The chooser's standard list: Cafe (open, three events), Park (open), Fair (closed).
  static Json standardList() {
    return Json::array({place(1, true, {event(11, true), event(12, false), event(13, false)}),
                        place(2, true), place(3, false)});
  }
};

}  // namespace velisse_test
