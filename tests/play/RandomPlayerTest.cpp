// The seeded random player of the accounts driver, as the executable runs it: a new guest whose
// feature level opens every feature plays the tutorial through and then makes the random
// player's moves against a fresh local test server. It fails on a crash, a sanitizer's report,
// a hang, a stuck screen, a reply the game could not take, or a request the server could not
// read; the seed, the way to replay it and the last moves are told then.
//
// VELISSE_DRIVER_SEED replays a seed (a fresh one is drawn otherwise), VELISSE_DRIVER_TAPS sets
// the moves (2000 by default).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/support/GameProcess.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;

// What the sanitizers open their reports with.
constexpr const char* kReports[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                    "runtime error:", "UndefinedBehaviorSanitizer"};

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::uint64_t seedToPlay() {
  std::string text = setting("VELISSE_DRIVER_SEED");
  if (!text.empty()) return std::strtoull(text.c_str(), nullptr, 10);
  std::random_device fresh;
  return fresh() % 1000000000u;
}

int movesToMake() {
  long n = std::strtol(setting("VELISSE_DRIVER_TAPS").c_str(), nullptr, 10);
  return n > 0 ? static_cast<int>(n) : 2000;
}

// The last `n` lines of `text` that begin with `prefix` (all of them with an empty prefix).
std::string lastLines(const std::string& text, const std::string& prefix, std::size_t n) {
  std::deque<std::string> kept;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(prefix)) continue;
    kept.push_back(line);
    if (kept.size() > n) kept.pop_front();
  }
  std::string out;
  for (const auto& line : kept) out += "  " + line + "\n";
  return out;
}

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

}  // namespace

TEST(RandomPlayer, SeededMovesAfterTheTutorialLeaveTheGamePlaying) {
  std::uint64_t seed = seedToPlay();
  int moves = movesToMake();
  fs::path area = fs::temp_directory_path() /
                  ("velisse-random-player-" + std::to_string(std::random_device{}()));
  fs::create_directories(area);
  fs::path output = VELISSE_TEST_OUTPUT;
  fs::create_directories(output);
  fs::path dump = output / "random-player.json";
  fs::remove(dump);

  // A start under the sanitizers on a busy machine takes up to a minute, the tutorial another,
  // and a move there a sixth of a second on average (waits for presentations included): twice
  // that is ample.
  long limitMs = 180000 + moves * 400L;
  testsupport::TestServer::Options options;
  options.startFunKey = 99;
  options.seed = static_cast<int>(seed % 2147483647u);
  options.lifetimeSeconds = static_cast<double>(limitMs) / 1000 + 60;
  testsupport::TestServer server(options);
  ASSERT_TRUE(server.running());

  auto run = velisse_test::runGame(
      area, server, {VELISSE_ACCOUNTS_DRIVER, "--headless"},
      {"VELISSE_DRIVER_WALK=random", "VELISSE_DRIVER_SEED=" + std::to_string(seed),
       "VELISSE_DRIVER_TAPS=" + std::to_string(moves),
       "VELISSE_DRIVER_LIMIT_MS=" + std::to_string(limitMs),
       "VELISSE_DRIVER_DUMP=" + dump.string()});
  std::error_code ec;
  fs::remove_all(area, ec);

  std::string report;
  for (const char* opening : kReports)
    if (run.err.find(opening) != std::string::npos) report = opening;
  std::vector<std::string> unread;
  for (const auto& request : server.requests())
    if (request.contains("refused")) unread.push_back(request.dump());
  bool played = run.exitedWith(0) && run.out.find("\nplayed ") != std::string::npos;
  std::string replay = "VELISSE_DRIVER_SEED=" + std::to_string(seed) +
                       " VELISSE_DRIVER_TAPS=" + std::to_string(moves) +
                       " build-asan/tests/random_player_test";
  EXPECT_TRUE(played && report.empty() && unread.empty())
      << "seed " << seed << ", " << howItEnded(run.status)
      << (report.empty() ? "" : ", a sanitizer's report (" + report + ")")
      << (unread.empty() ? "" : ", a request the server could not read: " + unread.front())
      << "\nreplay: " << replay << "\nthe last moves:\n"
      << lastLines(run.out, "move ", 50) << "what the game told last:\n"
      << lastLines(run.err, "", 80);
}
