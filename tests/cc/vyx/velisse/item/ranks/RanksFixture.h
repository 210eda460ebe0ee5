#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/ServerReplies.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace velisse_test {

// The leaderboards opened through the navigator on the main screen. What they send goes to a
// local test server that answers it with an empty body (the protocol drops it), or under "/f/"
// with a refusal; the replies a test wants arrive as the transport delivers them.
class RanksFixture : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    std::filesystem::path script = storage_ / "routes.json";
    nlohmann::json routes =
        nlohmann::json::array({{{"path", "/q/gf.action"}, {"body", ""}},
                               {{"path", "/s/gf.action"}, {"body", ""}, {"delay_ms", 1500}},
                               {{"path", "/f/gf.action"}, {"json", {{"error_code", 601}}}}});
    std::ofstream(script) << nlohmann::json{{"routes", routes}}.dump();
    testsupport::TestServer::Options options;
    options.script = script.string();
    server_ = std::make_unique<testsupport::TestServer>(options);
    ASSERT_TRUE(server_->running());
    quiet();
    cc::vyx::velisse::Command::getInstance();
    toGame();
    vorn::data::DataManager::remove("ui");
    vorn::data::DataManager::remove("error");
    addTable("error", {"id", "value"}, {{"2", "network down"}, {"601", "no such board"}});
    addTable("ui", {"id", "value"},
             {{"TIP", "Tip"},
              {"TOP_WORD_2", "Ads"},
              {"TOP_TIME_2", "Mondays"},
              {"TOP_WORD_3", "Songs"},
              {"TOP_TIME_3", "Tuesdays"},
              {"TOP_WORD_5", "Movies"},
              {"TOP_TIME_5", "Fridays"},
              {"PRETOP_TIP1", "Last ads"},
              {"PRETOP_TIP2", "Last songs"},
              {"PRETOP_TIP3", "Last movies"},
              {"TOP_TIP1", "Daily\\nmore\\nbetter"},
              {"TOP_TIP2", "Weekly total"},
              {"TOP_TIP", "Special"}});
    addTable("sys_npc", {"id", "name", "icon"},
             {{"1001", "Xia", "1"},
              {"1002", "Qing", "2"},
              {"1004", "Player", "4"},
              {"2001", "Lu", "21"}});
    addTable("sys_job", {"id", "name", "type", "code"},
             {{"201", "Drink ad", "2", "1"},
              {"301", "Single", "3", "1"},
              {"501", "Movie role", "5", "1"}});
    addTable("sys_job_rank", {"id", "type", "score_rate"}, {{"2_1", "2", "10"}, {"3_1", "3", "3"}});
    cc::vyx::velisse::Common::setRandom([] { return 0.0; });
  }
  void TearDown() override {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    cc::vyx::velisse::Common::setRandom({});
    cc::vyx::velisse::Command::dispose();
    ScreensTest::TearDown();
  }

  // Requests from now on are answered with nothing (which ends them as failures), the same
  // a second and a half later, or refused.
  void quiet() { cc::vyx::velisse::Common::server = server_->url("/q/"); }
  void slow() { cc::vyx::velisse::Common::server = server_->url("/s/"); }
  void refusing() { cc::vyx::velisse::Common::server = server_->url("/f/"); }

  static void reply(int cmd, const nlohmann::json& body) { velisse_test::reply(cmd, body); }
  static void click(const platform::DisplayObjectPtr& target) { velisse_test::click(target); }
  // Every request sent so far, once the server has answered them all: fields by name.
  std::vector<std::map<std::string, std::string>> sentAll() {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server_->requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      out.push_back(fields);
    }
    return out;
  }
  std::vector<std::map<std::string, std::string>> sent(int cmd) {
    std::vector<std::map<std::string, std::string>> out;
    for (auto& fields : sentAll())
      if (fields["showId"] == std::to_string(cmd)) out.push_back(fields);
    return out;
  }
  // The player's first girl, named (or not).
  static void girl(const std::string& name) {
    role()->parse(
        nlohmann::json{{"gf", {{{"id", 1}, {"gf_id", 1}, {"oid", "1001"}, {"name", name}}}}});
  }
  int cash() { return role()->bag()->currency()->cash()->value(); }
  bool boxShown() const {
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertTip>(layer->getChildAt(i)))
        return true;
    return false;
  }

  std::unique_ptr<testsupport::TestServer> server_;
};

}  // namespace velisse_test
