/*
 * Plays a list of steps against the stage, one phase per call of `frame`: the step's action runs
 * in the Act phase, then the Wait phase counts frames until the screen is up and at rest. `next_`
 * and `phase_` hold the position. A screen that has stood long enough goes to `check`, and then
 * the step's `then` may slip more steps in behind it. A refused action or a missed deadline ends
 * in `stop`, after which `frame` returns false for good.
 */
#include "DriverWalk.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <variant>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/support/ScreenAllowances.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "support/ScreenObjects.h"

namespace {

// Frames a screen stands at rest before it is checked.
constexpr int kStandingFrames = 3;
// Real time a step's screen may take to come: replies, pictures and transitions (a job's steps
// took over 20 s on a machine running the whole suite side by side).
constexpr auto kStepTime = std::chrono::seconds(60);

}  // namespace

bool DriverWalk::picturesIn(const platform::DisplayObject& o) {
  namespace item = cc::vyx::velisse::item;
  // An image without a source has nothing to load and passes; one with a source fails while its
  // width is still 0.
  if (const auto* picture = dynamic_cast<const item::Image*>(&o))
    if (!std::holds_alternative<std::monostate>(picture->source()) && picture->width() <= 0)
      return false;
  if (const auto* frame = dynamic_cast<const item::Scale9Grid*>(&o))
    if (frame->numChildren() == 0) return false;
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i); child && !picturesIn(*child)) return false;
  return true;
}

DriverWalk::DriverWalk(std::weak_ptr<platform::Stage> stage,
                       std::weak_ptr<vorn::ui::containers::View> popups, Clock::time_point started)
    : stage_(std::move(stage)),
      popups_(std::move(popups)),
      started_(started),
      checks_(velisse_test::screenAllowances()) {}

// Steps added by a running `then` are held in `following_`, so `steps_` is not changed while
// `frame` is still using one of its elements.
void DriverWalk::add(Step step) {
  (thenRunning_ ? following_ : steps_).push_back(std::move(step));
}

std::string DriverWalk::whereAmI() {
  auto nav = cc::vyx::velisse::Navigator::getInstance();
  auto name = [](const platform::DisplayObjectPtr& o) {
    return o ? testsupport::ScreenObjects::simpleClass(*o) : std::string("none");
  };
  std::string popups;
  if (auto layer = cc::vyx::velisse::Navigator::popup())
    for (int i = 0; i < layer->numChildren(); ++i)
      popups += (popups.empty() ? "" : ", ") + name(layer->getChildAt(i));
  return "screen " + name(nav->ui()) + ", popup " + name(nav->alert()) +
         ", on the popup layer: " + (popups.empty() ? "nothing" : popups);
}

void DriverWalk::tell(const std::string& line) const {
  std::fprintf(stderr, "driver: %s\n", line.c_str());
}

void DriverWalk::stop(const std::string& why) {
  stopped_ = true;
  // A step without a screen name is told by its place counted from 1: with `next_` at 4 it reads
  // "step 5".
  std::string at = next_ < steps_.size() && !steps_[next_].screen.empty()
                       ? steps_[next_].screen
                       : "step " + std::to_string(next_ + 1);
  tell("stopped at " + at + ": " + why + " (" + whereAmI() + ")");
}

void DriverWalk::check(platform::Stage& stage, const Step& step) {
  auto popups = popups_.lock();
  auto pane = popups ? popups->contentPane() : nullptr;
  // `checks_` gathers allowed findings over the whole walk, so the count taken here marks where
  // this screen's own begin.
  std::size_t allowedBefore = checks_.allowed().size();
  auto begun = Clock::now();
  auto found = checks_.check(stage, step.screen, pane.get());
  checking_ += Clock::now() - begun;
  screens_.push_back(step.screen);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
  tell(step.screen + " after " + std::to_string(ms) + " ms");
  for (const auto& f : found) tell("finding " + f.line());
  auto allowances = velisse_test::screenAllowances();
  for (std::size_t i = allowedBefore; i < checks_.allowed().size(); ++i) {
    const auto& f = checks_.allowed()[i];
    // The first allowance that covers the finding gives the reason, so their order matters where
    // two overlap.
    for (const auto& a : allowances)
      if (a.covers(f)) {
        tell("allowed " + f.line() + " (" + a.reason + ")");
        break;
      }
  }
}

bool DriverWalk::playingStories() const {
  return !stopped_ && next_ < steps_.size() && phase_ == Phase::Wait && steps_[next_].storiesPlay;
}

bool DriverWalk::frame() {
  auto stage = stage_.lock();
  if (!stage || stopped_ || next_ >= steps_.size()) return false;
  const Step& step = steps_[next_];
  if (phase_ == Phase::Act) {
    std::string why = step.act ? step.act() : "";
    if (!why.empty()) {
      stop(why);
      return false;
    }
    // The deadline starts after the action has run, and the wait begins with the next frame.
    phase_ = Phase::Wait;
    deadline_ = Clock::now() + (step.within.count() > 0 ? step.within : kStepTime);
    standing_ = 0;
    return true;
  }
  std::string unrest = velisse_test::unrest(*stage);
  bool up = !step.reached || step.reached();
  // Looks ahead through the passing steps up to and including the first that is not passing. Steps
  // jumped over run neither `act` nor `then`, but the one landed on still acts.
  if (!up && step.passing) {
    // A later screen is up already: this one and the passing ones between went by.
    for (std::size_t later = next_ + 1; later < steps_.size(); ++later) {
      const Step& ahead = steps_[later];
      if (ahead.reached && ahead.reached()) {
        for (std::size_t gone = next_; gone < later; ++gone)
          tell(steps_[gone].screen + " went before it came to rest");
        next_ = later;
        phase_ = Phase::Act;
        return true;
      }
      if (!ahead.passing) break;
    }
  }
  // Any unrest starts the count again: two resting frames, one restless and three resting pass on
  // the last of them.
  standing_ = up && unrest.empty() ? standing_ + 1 : 0;
  if (standing_ < kStandingFrames) {
    if (Clock::now() > deadline_)
      stop(up ? "the screen never came to rest: " + unrest : "its screen never came");
    return !stopped_;
  }
  if (!step.screen.empty()) check(*stage, step);
  if (auto then = step.then) {
    thenRunning_ = true;
    then();
    thenRunning_ = false;
    // If step 2 adds A and B, the order becomes 2, A, B, 3. The insert may move the storage of
    // `steps_`, so `step` must not be read after it.
    auto at = steps_.begin() + static_cast<std::ptrdiff_t>(next_ + 1);
    steps_.insert(at, std::make_move_iterator(following_.begin()),
                  std::make_move_iterator(following_.end()));
    following_.clear();
  }
  ++next_;
  phase_ = Phase::Act;
  if (next_ < steps_.size()) return true;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(checking_).count();
  tell("checked " + std::to_string(screens_.size()) + " screens in " + std::to_string(ms) + " ms");
  return false;
}
