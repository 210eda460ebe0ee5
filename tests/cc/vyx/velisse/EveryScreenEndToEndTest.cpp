#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ScreenClasses.h"
#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "cc/vyx/velisse/support/StandInItem.h"
#include "cc/vyx/velisse/support/StandInUI.h"
#include "cc/vyx/velisse/support/Tutorial.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/ClassRegistry.h"

namespace {

using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::ScreenTable;
using nlohmann::json;

// Every screen id the navigator's table names, with its class.
std::vector<std::pair<int, const ScreenTable::Entry*>> tableEntries() {
  std::vector<std::pair<int, const ScreenTable::Entry*>> found;
  for (int id = 0; id <= 0x8C00; ++id)
    if (const auto* entry = ScreenTable::find(id); entry && !entry->className.empty())
      found.emplace_back(id, entry);
  return found;
}

// One of the tests' stand-ins, which show only the name of the screen they take the place of.
bool standIn(const platform::ObjectPtr& made) {
  return std::dynamic_pointer_cast<velisse_test::StandInItem>(made) ||
         std::dynamic_pointer_cast<velisse_test::StandInUI>(made);
}

// A player with something of everything (money, a piece of each kind, the tutorial done), every
// feature open, the game's own tables.
class EveryScreenEndToEnd : public velisse_test::EndToEndTest {
 protected:
  void start() {
    testsupport::TestServer::Options options;
    options.startFixture = (storage_ / "start.json").string();
    std::ofstream(options.startFixture)
        << json{{"currency", {{"1", 5000}, {"2", 5000}, {"3", 50}, {"4", 50}, {"5", 50}}},
                {"goods", json::array({{{"team", 1}, {"id", 1002}, {"worn_by", 1}},
                                       {{"team", 1}, {"id", 1001}},
                                       {{"team", 2}, {"id", 2001}, {"count", 2}},
                                       {{"team", 3}, {"id", 3001}, {"count", 1}}})},
                {"tasks", json::array({{{"id", 2}, {"state", 1}}})}};
    options.startFunKey = 99;
    serve(options);
    launch();
    shippedTables();
    enter();
    ASSERT_TRUE(until([&] {
      frame(16);
      return nav()->current() == Navigator::GAME;
    }));
    settle();
  }
  static void shippedTables() {
    auto data = std::filesystem::path(VELISSE_SOURCE_DIR) / "assets" / "data";
    std::set<std::string> names;
    for (const auto& dir : {data, data / "zh-CN"})
      for (const auto& file : std::filesystem::directory_iterator(dir))
        if (file.path().extension() == ".txs") names.insert(file.path().stem().string());
    for (const auto& name : names) {
      vorn::data::DataManager::remove(name);
      velisse_test::shippedTable(name);
    }
  }
  // The story pointer its opener fills before a story id is flowed to (its type; no chain), so
  // the popup's end rule leads on as it does after a chain.
  static void pointStory(int id) {
    auto role = cc::vyx::velisse::data::UserData::getInstance()->role();
    if (id == Navigator::GAME_STUDY_STORY) role->study()->story()->setType(1);
    if (id == Navigator::GAME_STUDY_STORY1) role->study()->story()->setType(2);
    if (id == Navigator::GAME_INFO_STORY) role->girls()->story()->setType(1);
    if (id == Navigator::GAME_HONOR_STORY) role->honors()->story()->setType(2);
  }
  bool quiet() const {
    return vorn::net::HttpRequest::getInstance()->inFlight() == 0 &&
           cc::vyx::velisse::action::Action::runningCount() == 0;
  }
  // Steps back until the main screen stands alone again.
  bool backToMain() {
    for (int i = 0; i < 8; ++i) {
      if (nav()->current() == Navigator::GAME && !nav()->alert()) return true;
      if (Navigator::inGame(nav()->current()) && nav()->current() != Navigator::GAME &&
          !nav()->alert())
        Navigator::flow(Navigator::GAME);
      else
        Navigator::flow(Navigator::CMD_BACK);
      played([&] { return quiet(); }, 200);
    }
    return nav()->current() == Navigator::GAME && !nav()->alert();
  }
};

// Every id of the table opens a class the game registers itself: made by that class (a root
// without a layer, so it is only built), it is the screen of the table's name and not one of the
// tests' stand-ins, which the fixture has put in the place of the start-up screens and which
// would stay there if the game left one of them unregistered.
TEST_F(EveryScreenEndToEnd, NoScreenOfTheTableIsAStandIn) {
  // The application's own registration, as it makes it at its start.
  cc::vyx::velisse::ScreenClasses::registerAll();
  for (const auto& [id, entry] : tableEntries()) {
    SCOPED_TRACE(entry->className + " (screen " + std::to_string(id) + ")");
    auto cls = vorn::utils::ClassRegistry::find(entry->className);
    ASSERT_NE(cls, nullptr);
    auto made = cls->construct();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(standIn(made));
    EXPECT_EQ(made->className(), entry->className);
  }
}

// Each in-game screen opened as the navigator opens it, over the main screen, and left again:
// whatever the screen finds (or misses) in the role, the game goes on with a screen up.
TEST_F(EveryScreenEndToEnd, EachInGameScreenOpensAndIsLeft) {
  start();
  ASSERT_EQ(nav()->current(), Navigator::GAME);
  for (const auto& [id, entry] : tableEntries()) {
    // No flow leads to the job story's own id: its operation places the popup itself.
    if (!Navigator::inGame(id) || id == Navigator::GAME || id == Navigator::GAME_WORK_STORY1)
      continue;
    SCOPED_TRACE(entry->className);
    pointStory(id);
    Navigator::flow(id);
    played([&] { return quiet(); }, 300);
    auto shown =
        nav()->alert() ? platform::ObjectPtr(nav()->alert()) : platform::ObjectPtr(nav()->ui());
    EXPECT_FALSE(standIn(shown));
    EXPECT_TRUE(backToMain()) << "screen " << id << " left the game at " << nav()->current()
                              << " with "
                              << (nav()->alert() ? nav()->alert()->className() : "no popup");
    if (nav()->current() != Navigator::GAME) return;
  }
}

}  // namespace
