#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/TweenVars.h"

namespace platform {

class Tweener;

// One tween of named numeric properties of a target, made and stepped by Tweener. The target is
// held weakly: a tween whose target is gone ends at its next step (onKill).
class Tween : public std::enable_shared_from_this<Tween> {
  // Only Tweener makes tweens.
  struct Private {
    explicit Private() = default;
  };

 public:
  enum class State { Waiting, Running, Completed, Killed };

  Tween(const Private&, const std::shared_ptr<Object>& target, double seconds, TweenVars vars,
        bool fromValues);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // The target, or nothing once it is gone.
  std::shared_ptr<Object> target() const { return target_.lock(); }
  bool isTargetOf(const std::shared_ptr<Object>& object) const;
  State state() const { return state_; }
  // Waiting for its delay or running.
  bool active() const { return state_ == State::Waiting || state_ == State::Running; }
  // One run, in milliseconds (repeats not counted).
  double durationMs() const { return durationMs_; }
  // The properties it still animates (a newer tween may have taken some over).
  std::vector<std::string> properties() const;

  // Ends the tween now: with `complete`, the target jumps to the final values and onComplete
  // runs (after onStart when it had not started); without, it stops where it is and onKill runs.
  void kill(bool complete = false);

 private:
  friend class Tweener;
  struct Channel {
    std::string name;
    double start;
    double end;
  };

  // The engine's step at `nowMs` on the monotonic clock.
  void step(double nowMs);
  // Reads start values (or, for a from-tween, end values) and takes the properties over.
  void own(Object& target);
  void start();
  void render(Object& target, double elapsedMs);
  void renderFinal(Object& target);
  void finish(State how);
  double totalMs() const;
  bool releaseProperty(const std::string& name);

  std::weak_ptr<Object> target_;
  double durationMs_;
  double createdMs_;
  double delayMs_;
  TweenVars vars_;
  bool from_;
  bool owning_ = false;
  bool ending_ = false;
  std::vector<Channel> channels_;
  State state_ = State::Waiting;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace platform
