// A course studied as the executable runs it, played by the accounts driver through the stage's
// pointer input, once headless and once in a window on a virtual display, each with fresh
// storage and a fresh test server whose new players start at the study's feature level: after
// the tutorial, the menu's study entry, the first course, its start story played through and the
// result with Continue shown. The dump (the role, the result's rows) and the server's log are
// checked, never the pixels; every screen on the way is held to the screen checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/DriverRun.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class StudyWalk : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(area_, ec);
  }

  static std::vector<std::string> told(const velisse_test::GameRun& run, const std::string& what) {
    std::vector<std::string> found;
    std::stringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("driver: " + what)) found.push_back(line);
    return found;
  }
  std::vector<json> sent(int showId) const {
    std::vector<json> found;
    for (const auto& r : server_->requests())
      for (const auto& f : r["fields"])
        if (f[0] == "showId" && f[1] == std::to_string(showId)) found.push_back(r);
    return found;
  }

  void walk(bool window) {
    const std::string mode = window ? "window" : "headless";
    area_ = fs::temp_directory_path() /
            ("velisse-study-" + mode + "-" + std::to_string(std::random_device{}()));
    testsupport::TestServer::Options options;
    options.startFunKey = 2;
    options.seed = 5;
    server_ = std::make_unique<testsupport::TestServer>(options);
    ASSERT_TRUE(server_->running());

    auto driven = velisse_test::runDriver(
        area_, *server_, {.name = "study-" + mode, .window = window, .walk = "study"});
    const auto& run = driven.run;
    ASSERT_TRUE(run.exitedWith(0)) << run.out << run.err;
    for (const char* screen : {"study: the chooser", "study: the start story", "study: the result"})
      EXPECT_EQ(told(run, screen).size(), 1u) << screen << "\n" << run.err;
    EXPECT_EQ(told(run, "finding "), std::vector<std::string>{}) << run.err;

    const json& out = driven.dump;
    ASSERT_TRUE(out.is_object());
    ASSERT_TRUE(out["study"].is_object()) << out.dump().substr(0, 400);
    const json& study = out["study"];

    // One attempt, at the first course with the first girl.
    auto attempts = sent(10004);
    ASSERT_EQ(attempts.size(), 1u);
    std::string course, girl;
    for (const auto& f : attempts[0]["fields"]) {
      if (f[0] == "sId") course = f[1];
      if (f[0] == "gfId") girl = f[1];
    }
    EXPECT_EQ(girl, "1");
    EXPECT_EQ(course, "101");
    // The stamp tells the outcome; Continue stands centred, or on the left beside Angel.
    std::string stamp = study["stamp"];
    bool won = stamp.ends_with("ui/button/o.png");
    EXPECT_TRUE(won || stamp.ends_with("ui/button/x.png")) << stamp;
    EXPECT_TRUE(study["continue"]["visible"].get<bool>());
    EXPECT_EQ(study["angel"]["visible"].get<bool>(), !won);
    EXPECT_EQ(study["continue"]["x"].get<double>(), won ? 195 : 57);
    // The rows show the girl's ability and the course line as the role holds them.
    const json& held = study["role"];
    EXPECT_EQ(held["won"].get<bool>(), won);
    EXPECT_EQ(study["ability"], std::to_string(held["ability"].get<int>()));
    EXPECT_EQ(study["abilityBar"], std::min(held["abilityPercent"].get<int>(), 100));
    EXPECT_EQ(study["course"], held["course"]);
    EXPECT_EQ(study["courseBar"], std::min(held["course"].get<int>(), 100));
    EXPECT_EQ(study["badge"].get<bool>(), false) << "a first win is no streak";
    EXPECT_TRUE(fs::exists(driven.sheet));

    server_.reset();
    std::error_code ec;
    fs::remove_all(area_, ec);
  }

  fs::path area_;
  std::unique_ptr<testsupport::TestServer> server_;
};

}  // namespace

TEST_F(StudyWalk, HeadlessAndInAWindowACourseIsStudiedFromTheMenuToItsResult) {
  walk(false);
  walk(true);
}
