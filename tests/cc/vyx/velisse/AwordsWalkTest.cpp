// The daily rewards and wishes walk of the accounts driver, as the executable runs it: a guest
// whose feature level opens the wishes taps the awards button (the pass's page), swipes to the
// login gifts, claims the first, closes the popup, taps the wish button, wishes on the first box
// and closes the open box with a tap; every tap and swipe goes through the stage. Once headless
// and once in a window on a virtual display. What each screen showed (the gift rows and buttons,
// the boxes, the open box's cells and chips) is checked against the role's purse, bag and pass
// end at that screen, and the next start's login brings back the same; never pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/GameProcess.h"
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

int countOf(const json& entries) {
  int n = 0;
  for (const auto& [index, entry] : entries.items()) n += entry[2].get<int>();
  return n;
}

class AwordsWalk : public ::testing::Test {
 protected:
  struct Run {
    velisse_test::GameRun run;
    json dump;
  };

  void TearDown() override {
    std::error_code ec;
    for (const auto& area : areas_) fs::remove_all(area, ec);
  }

  static testsupport::TestServer::Options serverOptions() {
    testsupport::TestServer::Options options;
    // The wishes open at level 5; the gold box costs 100.
    options.startFunKey = 7;
    options.startGold = 1000;
    options.seed = 11;
    return options;
  }

  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, bool walkRewards) {
    fs::path output = VELISSE_TEST_OUTPUT;
    fs::create_directories(output);
    fs::path screenshot = output / ("awords-walk-" + name + ".png");
    fs::path dump = output / ("awords-walk-" + name + ".json");
    fs::path sheet = output / ("awords-walk-" + name + "-sheet.png");
    fs::remove(screenshot);
    fs::remove(dump);
    std::vector<std::string> argv;
    if (window)
      argv = {"xvfb-run",
              "-a",
              "-s",
              "-screen 0 800x1000x24",
              VELISSE_ACCOUNTS_DRIVER,
              "--screenshot",
              screenshot.string()};
    else
      argv = {VELISSE_ACCOUNTS_DRIVER, "--headless", "--screenshot", screenshot.string()};
    std::vector<std::string> extra{"VELISSE_DRIVER_LIMIT_MS=90000",
                                   "VELISSE_DRIVER_DUMP=" + dump.string(),
                                   "VELISSE_DRIVER_SHEET=" + sheet.string()};
    if (walkRewards) extra.push_back("VELISSE_DRIVER_WALK=awords");
    Run r;
    r.run = velisse_test::runGame(area, server, argv, extra, !window);
    std::ifstream in(dump);
    if (in) r.dump = json::parse(in, nullptr, false);
    return r;
  }

  fs::path newArea(const std::string& name) {
    fs::path area = fs::temp_directory_path() /
                    ("velisse-awords-walk-" + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(area);
    areas_.push_back(area);
    return area;
  }

  static void expectTheWalk(const json& walk) {
    std::vector<std::string> names;
    for (const auto& held : walk) names.push_back(held["screen"]);
    ASSERT_EQ(names, (std::vector<std::string>{"pass", "logins", "claimed", "wishes", "wished",
                                               "closed"}));

    // The pass's page: no pass yet, so its offer alone; fifteen gifts, the first claimable on
    // the first login day.
    const json& pass = screenOf(walk, "pass")["shown"];
    EXPECT_EQ(pass["page"], 0);
    EXPECT_TRUE(pass["buyVip"]);
    EXPECT_FALSE(pass["claimVip"]);
    EXPECT_FALSE(pass["claim"]);
    EXPECT_EQ(pass["subtitle"], "");
    EXPECT_EQ(screenOf(walk, "pass")["role"]["vipTime"], 0);
    ASSERT_EQ(pass["rows"].size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
      EXPECT_EQ(pass["rows"][i]["type"], static_cast<int>(i / 5 + 1)) << i;
      EXPECT_EQ(pass["rows"][i]["state"], i == 0 ? 0 : 1) << i;
    }
    EXPECT_EQ(screenOf(walk, "logins")["shown"]["page"], 1);
    EXPECT_TRUE(screenOf(walk, "logins")["shown"]["claim"]);

    // The claim: gift 1 claimed, its 500 cash in the purse, nothing else changed.
    const json& claimed = screenOf(walk, "claimed");
    EXPECT_EQ(claimed["shown"]["rows"][0]["state"], 2);
    EXPECT_FALSE(claimed["shown"]["claim"]) << "no other login gift on the first day";
    json before = screenOf(walk, "logins")["role"];
    json after = claimed["role"];
    EXPECT_EQ(after["purse"][0], before["purse"][0].get<int>() + 500);
    for (int t = 1; t < 5; ++t) EXPECT_EQ(after["purse"][t], before["purse"][t]) << t;
    EXPECT_EQ(after["entries"], before["entries"]);

    // The boxes as the cost list gives them.
    const json& boxes = screenOf(walk, "wishes")["shown"]["boxes"];
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]["id"], 1);
    EXPECT_EQ(boxes[0]["type"], 2);
    EXPECT_EQ(boxes[0]["price"], "-100");

    // The wish: the price out, and in the purse and bag exactly what the open box shows.
    const json& wished = screenOf(walk, "wished");
    EXPECT_EQ(wished["shown"]["box"], 1);
    json was = screenOf(walk, "wishes")["role"]["purse"];
    std::vector<int> expected(was.begin(), was.end());
    expected[1] -= 100;
    int cells = 0;
    ASSERT_FALSE(wished["shown"]["open"].empty());
    for (const auto& shown : wished["shown"]["open"]) {
      if (shown.contains("icon")) {
        std::string icon = shown["icon"];
        int type = icon[icon.size() - 5] - '0';
        expected[static_cast<std::size_t>(type - 1)] +=
            std::stoi(shown["value"].get<std::string>());
      } else {
        cells += shown["count"].get<int>();
      }
    }
    EXPECT_EQ(wished["role"]["purse"], json(expected));
    EXPECT_EQ(countOf(wished["role"]["entries"]),
              countOf(screenOf(walk, "wishes")["role"]["entries"]) + cells);
    EXPECT_EQ(wished["shown"]["honor"], wished["role"]["purse"][4]);
    EXPECT_TRUE(screenOf(walk, "closed")["shown"]["open"].empty());
  }

  std::vector<fs::path> areas_;
};

}  // namespace

TEST_F(AwordsWalk, HeadlessAndInAWindowAGiftAndAWishAreBookedAsTheServerBooksThem) {
  for (bool window : {false, true}) {
    std::string name = window ? "window" : "headless";
    fs::path area = newArea(name);
    testsupport::TestServer server(serverOptions());
    ASSERT_TRUE(server.running());
    Run walked = start(area, server, name, window, true);
    ASSERT_TRUE(walked.run.exitedWith(0)) << walked.run.out << walked.run.err;
    ASSERT_EQ(walked.run.out.rfind("wished ", 0), 0u) << walked.run.out << walked.run.err;
    ASSERT_TRUE(walked.dump.is_object()) << "no dump";
    const json& walk = walked.dump["walk"];
    expectTheWalk(walk);
    if (HasFatalFailure()) return;

    // The next start logs the same guest in with the purse, bag and pass the walk left.
    Run next = start(area, server, name + "-next", window, false);
    ASSERT_TRUE(next.run.exitedWith(0)) << next.run.out << next.run.err;
    EXPECT_EQ(next.dump["role"]["acct"], walked.dump["role"]["acct"]);
    EXPECT_EQ(next.dump["role"]["rewards"], screenOf(walk, "closed")["role"]);
  }
}
