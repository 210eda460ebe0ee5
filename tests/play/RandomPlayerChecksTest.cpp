// What the random player counts as a change of the screen and as a reply the game could not
// take: a countdown ticking is no change, a box opening is; a refusal the player caused is a
// reply the game takes, a code it has no text for or a protocol refusal is not; frames that stop
// end the run with what the player last did.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/Tables.h"
#include "drivers/HangWatch.h"
#include "drivers/RandomPlayer.h"

namespace {

using nlohmann::json;

json screen(const std::string& countdown, json extra = json::array()) {
  json children = {{{"class", "Text"},
                    {"x", 10},
                    {"y", 20},
                    {"w", 80},
                    {"h", 20},
                    {"visible", true},
                    {"text", countdown}},
                   {{"class", "Button"},
                    {"x", 100},
                    {"y", 20},
                    {"w", 60},
                    {"h", 40},
                    {"visible", true},
                    {"id", 3}},
                   {{"class", "Text"},
                    {"x", 0},
                    {"y", 0},
                    {"w", 10},
                    {"h", 10},
                    {"visible", false},
                    {"text", "hidden"}}};
  for (const auto& e : extra) children.push_back(e);
  return {{"class", "Stage"},    {"x", 0}, {"y", 0}, {"w", 600}, {"h", 960}, {"visible", true},
          {"children", children}};
}

}  // namespace

TEST(RandomPlayerSignature, TimeAndMotionAreNoChangeWhatAPlayerSeesIs) {
  std::string at = RandomPlayer::signatureOf(screen("剩余 00:59"));
  EXPECT_EQ(RandomPlayer::signatureOf(screen("剩余 00:58")), at) << "a countdown ticked";
  json moved = screen("剩余 00:59");
  moved["children"][1]["x"] = 140;
  moved["children"][1]["w"] = 66;
  EXPECT_EQ(RandomPlayer::signatureOf(moved), at) << "a button slid and grew";
  json hidden = screen("剩余 00:59");
  hidden["children"][2]["text"] = "changed while hidden";
  EXPECT_EQ(RandomPlayer::signatureOf(hidden), at) << "a hidden text changed";

  json box = {{"class", "AlertTip"}, {"visible", true}, {"children", json::array()}};
  EXPECT_NE(RandomPlayer::signatureOf(screen("剩余 00:59", json::array({box}))), at)
      << "a box opened";
  EXPECT_NE(RandomPlayer::signatureOf(screen("已完成")), at) << "a text changed its words";
  json other = screen("剩余 00:59");
  other["children"][1]["id"] = 4;
  EXPECT_NE(RandomPlayer::signatureOf(other), at) << "another button";
  json shown = screen("剩余 00:59");
  shown["children"][2]["visible"] = true;
  EXPECT_NE(RandomPlayer::signatureOf(shown), at) << "a text showed";
}

class RandomPlayerReplies : public velisse_test::TablesTest {};

TEST_F(RandomPlayerReplies, TheGameTakesWhatItHasWordsForAndNoProtocolRefusal) {
  velisse_test::addTable("error", {"id", "value"},
                         {{"103", "金币不足"}, {"305", "暂不支持该操作"}});
  struct Case {
    std::string reply;
    bool taken;
  };
  const std::vector<Case> cases = {
      {R"({"ok":1,"ap":50})", true},
      {R"({"error_code":103})", true},  // the player had too little gold
      {R"({"error_code":"103"})", true},
      {R"({"error_code":0,"list":[]})", true},
      {R"({"alert_code":103})", true},
      {R"({"error_code":999})", false},  // no words for it: the player is shown a bare code
      {R"({"alert_code":"998"})", false},
      {R"({"error_code":305})", false},  // a command the server does not know
      {R"({"error_code":301})", false},
      {"<html>502</html>", false},
      {"[1,2]", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!RandomPlayer::unhandled(10013, c.reply).has_value(), c.taken) << c.reply;
}

TEST(HangWatchDeathTest, FramesThatStopEndTheRunWithTheReport) {
  using namespace std::chrono_literals;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HangWatch watch(100ms, 5, [] { return std::string("seed 7, last move 12\n"); });
        watch.beat();
        std::this_thread::sleep_for(3s);
        std::exit(0);
      },
      ::testing::ExitedWithCode(5), "seed 7, last move 12");
  // Frames that keep coming, and a watch never armed, end nothing (the beating watch allows a
  // loaded machine seconds between beats).
  EXPECT_EXIT(
      {
        HangWatch beating(2s, 5, [] { return std::string("hung\n"); });
        HangWatch unarmed(100ms, 5, [] { return std::string("hung\n"); });
        for (int i = 0; i < 20; ++i) {
          beating.beat();
          std::this_thread::sleep_for(50ms);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
