#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "HangWatch.h"
#include "platform/core/Event.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"

namespace vorn::net {
class HttpRequest;
}

// The accounts driver's random player (VELISSE_DRIVER_WALK=random): once the login walk has
// reached the main screen, it plays from a seed (VELISSE_DRIVER_SEED) for a number of moves
// (VELISSE_DRIVER_TAPS, 2000 by default), each made once the screen has come to rest (no tween,
// presentation or request under way), or 150 ms into one that does not come to rest: mostly a
// tap at a random point of something that takes the pointer, sometimes a tap anywhere on the
// stage, a swipe, or the Back key; always through the stage's pointer and key input. The quit
// question's OK is never tapped (the game would end for good); its close is.
//
// The run fails on a screen where 200 moves in a row change nothing (the display list compared
// without positions, sizes and digits, so a countdown is no change), on a reply the game could
// not take (one that does not decode, an error code the game has no text for, a refusal of the
// protocol itself, a failed or timed-out request to the local server), and, from HangWatch, on
// no frame for 30 s. Every move goes to stdout as it is made ("move N: ..."), so a crash's last
// moves can be read there; a failure seen here prints the seed and the last 50 moves to stderr.
// The same seed makes the same moves as long as the screens come as they came.
class RandomPlayer {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // Moves in a row that change nothing before the screen counts as stuck.
  static constexpr int kStuckMoves = 200;
  // Moves told again on a failure.
  static constexpr std::size_t kToldMoves = 50;

  // `node` dumps a display object as the driver does.
  explicit RandomPlayer(Node node);
  ~RandomPlayer();
  RandomPlayer(const RandomPlayer&) = delete;
  RandomPlayer& operator=(const RandomPlayer&) = delete;

  // Whether the driver was asked for the random player.
  static bool wanted();

  // Every frame of the run, from the first on: the hang watch hears of it.
  void beat();
  // One frame of the play, from the main screen on: a move once the screen is at rest; false
  // once the play has ended, all its moves made or failed.
  bool frame(platform::Stage& stage);
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int moves() const { return moves_; }
  std::uint64_t seed() const { return seed_; }

  // What a dump shows a player, without what changes by itself: positions, sizes, values and
  // the digits of texts (a countdown), and nothing of what is hidden.
  static std::string signatureOf(const nlohmann::json& dump);
  // Why a reply to `cmd` is one the game could not take, or nothing.
  static std::optional<std::string> unhandled(std::uint32_t cmd, const std::string& reply);

 private:
  struct Target;

  bool atRest(platform::Stage& stage);
  void move(platform::Stage& stage);
  void tapSomething(platform::Stage& stage);
  void tapAnywhere(platform::Stage& stage);
  void swipe(platform::Stage& stage);
  void back(platform::Stage& stage);
  // Taps there, unless it would reach the quit question's OK: false then.
  bool tap(platform::Stage& stage, const platform::Point& at, const std::string& what);
  void fail(const std::string& why);
  void record(const std::string& line);
  void listenToReplies();
  // A number in [0, 1) from the seed's sequence.
  double unit();
  platform::Point anywhere(const platform::Stage& stage);

  Node node_;
  std::uint64_t seed_;
  int wanted_;
  std::mt19937_64 random_;
  bool started_ = false;
  int moves_ = 0;
  int unchanged_ = 0;
  std::string lastSignature_;
  std::string lastWhere_;
  // Frames the screen has stood at rest since the last move.
  int resting_ = 0;
  std::chrono::steady_clock::time_point began_{};
  std::chrono::steady_clock::time_point moved_{};
  std::string failure_;
  std::string fault_;  // a reply's, heard between frames
  std::weak_ptr<vorn::net::HttpRequest> transport_;
  platform::Listener complete_;
  platform::Listener ioError_;
  platform::Listener timeout_;
  std::mutex movesLock_;
  std::deque<std::string> lastMoves_;
  HangWatch watch_;
};
