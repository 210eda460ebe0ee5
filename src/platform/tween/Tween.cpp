/*
 * Moves numeric properties of a weakly held target between two values as time passes. Once the
 * delay is over, the first step has own read the missing side of each channel and take the
 * properties over, and start runs onStart. Steps then render values from the time since creation
 * until finish sets the end state, leaves Tweener and runs the closing callback. Callbacks may
 * kill the tween, so active() is checked again after them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Value.h"
#include "platform/tween/Tweener.h"

namespace platform {

namespace {

double nonNegativeMs(double seconds) {
  // Negative, infinite and NaN times all count as zero.
  return std::isfinite(seconds) && seconds > 0 ? seconds * 1000 : 0;
}

// Calls a copy, so a callback that ends its own tween (which drops the original) stays intact.
void call(const std::function<void()>& callback) {
  if (!callback) return;
  auto copy = callback;
  copy();
}

}  // namespace

Tween::Tween(const Private&, const std::shared_ptr<Object>& target, double seconds, TweenVars vars,
             bool fromValues)
    : target_(target),
      durationMs_(nonNegativeMs(seconds)),
      createdMs_(Clock::monotonicMs()),
      delayMs_(nonNegativeMs(vars.delay)),
      vars_(std::move(vars)),
      from_(fromValues) {
  if (!vars_.ease) vars_.ease = Ease::quadOut;
  for (auto& property : vars_.properties) {
    const auto& name = property.first;
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const Channel& c) { return c.name == name; });
    // A repeated name reuses its channel, so the last value wins. Only one side is filled here;
    // own reads the other from the target.
    if (same == channels_.end()) same = channels_.insert(channels_.end(), Channel{name, 0, 0});
    (from_ ? same->start : same->end) = property.second;
  }
  vars_.properties.clear();
}

bool Tween::isTargetOf(const std::shared_ptr<Object>& object) const {
  if (!object) return false;
  // Compares ownership instead of addresses, so it still works when the target is gone and a new
  // object has taken its address.
  return !target_.owner_before(object) && !object.owner_before(target_);
}

std::vector<std::string> Tween::properties() const {
  std::vector<std::string> names;
  for (auto& c : channels_) names.push_back(c.name);
  return names;
}

void Tween::kill(bool complete) {
  // A callback run by the kill may ask for it again; the kill under way decides.
  if (!active() || ending_) return;
  ending_ = true;
  // Keeps the tween alive to the end of the call, even if a callback or the removal from Tweener
  // drops the last other reference.
  auto self = shared_from_this();
  auto target = target_.lock();
  if (!complete || !target) {
    finish(State::Killed);
    return;
  }
  // Needed before the jump to the final values: a from-tween has no end values until own has read
  // them.
  if (!owning_) own(*target);
  if (state_ == State::Waiting) start();
  if (!active()) return;
  renderFinal(*target);
  call(vars_.onUpdate);
  if (active()) finish(State::Completed);
}

void Tween::step(double nowMs) {
  auto self = shared_from_this();
  auto target = target_.lock();
  if (!target) {
    finish(State::Killed);
    return;
  }
  // Measured from creation, not added up per step, so late steps cause no drift. With a delay of
  // 500, a step 700 ms after creation renders at 200 ms.
  double elapsed = nowMs - createdMs_ - delayMs_;
  if (elapsed < 0) return;
  if (state_ == State::Waiting) {
    if (!owning_) own(*target);
    start();
    if (!active()) return;
  }
  bool last = elapsed >= totalMs();
  if (last) {
    renderFinal(*target);
  } else {
    render(*target, elapsed);
  }
  call(vars_.onUpdate);
  if (last && active()) finish(State::Completed);
}

void Tween::own(Object& target) {
  for (auto& c : channels_) (from_ ? c.end : c.start) = target.getProperty(c.name).toNumber();
  owning_ = true;
  Tweener::overwrite(*this);
}

void Tween::start() {
  state_ = State::Running;
  call(vars_.onStart);
}

void Tween::render(Object& target, double elapsedMs) {
  // The whole part counts finished runs and the rest is the place within the current one. At 1250
  // ms of a 1000 ms yoyo, run is 1 and u is 0.25, so the ease gets 0.75. The duration is not zero
  // here, since step sends a zero-length tween straight to renderFinal.
  double runs = elapsedMs / durationMs_;
  double run = std::floor(runs);
  double u = runs - run;
  bool backward = vars_.yoyo && std::fmod(run, 2) == 1;
  double share = vars_.ease(backward ? 1 - u : u);
  for (auto& c : channels_) target.setProperty(c.name, Value(c.start + (c.end - c.start) * share));
}

void Tween::renderFinal(Object& target) {
  // The exact values, not eased ones; a yoyo that ends on a backward run ends at the start.
  bool backward = vars_.yoyo && vars_.repeat > 0 && vars_.repeat % 2 == 1;
  for (auto& c : channels_) target.setProperty(c.name, Value(backward ? c.start : c.end));
}

void Tween::finish(State how) {
  auto self = shared_from_this();
  state_ = how;
  // Moved out before the callbacks are cleared and called last, so it sees a tween that has
  // already ended and left Tweener.
  auto callback = how == State::Completed ? std::move(vars_.onComplete) : std::move(vars_.onKill);
  // Callbacks may hold what holds the tween; drop them so nothing outlives its use.
  vars_.onStart = vars_.onUpdate = vars_.onComplete = vars_.onKill = nullptr;
  Tweener::remove(this);
  if (callback) callback();
}

double Tween::totalMs() const {
  // Tested before repeat, so a tween of no length ends at its first due step even when set to
  // repeat forever.
  if (durationMs_ == 0) return 0;
  if (vars_.repeat < 0) return std::numeric_limits<double>::infinity();
  // Converting before adding 1 avoids integer overflow at the largest repeat count.
  return durationMs_ * (static_cast<double>(vars_.repeat) + 1);
}

// Later renders leave the released property alone. Returns whether the tween had it, and does not
// end a tween left without channels.
bool Tween::releaseProperty(const std::string& name) {
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const Channel& c) { return c.name == name; });
  if (it == channels_.end()) return false;
  channels_.erase(it);
  return true;
}

}  // namespace platform
