// The shop walk of the accounts driver, as the executable runs it: a guest whose feature level
// opens the shop goes from the main screen to the shop's entry, chooses the first gold offer and
// buys it, closes the shop, taps the top bar's cash counter and buys the second pack; every tap
// goes through the stage. Once headless and once in a window on a virtual display. What each
// screen showed (the shop's tiles, balance and choice, the packs' rows) is checked against the
// role's purse and bag at that screen, and the next start's login brings back the same; never
// pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// How many of that kind the bag holds (`role` as the walk dumps it).
int heldOf(const json& role, int team, int id) {
  int count = 0;
  for (const auto& [index, entry] : role["entries"].items())
    if (entry["team"] == team && entry["id"] == id) count += entry["count"].get<int>();
  return count;
}

int pursed(const json& role, int type) {
  return role["purse"][std::to_string(type)].get<int>();
}

class ShopWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  // New players at the shop's level with 300 gold, in the dress, no drinks yet.
  testsupport::TestServer::Options serverOptions(const fs::path& area) {
    fs::create_directories(area);
    testsupport::TestServer::Options options;
    options.startFunKey = 3;
    options.startGold = 300;
    options.startFixture = (area / "start.json").string();
    std::ofstream(options.startFixture)
        << json{{"goods", json::array({{{"team", 1}, {"id", 1001}, {"worn_by", 1}}})}}.dump();
    return options;
  }

  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, bool walkShop) {
    return velisse_test::runDriver(
        area, server,
        {.name = "shop-walk-" + name, .window = window, .walk = walkShop ? "shop" : ""});
  }

  fs::path newArea(const std::string& name) { return areas_.make("shop-walk-" + name); }

  static void expectTheWalk(const json& walk) {
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    ASSERT_EQ(names,
              (std::vector<std::string>{"shop", "chosen", "bought", "packs", "bought pack"}));

    // The gold tab first: gold offers only, each priced, and the bag's gold as the balance.
    const json& shop = screenOf(walk, "shop");
    EXPECT_EQ(shop["shown"]["page"], 2);
    EXPECT_EQ(shop["shown"]["balance"], std::to_string(pursed(shop["role"], 2)));
    ASSERT_FALSE(shop["shown"]["tiles"].empty());
    for (const auto& tile : shop["shown"]["tiles"]) {
      EXPECT_EQ(tile["price"].size(), 1u) << tile;
      EXPECT_FALSE(tile["checked"].get<bool>()) << tile;
      EXPECT_NE(tile["prop"], 0) << tile;
    }
    EXPECT_EQ(shop["shown"]["selected"], 0);

    // The first offer chosen: its description in place of the balance.
    const json& chosen = screenOf(walk, "chosen");
    const json& first = chosen["shown"]["tiles"][0];
    EXPECT_EQ(chosen["shown"]["selected"], first["offer"]);
    EXPECT_TRUE(first["checked"].get<bool>());
    EXPECT_EQ(chosen["shown"]["balance"], "");
    EXPECT_NE(chosen["shown"]["description"], "");

    // Bought: the price out of the purse, one more of the prop in the bag, the choice kept.
    const json& bought = screenOf(walk, "bought");
    const int price = first["price"][0].get<int>();
    EXPECT_EQ(pursed(bought["role"], 2), pursed(chosen["role"], 2) - price);
    EXPECT_EQ(heldOf(bought["role"], first["team"], first["prop"]),
              heldOf(chosen["role"], first["team"], first["prop"]) + 1);
    EXPECT_EQ(bought["shown"]["selected"], first["offer"]);

    // The packs by index, and the second bought: 50 gold for 5500 cash.
    const json& packs = screenOf(walk, "packs");
    ASSERT_EQ(packs["shown"]["rows"].size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(packs["shown"]["rows"][i]["index"], i + 1);
      EXPECT_EQ(packs["shown"]["rows"][i]["id"], std::to_string(i + 1));
    }
    const json& pack = screenOf(walk, "bought pack");
    EXPECT_EQ(pursed(pack["role"], 2), pursed(packs["role"], 2) - 50);
    EXPECT_EQ(pursed(pack["role"], 1), pursed(packs["role"], 1) + 5500);
  }

  velisse_test::ScratchAreas areas_;
};

}  // namespace

TEST_F(ShopWalk, HeadlessAndInAWindowAnOfferAndAPackAreBoughtAsTheServerBooksThem) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    fs::path area = newArea(name);
    testsupport::TestServer server(serverOptions(area));
    ASSERT_TRUE(server.running());
    Run walked = start(area, server, name, window, true);
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("shopped ", 0), 0u) << walked.run.out << walked.run.err;
    ASSERT_TRUE(walked.dump.is_object()) << "no dump";
    const json& walk = walked.dump["walk"];
    expectTheWalk(walk);
    if (HasFatalFailure()) return;

    // The next start logs the same guest in, with the purse and bag as the walk left them.
    Run next = start(area, server, name + "-next", window, false);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    EXPECT_EQ(next.dump["role"]["acct"], walked.dump["role"]["acct"]);
    const json& last = screenOf(walk, "bought pack")["role"];
    EXPECT_EQ(next.dump["role"]["cash"], pursed(last, 1));
    EXPECT_EQ(next.dump["role"]["gold"], pursed(last, 2));
    json bag = json::object();
    for (const auto& [index, entry] : last["entries"].items()) bag[index] = entry["count"];
    json nextBag = json::object();
    for (const auto& [index, entry] : next.dump["role"]["bag"]["entries"].items())
      nextBag[index] = entry["count"];
    EXPECT_EQ(nextBag, bag);
  }
}
