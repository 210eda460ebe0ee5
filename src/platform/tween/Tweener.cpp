/*
 * Keeps one process-wide list of tweens and steps it from a single main-loop hook. to() and from()
 * both go through make(), which lists the new tween; stepAll() then passes each active one the
 * frame's time. Kills and stepping can run callbacks that make or end tweens, so those loops walk
 * a copy and never the list itself. overwrite() settles which tween of a target animates a
 * property when two claim it.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Value.h"

namespace platform {

Tweener::Engine& Tweener::engine() {
  static Engine state;
  return state;
}

TweenPtr Tweener::to(const std::shared_ptr<Object>& target, double seconds, TweenVars vars) {
  return make(target, seconds, std::move(vars), false);
}

TweenPtr Tweener::from(const std::shared_ptr<Object>& target, double seconds, TweenVars vars) {
  return make(target, seconds, std::move(vars), true);
}

TweenPtr Tweener::make(const std::shared_ptr<Object>& target, double seconds, TweenVars vars,
                       bool fromValues) {
  if (!target) return nullptr;
  auto& e = engine();
  // A hook of 0 means none is installed, so the first tween adds it and later ones reuse it.
  if (!e.hook) e.hook = MainLoop::instance().addHook(MainLoop::Phase::Tweens, [] { stepAll(); });
  auto tween =
      std::make_shared<Tween>(Tween::Private{}, target, seconds, std::move(vars), fromValues);
  e.live.push_back(tween);
  if (fromValues) {
    // Shown at the start values from the call on, through the delay too.
    tween->own(*target);
    for (auto& c : tween->channels_) target->setProperty(c.name, Value(c.start));
  }
  return tween;
}

void Tweener::killTweensOf(const std::shared_ptr<Object>& target, bool complete) {
  for (auto& tween : tweensOf(target)) tween->kill(complete);
}

void Tweener::killAll(bool complete) {
  // Copied so that a callback may change the list during the loop; a tween made by such a callback
  // is not in the copy and survives.
  auto all = engine().live;
  for (auto& tween : all) tween->kill(complete);
}

bool Tweener::isTweening(const std::shared_ptr<Object>& target) {
  auto& live = engine().live;
  return std::any_of(live.begin(), live.end(),
                     [&](const TweenPtr& t) { return t->active() && t->isTargetOf(target); });
}

std::vector<TweenPtr> Tweener::tweensOf(const std::shared_ptr<Object>& target) {
  std::vector<TweenPtr> found;
  for (auto& tween : engine().live)
    if (tween->active() && tween->isTargetOf(target)) found.push_back(tween);
  return found;
}

std::size_t Tweener::count() {
  // Counts the list as it stands, without the active() test that isTweening() and tweensOf() make.
  return engine().live.size();
}

void Tweener::stepAll() {
  // Read once, so that all tweens of the pass step to the same instant.
  double now = Clock::monotonicMs();
  // Tweens made during the pass start on the next frame.
  auto pass = engine().live;
  // The copy can still hold a tween that an earlier callback ended, hence the test before each
  // step.
  for (auto& tween : pass)
    if (tween->active()) tween->step(now);
}

void Tweener::remove(const Tween* tween) {
  auto& live = engine().live;
  auto it =
      std::find_if(live.begin(), live.end(), [&](const TweenPtr& t) { return t.get() == tween; });
  if (it != live.end()) live.erase(it);
}

// If the owner animates x and another started tween has x and y, that one goes on with y alone;
// had it only x, it would end as Killed.
void Tweener::overwrite(const Tween& owner) {
  auto target = owner.target();
  if (!target) return;
  for (auto& other : tweensOf(target)) {
    // Tweens that own nothing yet keep their channels.
    if (other.get() == &owner || !other->owning_) continue;
    bool lost = false;
    // releaseProperty() stands left of the || so that it runs for every channel, even after one
    // was lost.
    for (auto& c : owner.channels_) lost = other->releaseProperty(c.name) || lost;
    if (lost && other->channels_.empty()) other->finish(Tween::State::Killed);
  }
}

}  // namespace platform
