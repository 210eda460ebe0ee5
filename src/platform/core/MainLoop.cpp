#include "platform/core/MainLoop.h"

#include <SDL2/SDL_timer.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {

MainLoop& MainLoop::instance() {
  static MainLoop loop;
  return loop;
}

MainLoop::HookId MainLoop::addHook(Phase phase, Hook hook) {
  HookId id = nextId_++;
  hooks_.emplace(std::make_pair(static_cast<int>(phase), id), std::move(hook));
  phaseOf_[id] = static_cast<int>(phase);
  return id;
}

void MainLoop::removeHook(HookId id) {
  auto it = phaseOf_.find(id);
  if (it == phaseOf_.end()) return;
  hooks_.erase({it->second, id});
  phaseOf_.erase(it);
}

void MainLoop::post(Hook hook) {
  posted_.push_back(std::move(hook));
}

void MainLoop::runFrame() {
  ++frames_;
  for (int phase = 0; phase <= static_cast<int>(Phase::Draw); ++phase) {
    if (phase == static_cast<int>(Phase::Io)) runPosted();
    // Hooks may add or remove hooks: walk the ids present when the phase began.
    std::vector<HookId> ids;
    for (auto it = hooks_.lower_bound({phase, 0}); it != hooks_.end() && it->first.first == phase;
         ++it)
      ids.push_back(it->first.second);
    for (HookId id : ids) {
      auto it = hooks_.find({phase, id});
      if (it == hooks_.end()) continue;
      Hook hook = it->second;  // the hook may remove itself
      hook();
    }
  }
}

void MainLoop::runPosted() {
  // A completion often starts the next read (a queue taking its files one after another): what
  // it posts runs in this phase while the phase has time left, rather than one step a frame.
  // Real time, not the program's clock, bounds it, so a stepped clock cannot make it endless.
  auto began = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<double, std::milli>(POSTED_BUDGET_MS);
  do {
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& h : posted) h();
  } while (!posted_.empty() && std::chrono::steady_clock::now() - began < budget);
}

void MainLoop::run(std::uint64_t maxFrames) {
  quitting_ = false;
  std::uint64_t ran = 0;
  double next = Clock::monotonicMs();
  while (!quitting_ && (maxFrames == 0 || ran < maxFrames)) {
    runFrame();
    ++ran;
    next += 1000.0 / frameRate_;
    double now = Clock::monotonicMs();
    if (next > now) {
      SDL_Delay(static_cast<Uint32>(next - now));
    } else if (now - next > 1000) {
      next = now;  // after a long stall, do not race to catch up
    }
  }
}

void MainLoop::quit(int code) {
  quitting_ = true;
  exitCode_ = code;
}

}  // namespace platform
