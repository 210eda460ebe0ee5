// The bag walk of the accounts driver, as the executable runs it: a guest whose feature level
// opens the bag goes from the main screen to the bag, taps her worn clothes twice (selected,
// then their detail), puts them on (the swap, her clothes handed over), chooses the candidate
// and swaps, landing on the girl info screen; every tap goes through the stage. Once headless and
// once in a window on a virtual display. What each screen showed (the bag's cells, the swap's
// candidates and chips, the girl info screen's slots) is checked against the role's bag and
// worn list at that screen, and the next start's login brings back the same; never pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

// The slot index of the bag's entry of that kind (`bag` as the walk dumps it).
std::string indexOf(const json& bag, int id) {
  for (const auto& [index, entry] : bag["entries"].items())
    if (entry["id"] == id) return index;
  return "";
}

class BagWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  // New players at the bag's level, in the dress with the gown (hers too) in the bag, shoes and
  // a drink: the two clothes' groups stand at the top of the bag.
  testsupport::TestServer::Options serverOptions(const fs::path& area) {
    fs::create_directories(area);
    testsupport::TestServer::Options options;
    options.startFunKey = 2;
    options.startFixture = (area / "start.json").string();
    std::ofstream(options.startFixture)
        << json{{"goods", json::array({{{"team", 1}, {"id", 1001}, {"worn_by", 1}},
                                       {{"team", 1}, {"id", 1002}},
                                       {{"team", 1}, {"id", 1011}},
                                       {{"team", 2}, {"id", 2001}, {"count", 1}}})}}
               .dump();
    return options;
  }

  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, bool walkBag) {
    return velisse_test::runDriver(
        area, server, {.name = "bag-walk-" + name, .window = window, .walk = walkBag ? "bag" : ""});
  }

  fs::path newArea(const std::string& name) { return areas_.make("bag-walk-" + name); }

  static void expectTheWalk(const json& walk) {
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    ASSERT_EQ(names, (std::vector<std::string>{"bag", "selected", "detail", "swap", "chosen",
                                               "girl info"}));

    // The bag lists every piece of equipment the role holds, and counts every entry.
    const json& bag = screenOf(walk, "bag");
    std::string dress = indexOf(bag["role"], 1001);
    std::string gown = indexOf(bag["role"], 1002);
    ASSERT_FALSE(dress.empty());
    ASSERT_FALSE(gown.empty());
    EXPECT_EQ(bag["role"]["worn"], json::array({dress}));
    EXPECT_EQ(bag["shown"]["count"], std::to_string(bag["role"]["entries"].size()) + "/100");
    std::vector<std::string> listed;
    for (const auto& cell : bag["shown"]["cells"]) listed.push_back(cell["index"]);
    std::vector<std::string> equipment;
    for (const auto& [index, entry] : bag["role"]["entries"].items())
      if (entry["team"] == 1) equipment.push_back(index);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, equipment);

    // The first tap selects the worn dress; the second opens its detail.
    for (const auto& cell : screenOf(walk, "selected")["shown"]["cells"])
      EXPECT_EQ(cell["checked"], cell["index"] == dress) << cell;
    EXPECT_EQ(screenOf(walk, "detail")["shown"]["index"], dress);
    EXPECT_EQ(screenOf(walk, "detail")["shown"]["height"], 746);

    // The swap takes the dress off for her one other free piece of clothes, the gown.
    const json& swap = screenOf(walk, "swap");
    EXPECT_EQ(swap["shown"]["current"], dress);
    ASSERT_EQ(swap["shown"]["candidates"].size(), 1u);
    EXPECT_EQ(swap["shown"]["candidates"][0]["index"], gown);
    EXPECT_EQ(screenOf(walk, "chosen")["shown"]["chosen"], gown);
    EXPECT_FALSE(screenOf(walk, "chosen")["shown"]["chips"].empty());

    // The girl info screen shows her in the gown, as the role's worn list and states say.
    const json& info = screenOf(walk, "girl info");
    EXPECT_EQ(info["shown"]["slots"][0], gown);
    EXPECT_EQ(info["role"]["worn"], json::array({gown}));
    EXPECT_EQ(info["role"]["entries"][gown]["state"], 1);
    EXPECT_EQ(info["role"]["entries"][dress]["state"], 0);
  }

  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(BagWalk, HeadlessAndInAWindowTheClothesAreSwappedFromTheBagAsTheServerBooksThem) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    fs::path area = newArea(name);
    testsupport::TestServer server(serverOptions(area));
    ASSERT_TRUE(server.running());
    Run walked = start(area, server, name, window, true);
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("swapped ", 0), 0u) << walked.run.out << walked.run.err;
    ASSERT_TRUE(walked.dump.is_object()) << "no dump";
    const json& walk = walked.dump["walk"];
    expectTheWalk(walk);
    if (HasFatalFailure()) return;

    // The next start logs the same guest in, in the gown, with the bag as the walk left it.
    Run next = start(area, server, name + "-next", window, false);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    EXPECT_EQ(next.dump["role"]["acct"], walked.dump["role"]["acct"]);
    EXPECT_EQ(next.dump["role"]["bag"], screenOf(walk, "girl info")["role"]);
  }
}
