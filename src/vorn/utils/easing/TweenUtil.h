#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "vorn/events/EventDispatcher.h"
#include "vorn/utils/Handler.h"
#include "vorn/utils/IRunnable.h"

namespace vorn::utils::easing {

// The framework's own tween engine, ticked by the frame pump: it moves named values of a target
// from start values to end values over a duration in milliseconds, linearly unless an ease is
// given. Time is the sum of the intervals the pump hands over; a tween completes on the first
// tick at which that sum reaches its duration, with the exact final values.
//
// Keys with a meaning of their own:
//   "volume", "pan"   the sound settings of a platform::SoundChannel target;
//   "frame"           the frame of an IFrameSequence target (shown and stopped on);
//   "tint", "tint2"   a display object's colour transform, Color::getColorTransform(value) or
//                     Color::getColorTransform2(value); eased channel by channel;
//   "autoAlpha"       alpha, with visible exactly while the value is above 0;
//   "dynamicPoint"    x and y together, from a point;
//   "motionBlur"      x and y from a point; the filter list becomes one blur as long as
//                     one tick's movement (empty when it does not move) and is emptied at
//                     the end;
// any other key is a named numeric property of the target (Object::getProperty/setProperty).
// An end value given as text is relative to the start while enabledRelativeValue() holds.
//
// A tween dispatches "start", "change" and "complete".
class TweenUtil : public events::EventDispatcher, public IRunnable {
  struct Private {
    explicit Private() = default;
  };

 public:
  static constexpr const char* START = "start";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* COMPLETE = "complete";

  // Robert Penner's form: (elapsed ms, start value, change, duration ms) -> value.
  using EaseFunction = std::function<double(double t, double b, double c, double d)>;
  // A value as it is eased and applied.
  using Sample = std::variant<double, platform::Point, platform::Rectangle, std::vector<double>>;
  // An end value as given: a sample, or a text (relative or read as a number).
  using EndValue =
      std::variant<double, std::string, platform::Point, platform::Rectangle, std::vector<double>>;

  struct Params {
    // The animated keys and their end values.
    std::map<std::string, EndValue> values;
    EaseFunction ease;
    std::optional<bool> invert;
    std::optional<bool> renderOnStart;
    std::optional<Handler> onStart;
    // Called with the progress (currentTime / duration) while updateWithCurrentTime() holds.
    std::optional<Handler> onUpdate;
    std::optional<Handler> onComplete;
    // Listeners for "start", "change" and "complete", held weakly: a listener its owner has
    // dropped is not called.
    platform::Listener onStartHandler;
    platform::Listener onUpdateHandler;
    platform::Listener onCompleteHandler;
    // Milliseconds before the tween starts.
    std::optional<double> delay;
    // Start values that replace those read from the target.
    std::map<std::string, Sample> startAt;
  };

  TweenUtil(const Private&, platform::ObjectPtr target, int duration, const Params& params);
  ~TweenUtil() override;

  std::string className() const override { return "vorn.utils.easing::TweenUtil"; }

  // A tween; with autoStart it joins the live tweens that update() runs.
  static std::shared_ptr<TweenUtil> create(platform::ObjectPtr target, int duration,
                                           const Params& params = {}, bool autoStart = true);
  static std::shared_ptr<TweenUtil> to(platform::ObjectPtr target, int duration,
                                       const Params& params = {});
  // Sets invert in the caller's params, then as to(): the target shows the given values from
  // the first tick and moves back to where it was.
  static std::shared_ptr<TweenUtil> from(platform::ObjectPtr target, int duration, Params& params);
  // A tween outside the live list, to run by hand; `key` and `t` are not read.
  static std::shared_ptr<TweenUtil> test(platform::ObjectPtr target, int duration,
                                         const Params& params, const std::string& key = "",
                                         double t = 0);
  // Calls the handler (with `para` when given) when `duration` ms have been ticked.
  static std::shared_ptr<TweenUtil> callLater(Handler handler,
                                              std::optional<Handler::Arguments> para = std::nullopt,
                                              int duration = 0);

  // Runs every live tween, the newest first.
  static void update(int interval = 0);
  static std::vector<std::shared_ptr<TweenUtil>> getTween(const platform::ObjectPtr& target);
  static void pauseTween(const platform::ObjectPtr& target, bool submitEffect = true);
  static void continueTween(const platform::ObjectPtr& target);
  // With submitEffect the target's tweens complete now (within this call); without, they leave
  // at once where they are, with no callbacks.
  static void removeTween(const platform::ObjectPtr& target, bool submitEffect = true);
  static void removeAllTween(bool submitEffect = true);
  static std::size_t liveCount();

  static bool enabledRelativeValue();
  static void setEnabledRelativeValue(bool v);
  static bool updateWithCurrentTime();
  static void setUpdateWithCurrentTime(bool v);

  // One tick of `interval` ms.
  void run(int interval = 0) override;
  // The eased value of a key `t` ms into the tween.
  Sample calculateValue(double t, const std::string& key) const;
  // Leaves the live list with no callbacks; with submitEffect, then update().
  void remove(bool submitEffect = true);

  const platform::ObjectPtr& target() const { return target_; }
  int duration() const { return duration_; }
  void setDuration(int ms) { duration_ = ms; }
  int currentTime() const { return currentTime_; }
  bool invert() const { return invert_; }
  bool started() const { return started_; }
  bool paused() const { return paused_; }
  void setPaused(bool v) { paused_ = v; }
  bool renderOnStart() const { return renderOnStart_; }
  const std::map<std::string, Sample>& fromValues() const { return fromValues_; }
  const std::map<std::string, Sample>& toValues() const { return toValues_; }

  // (start + change * t / d).
  static double linear(double t, double b, double c, double d);

 private:
  struct Engine;
  static Engine& engine();
  static void join(const std::shared_ptr<TweenUtil>& tween);
  static void leave(const TweenUtil* tween);

  void takeOptions(const Params& params);
  void listenWeakly(const char* type, const platform::Listener& listener);
  Sample readStart(const std::string& key) const;
  Sample resolveEnd(const Sample& start, const EndValue& end) const;
  void apply(const std::string& key, const Sample& value);
  void applyAll(const std::map<std::string, Sample>& values);
  void applyMotionBlur(const platform::Point& next);
  void dispatchTweenEvent(const char* type);

  platform::ObjectPtr target_;
  int duration_;
  int currentTime_ = 0;
  bool invert_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool renderOnStart_ = true;
  // In the live list: update() runs only tweens that still are.
  bool joined_ = false;
  EaseFunction ease_;
  std::optional<Handler> onStart_;
  std::optional<Handler> onUpdate_;
  std::optional<Handler> onComplete_;
  std::map<std::string, Sample> fromValues_;
  std::map<std::string, Sample> toValues_;
  std::vector<platform::Listener> weakListeners_;
};

using TweenUtilPtr = std::shared_ptr<TweenUtil>;

}  // namespace vorn::utils::easing
