#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

// The one thread's loop. Each frame runs its phases in this order; services hook into the phase
// they belong to. Completions of I/O are handed to the program only in the Io phase, so they
// always arrive between frames and never inside the call that started them.
class MainLoop {
 public:
  enum class Phase { Input = 0, Timers = 1, Io = 2, EnterFrame = 3, Tweens = 4, Draw = 5 };
  using Hook = std::function<void()>;
  using HookId = std::uint64_t;

  static MainLoop& instance();

  HookId addHook(Phase phase, Hook hook);
  void removeHook(HookId id);

  // How long one Io phase goes on running what its own posted functions post.
  static constexpr double POSTED_BUDGET_MS = 8;

  // A function run once in the next Io phase (deferred completions): at its start, or, posted
  // by a function the phase runs, later in the same phase while the phase is within its budget.
  void post(Hook hook);

  // One whole frame, now. Tests call this to step the application.
  void runFrame();
  // Runs frames at the frame rate until quit() (or maxFrames frames when it is not 0).
  void run(std::uint64_t maxFrames = 0);
  void quit(int code = 0);
  bool quitting() const { return quitting_; }
  int exitCode() const { return exitCode_; }

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : 24; }
  std::uint64_t frameCount() const { return frames_; }

 private:
  MainLoop() = default;
  void runPosted();
  std::map<std::pair<int, HookId>, Hook> hooks_;
  std::map<HookId, int> phaseOf_;
  std::vector<Hook> posted_;
  HookId nextId_ = 1;
  double frameRate_ = 30;
  std::uint64_t frames_ = 0;
  bool quitting_ = false;
  int exitCode_ = 0;
};

}  // namespace platform
