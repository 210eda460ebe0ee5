// The date walk of the accounts driver, as the executable runs it, once headless and once in a
// window on a virtual display: after the tutorial a guest taps the menu's date entry, the first
// place's Date button, and the run quits with the date under way; the next start's date entry
// opens it with the time the server says is left, Finish claims it once it has run out, the
// reward plays to its end and close leads to a new chooser; a third start's login brings back
// the server's purse and date. Every tap goes through the stage. What each screen showed (cards,
// lines, countdown, reward rows) and the role it held (date, purse) are checked, never pixels.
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

// Long enough that the next start finds time left (a start under the sanitizers on a busy
// machine takes more than ten seconds to log in), short enough to wait out.
constexpr int kDateMs = 30000;

const json& screenOf(const json& walk, const std::string& name) {
  for (const auto& held : walk)
    if (held["screen"] == name) return held;
  static const json none = json::object();
  ADD_FAILURE() << "no screen " << name;
  return none;
}

std::vector<std::string> names(const json& walk) {
  std::vector<std::string> out;
  for (const auto& held : walk) out.push_back(held["screen"]);
  return out;
}

class DateWalk : public ::testing::Test {
 protected:
  using Run = velisse_test::DriverRun;

  static testsupport::TestServer::Options serverOptions() {
    testsupport::TestServer::Options options;
    // The date entry opens at level 3.
    options.startFunKey = 3;
    options.dateMs = kDateMs;
    options.seed = 2;
    return options;
  }

  // One start in `area` against `server`; `walk` names the driver's walk ("" for none).
  Run start(const fs::path& area, const testsupport::TestServer& server, const std::string& name,
            bool window, const std::string& walk) {
    return velisse_test::runDriver(
        area, server,
        {.name = "date-walk-" + name, .window = window, .walk = walk, .limitMs = 120000});
  }

  fs::path newArea(const std::string& name) { return areas_.make("date-walk-" + name); }

  // Three starts of one guest, headless or in a window.
  void walk(bool window);

  velisse_test::ScratchAreas areas_;
};

}  // namespace

void DateWalk::walk(bool window) {
  {
    std::string name = window ? "window" : "headless";
    testsupport::TestServer server(serverOptions());
    ASSERT_TRUE(server.running());
    fs::path area = newArea(name);

    // The date begun: the chooser's places, the first chosen, a closed one grey; then the date.
    Run begun = start(area, server, name, window, "date");
    ASSERT_TRUE(begun.run.exitedWith(0)) << begun.run.out << begun.run.err;
    ASSERT_EQ(begun.run.out.rfind("dated ", 0), 0u) << begun.run.out << begun.run.err;
    const json& first = begun.dump["walk"];
    ASSERT_EQ(names(first), (std::vector<std::string>{"main screen", "chooser", "dating"}));
    const json& chooser = screenOf(first, "chooser")["chooser"];
    ASSERT_GE(chooser["cards"].size(), 2u);
    EXPECT_EQ(chooser["cards"][0]["id"], 1);
    EXPECT_TRUE(chooser["cards"][0]["checked"]);
    EXPECT_TRUE(chooser["cards"][0]["active"]);
    EXPECT_FALSE(chooser["cards"][0]["grey"]);
    EXPECT_FALSE(chooser["cards"][1]["active"]) << "a new girl meets no needs";
    EXPECT_TRUE(chooser["cards"][1]["grey"]);
    EXPECT_TRUE(chooser["date"]);
    EXPECT_EQ(chooser["line2"], "当前约会收益：100%");
    const json& dating = screenOf(first, "dating");
    EXPECT_EQ(dating["date"]["id"], 1);
    EXPECT_GT(dating["date"]["left"].get<int>(), 0);
    EXPECT_EQ(begun.dump["role"]["date"]["id"], 1);
    if (HasFatalFailure()) return;

    // The next start: the date under way with the server's time left, then its end and reward.
    Run ended = start(area, server, name + "-next", window, "date-finish");
    ASSERT_TRUE(ended.run.exitedWith(0)) << ended.run.out << ended.run.err;
    ASSERT_EQ(ended.run.out.rfind("date-rewarded ", 0), 0u) << ended.run.out << ended.run.err;
    const json& second = ended.dump["walk"];
    ASSERT_EQ(names(second),
              (std::vector<std::string>{"resumed", "over", "reward", "chooser again"}));
    const json& resumed = screenOf(second, "resumed");
    EXPECT_EQ(resumed["date"]["id"], 1);
    int left = resumed["date"]["left"];
    EXPECT_GT(left, 0) << "time was left when the login came";
    EXPECT_LT(left, dating["date"]["left"].get<int>()) << "counted on by the server meanwhile";
    EXPECT_TRUE(resumed["dating"]["countdown"].get<std::string>().size() == 8u);
    const json& reward = screenOf(second, "reward");
    ASSERT_FALSE(reward["dating"]["rows"].empty());
    // Held once played: the row has counted from "300 x100%" to the amount.
    EXPECT_EQ(reward["dating"]["rows"][0], (json{{"type", 1}, {"text", "300"}}));
    EXPECT_EQ(reward["dating"]["rate"], 100);
    EXPECT_EQ(reward["date"]["id"], 0) << "the date is over";
    int cash = resumed["purse"]["cash"];
    int paid = reward["purse"]["cash"].get<int>() - cash;
    EXPECT_TRUE(paid == 300 || paid == 350) << "the place's 300, and 50 for its event: " << paid;
    const json& again = screenOf(second, "chooser again");
    EXPECT_EQ(again["date"]["id"], 0);
    if (paid == 350) {
      EXPECT_EQ(again["chooser"]["events"][0], "1.事件!");
    }
    if (HasFatalFailure()) return;

    // A third start's login: the server's purse is the bag's, and no date runs.
    Run after = start(area, server, name + "-after", window, "");
    ASSERT_TRUE(after.run.exitedWith(0)) << after.run.out << after.run.err;
    const json& role = after.dump["role"];
    EXPECT_EQ(role["cash"], again["purse"]["cash"]);
    EXPECT_EQ(role["gold"], again["purse"]["gold"]);
    EXPECT_EQ(role["date"]["id"], 0);
  }
}

TEST_F(DateWalk, HeadlessADateStartsResumesAndEndsAsTheServerKeepsIt) {
  walk(false);
}

TEST_F(DateWalk, InAWindowADateStartsResumesAndEndsAsTheServerKeepsIt) {
  walk(true);
}
