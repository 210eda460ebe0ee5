#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "support/ScreenCheck.h"
#include "vorn/ui/containers/View.h"

// The accounts driver's walk through the game, one frame at a time: a list of steps, each an
// action (a tap through the stage, keys typed) and the screen it leads to. Once that screen
// is up and at rest it is held to the screen checks (and put on the contact sheet) under the
// step's name, and the next step acts. Everything goes to stderr as "driver: ..." lines:
// "driver: <screen> after N ms" for each screen checked, "driver: finding <what>" for each
// finding, "driver: allowed <what> (<why>)" for each the allowances cover, and
// "driver: stopped at <step>: <why>" when a step could not act or its screen never came.
class DriverWalk {
 public:
  // Every picture under `o` has its pixels and every nine-slice frame its slices: the screen is
  // drawn as the player will see it.
  static bool picturesIn(const platform::DisplayObject& o);

  struct Step {
    // The screen the step leads to, as checked; empty: nothing is checked.
    std::string screen;
    // What the player does; "" when done, else why it could not be done.
    std::function<std::string()> act;
    // The step's screen is up.
    std::function<bool()> reached;
    // Runs once the screen has been checked (a dump, a line on stdout).
    std::function<void()> then = {};
    // A screen that goes by itself (the start-up's): when the next step's screen is up before
    // this one came to rest, it is left unchecked.
    bool passing = false;
    // How long its screen may take to come; zero: the walk's usual time.
    std::chrono::seconds within{0};
    // While its screen is awaited, the stories that open on the way are played through (by the
    // driver, see `playingStories`).
    bool storiesPlay = false;
  };

  using Clock = std::chrono::steady_clock;

  DriverWalk(std::weak_ptr<platform::Stage> stage, std::weak_ptr<vorn::ui::containers::View> popups,
             Clock::time_point started);

  // The next step at the end; while a step's `then` runs, right after that step (in the order
  // added), so that what a screen shows can decide the steps that follow it.
  void add(Step step);
  // One frame of the walk; false once it has ended (all steps done, or stopped).
  bool frame();
  bool stopped() const { return stopped_; }
  // Whether the step awaited now has the stories on its way played through.
  bool playingStories() const;
  // The screens checked, in order.
  const std::vector<std::string>& screens() const { return screens_; }
  const testsupport::ScreenCheck& checks() const { return checks_; }

 private:
  enum class Phase { Act, Wait };

  void stop(const std::string& why);
  void check(platform::Stage& stage, const Step& step);
  void tell(const std::string& line) const;
  // The screen, the popup and what the popup layer holds, for a stop's line.
  static std::string whereAmI();

  std::weak_ptr<platform::Stage> stage_;
  std::weak_ptr<vorn::ui::containers::View> popups_;
  Clock::time_point started_;
  std::vector<Step> steps_;
  bool thenRunning_ = false;
  std::vector<Step> following_;
  std::size_t next_ = 0;
  Phase phase_ = Phase::Act;
  Clock::time_point deadline_{};
  int standing_ = 0;
  bool stopped_ = false;
  std::vector<std::string> screens_;
  // Time spent in the checks, told at the end.
  Clock::duration checking_{};
  testsupport::ScreenCheck checks_;
};
