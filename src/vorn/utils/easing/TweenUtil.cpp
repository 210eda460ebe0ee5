/*
 * Moves named values of target objects over time through one shared list of live tweens.
 * Construction reads the start values, resolves the end values and registers the pump, and
 * create() then joins the tween to the list unless told not to. On a pump call update() goes
 * through the joined tweens, and run() adds the interval, blends the keys with calculateValue()
 * and writes them with apply(). The list shares ownership of its tweens, so a joined one needs no
 * other holder until leave() drops it.
 */
#include "vorn/utils/easing/TweenUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BlurFilter.h"
#include "platform/display/DisplayObject.h"
#include "platform/media/SoundChannel.h"
#include "vorn/core/physics/math/Maths.h"
#include "vorn/utils/ThreadManager.h"
#include "vorn/utils/color/Color.h"
#include "vorn/utils/easing/IFrameSequence.h"

namespace vorn::utils::easing {

using color::Color;
using core::physics::math::Maths;
using platform::Point;
using platform::Rectangle;

struct TweenUtil::Engine {
  std::vector<std::shared_ptr<TweenUtil>> live;
  bool enabledRelativeValue = true;
  bool updateWithCurrentTime = false;
  ThreadManager::Function pump =
      std::make_shared<std::function<void(int)>>([](int interval) { TweenUtil::update(interval); });
};

namespace {

// A negative, infinite or NaN input becomes 0, and a larger one wraps at 32 bits, so 4294967297
// gives 1. The wrap comes before the cast because casting a double outside the integer's range is
// undefined.
std::uint32_t toColor(double v) {
  return std::isfinite(v) && v > 0
             ? static_cast<std::uint32_t>(std::fmod(std::trunc(v), 4294967296.0))
             : 0;
}

double number(const platform::ObjectPtr& target, const char* name) {
  return target ? target->getProperty(name).toNumber() : 0;
}

// The filter list of a target that moves (dx, dy) in one tick: one blur as long as the
// movement, or nothing at rest. Either way the filters it had give way.
std::vector<platform::BitmapFilterPtr> motionBlurFilters(double dx, double dy) {
  if (dx > 0 || dy > 0) return {std::make_shared<platform::BlurFilter>(dx, dy)};
  return {};
}

bool isTint(const std::string& key) {
  return key == "tint" || key == "tint2";
}

}  // namespace

TweenUtil::Engine& TweenUtil::engine() {
  static Engine state;
  return state;
}

double TweenUtil::linear(double t, double b, double c, double d) {
  return b + c * t / d;
}

bool TweenUtil::enabledRelativeValue() {
  return engine().enabledRelativeValue;
}
void TweenUtil::setEnabledRelativeValue(bool v) {
  // Read when a tween is built, so changing it leaves the end values of existing tweens alone.
  engine().enabledRelativeValue = v;
}
bool TweenUtil::updateWithCurrentTime() {
  return engine().updateWithCurrentTime;
}
void TweenUtil::setUpdateWithCurrentTime(bool v) {
  engine().updateWithCurrentTime = v;
}

TweenUtil::TweenUtil(const Private&, platform::ObjectPtr target, int duration, const Params& params)
    : target_(std::move(target)), duration_(duration) {
  // The engine runs on the pump from its first use on (adding the same entry again is a no-op).
  ThreadManager::addFunction(engine().pump);
  takeOptions(params);
  // Ends are resolved against the value read from the target, before startAt replaces any start.
  // With x at 10, a relative end of "5" and a startAt of 0, the tween goes from 0 to 15.
  for (const auto& [key, end] : params.values) {
    Sample start = readStart(key);
    fromValues_[key] = start;
    toValues_[key] = resolveEnd(start, end);
  }
  for (const auto& [key, start] : params.startAt) fromValues_[key] = start;
  // calculateValue() calls the ease without checking it, so it must be set by now.
  if (!ease_) ease_ = &TweenUtil::linear;
}

TweenUtil::~TweenUtil() = default;

void TweenUtil::takeOptions(const Params& params) {
  ease_ = params.ease;
  if (params.invert) invert_ = *params.invert;
  if (params.renderOnStart) renderOnStart_ = *params.renderOnStart;
  onStart_ = params.onStart;
  onUpdate_ = params.onUpdate;
  onComplete_ = params.onComplete;
  listenWeakly(START, params.onStartHandler);
  listenWeakly(CHANGE, params.onUpdateHandler);
  listenWeakly(COMPLETE, params.onCompleteHandler);
  // A delay is stored as negative elapsed time: 250.9 gives -250, and run() stays silent until the
  // sum reaches 0.
  if (params.delay) currentTime_ = -static_cast<int>(std::trunc(*params.delay));
}

void TweenUtil::listenWeakly(const char* type, const platform::Listener& listener) {
  if (!listener) return;
  std::weak_ptr<platform::ListenerFunction> weak = listener;
  // The relay captures only a weak pointer, so the tween does not prolong the listener's life;
  // locking it keeps the listener alive for the length of the call.
  auto relay = platform::makeListener([weak](platform::Event& e) {
    if (auto held = weak.lock()) (*held)(e);
  });
  weakListeners_.push_back(relay);
  addEventListener(type, relay);
}

// A target of the wrong type yields 0 rather than an error. The kind returned here matters later,
// because calculateValue() blends only a start and an end of the same kind.
TweenUtil::Sample TweenUtil::readStart(const std::string& key) const {
  if (key == "volume" || key == "pan") {
    auto channel = std::dynamic_pointer_cast<platform::SoundChannel>(target_);
    if (!channel) return 0.0;
    auto settings = channel->soundTransform();
    return key == "volume" ? settings.volume : settings.pan;
  }
  if (key == "frame") {
    auto frames = std::dynamic_pointer_cast<IFrameSequence>(target_);
    return frames ? static_cast<double>(frames->currentFrame()) : 0.0;
  }
  if (isTint(key)) {
    auto display = std::dynamic_pointer_cast<platform::DisplayObject>(target_);
    return display ? static_cast<double>(display->colorTransform().color()) : 0.0;
  }
  if (key == "autoAlpha") return number(target_, "alpha");
  if (key == "dynamicPoint" || key == "motionBlur")
    return Point(number(target_, "x"), number(target_, "y"));
  return number(target_, key.c_str());
}

// Text is added to the start only when that start is a single number: from 10, "5" gives 15 with
// relative values on and 5 with them off.
TweenUtil::Sample TweenUtil::resolveEnd(const Sample& start, const EndValue& end) const {
  if (const auto* text = std::get_if<std::string>(&end)) {
    double n = platform::Value(*text).toNumber();
    const double* base = std::get_if<double>(&start);
    if (enabledRelativeValue() && base) return *base + n;
    return n;
  }
  return std::visit(
      [](const auto& v) -> Sample {
        // Text has already returned above; this branch exists because the visitor must compile for
        // every alternative, and a Sample cannot hold a string.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
          return 0.0;
        } else {
          return v;
        }
      },
      end);
}

TweenUtil::Sample TweenUtil::calculateValue(double t, const std::string& key) const {
  auto fromIt = fromValues_.find(key);
  auto toIt = toValues_.find(key);
  if (fromIt == fromValues_.end() || toIt == toValues_.end()) return 0.0;
  const Sample& start = fromIt->second;
  const Sample& end = toIt->second;
  double d = duration_;
  // Eases take the change, not the end. Going linearly from 10 to 30 over 1000 ms, t = 250 gives
  // 10 + 20 * 250 / 1000 = 15.
  auto ease = [&](double b, double e) { return ease_(t, b, e - b, d); };
  // Values of different kinds cannot be blended; such a key shows its end value.
  if (start.index() != end.index()) return end;
  if (const auto* s = std::get_if<Point>(&start)) {
    const auto& e = std::get<Point>(end);
    return Point(ease(s->x, e.x), ease(s->y, e.y));
  }
  if (const auto* s = std::get_if<Rectangle>(&start)) {
    const auto& e = std::get<Rectangle>(end);
    return Rectangle(ease(s->x, e.x), ease(s->y, e.y), ease(s->width, e.width),
                     ease(s->height, e.height));
  }
  if (const auto* s = std::get_if<std::vector<double>>(&start)) {
    const auto& e = std::get<std::vector<double>>(end);
    // The result has the length of the start list. An entry with no matching end gets a change of
    // 0, and surplus end entries are ignored: {0, 10} towards {100} is {50, 10} halfway under the
    // linear ease.
    std::vector<double> out(s->size());
    for (std::size_t i = 0; i < s->size(); ++i)
      out[i] = ease((*s)[i], i < e.size() ? e[i] : (*s)[i]);
    return out;
  }
  double s = std::get<double>(start);
  double e = std::get<double>(end);
  if (!isTint(key)) return ease(s, e);
  // Colours are split first, since easing the packed number would carry one channel into the next.
  // Halfway from 0xFF0000 to 0x0000FF, red and blue are both 127.5 and truncate to 127. The 0 to
  // 255 limit is there for eases that overshoot.
  std::uint32_t from = toColor(s);
  std::uint32_t to = toColor(e);
  auto channel = [&](int a, int b) { return std::trunc(Maths::limitIn(ease(a, b), 0, 255)); };
  return static_cast<double>(Color::RGB(channel(Color::getRed(from), Color::getRed(to)),
                                        channel(Color::getGreen(from), Color::getGreen(to)),
                                        channel(Color::getBlue(from), Color::getBlue(to))));
}

// A value whose kind does not suit its key is dropped without any write.
void TweenUtil::apply(const std::string& key, const Sample& value) {
  if (!target_) return;
  const double* n = std::get_if<double>(&value);
  const Point* p = std::get_if<Point>(&value);
  if (key == "volume" || key == "pan") {
    auto channel = std::dynamic_pointer_cast<platform::SoundChannel>(target_);
    if (!channel || !n) return;
    // Only one field changes between reading the settings and writing them back, so volume and pan
    // can be tweened separately.
    auto settings = channel->soundTransform();
    (key == "volume" ? settings.volume : settings.pan) = *n;
    channel->setSoundTransform(settings);
  } else if (key == "frame") {
    auto frames = std::dynamic_pointer_cast<IFrameSequence>(target_);
    // The cast drops the fraction, so 3.9 still shows frame 3.
    if (frames && n) frames->gotoAndStop(static_cast<int>(*n));
  } else if (isTint(key)) {
    auto display = std::dynamic_pointer_cast<platform::DisplayObject>(target_);
    if (!display || !n) return;
    display->setColorTransform(key == "tint" ? Color::getColorTransform(toColor(*n))
                                             : Color::getColorTransform2(toColor(*n)));
  } else if (key == "autoAlpha") {
    if (!n) return;
    target_->setProperty("alpha", *n);
    target_->setProperty("visible", *n > 0);
  } else if (key == "dynamicPoint" || key == "motionBlur") {
    if (!p) return;
    // The blur is measured from the display's present position, so it must be set before x and y
    // are written.
    if (key == "motionBlur") applyMotionBlur(*p);
    target_->setProperty("x", p->x);
    target_->setProperty("y", p->y);
  } else if (n) {
    // Targets take numbers by name; points, rectangles and lists are for the keys above.
    target_->setProperty(key, *n);
  }
}

void TweenUtil::applyMotionBlur(const Point& next) {
  auto display = std::dynamic_pointer_cast<platform::DisplayObject>(target_);
  if (!display) return;
  auto filters =
      motionBlurFilters(std::abs(next.x - display->x()), std::abs(next.y - display->y()));
  // At rest with no filters there is nothing to clear, so the assignment is skipped.
  if (filters.empty() && !display->hasFilters()) return;
  display->setFilters(filters);
}

void TweenUtil::applyAll(const std::map<std::string, Sample>& values) {
  // The map is ordered by key, so where two keys write the same property the later name wins: "x"
  // overrides "dynamicPoint".
  for (const auto& [key, value] : values) apply(key, value);
}

void TweenUtil::dispatchTweenEvent(const char* type) {
  platform::Event event(type);
  dispatchEvent(event);
}

void TweenUtil::run(int interval) {
  // Callbacks and leave() can release other references to this tween; this one keeps it alive to
  // the end of the tick.
  auto hold = as<TweenUtil>();
  // This precedes the pause and delay checks, so a waiting reversed tween already shows its given
  // values. Clearing the flag makes it happen once.
  if (invert_ && renderOnStart_) {
    applyAll(toValues_);
    renderOnStart_ = false;
  }
  if (paused_) return;
  // Time past the delay counts towards the tween: with a delay of 100 and ticks of 40, the sum
  // goes -60, -20, 20, and the first blend uses 20.
  currentTime_ += interval;
  if (currentTime_ < 0) return;
  if (!started_) {
    started_ = true;
    if (onStart_) onStart_->call();
    dispatchTweenEvent(START);
  }
  bool done = currentTime_ >= duration_;
  // The last tick writes the stored values directly, which avoids rounding and needs no division
  // by a duration that may be 0.
  if (done) {
    applyAll(invert_ ? fromValues_ : toValues_);
  } else {
    // A reversed tween reads the same curve backwards: 250 ms into 1000, it shows the value for
    // 750.
    double t = invert_ ? duration_ - currentTime_ : currentTime_;
    for (const auto& [key, end] : toValues_) apply(key, calculateValue(t, key));
  }
  if (onUpdate_) {
    if (updateWithCurrentTime()) {
      onUpdate_->call({platform::Value(double(currentTime_) / duration_)});
    } else {
      onUpdate_->call();
    }
  }
  dispatchTweenEvent(CHANGE);
  if (!done) return;
  if (toValues_.count("motionBlur")) {
    if (auto display = std::dynamic_pointer_cast<platform::DisplayObject>(target_))
      display->setFilters({});
  }
  // The handler runs while the tween is still in the live list, whereas COMPLETE listeners run
  // after it has left.
  if (onComplete_) onComplete_->call();
  leave(this);
  dispatchTweenEvent(COMPLETE);
}

std::shared_ptr<TweenUtil> TweenUtil::create(platform::ObjectPtr target, int duration,
                                             const Params& params, bool autoStart) {
  // The Private tag lets make_shared use the public constructor while keeping outside code from
  // calling it.
  auto tween = std::make_shared<TweenUtil>(Private{}, std::move(target), duration, params);
  if (autoStart) join(tween);
  return tween;
}

std::shared_ptr<TweenUtil> TweenUtil::to(platform::ObjectPtr target, int duration,
                                         const Params& params) {
  return create(std::move(target), duration, params, true);
}

std::shared_ptr<TweenUtil> TweenUtil::from(platform::ObjectPtr target, int duration,
                                           Params& params) {
  // The flag stays set in the caller's params, so reusing them with to() also gives a reversed
  // tween.
  params.invert = true;
  return to(std::move(target), duration, params);
}

std::shared_ptr<TweenUtil> TweenUtil::test(platform::ObjectPtr target, int duration,
                                           const Params& params, const std::string&, double) {
  return create(std::move(target), duration, params, false);
}

std::shared_ptr<TweenUtil> TweenUtil::callLater(Handler handler,
                                                std::optional<Handler::Arguments> para,
                                                int duration) {
  if (para) handler.setPara(std::move(para));
  Params params;
  params.onComplete = std::move(handler);
  // The tween has no keys and an object of its own, so it only counts time; even a duration of 0
  // waits for the next update().
  return to(std::make_shared<platform::Object>(), duration, params);
}

void TweenUtil::join(const std::shared_ptr<TweenUtil>& tween) {
  tween->joined_ = true;
  engine().live.push_back(tween);
}

void TweenUtil::leave(const TweenUtil* tween) {
  // Not finding the tween is harmless, so leaving twice is allowed. The joined flag is cleared
  // before the erase, which may destroy the tween.
  auto& live = engine().live;
  auto it = std::find_if(live.begin(), live.end(), [&](const auto& t) { return t.get() == tween; });
  if (it == live.end()) return;
  (*it)->joined_ = false;
  live.erase(it);
}

// An interval of 0 adds no time but still runs the joined tweens of all targets, not just those of
// the target a caller was handling.
void TweenUtil::update(int interval) {
  // Over a copy, newest first: callbacks may remove any tween, and one removed before its turn
  // is skipped; tweens made during the pass run from the next one.
  const auto pass = engine().live;
  for (auto it = pass.rbegin(); it != pass.rend(); ++it)
    if ((*it)->joined_) (*it)->run(interval);
}

std::vector<std::shared_ptr<TweenUtil>> TweenUtil::getTween(const platform::ObjectPtr& target) {
  std::vector<std::shared_ptr<TweenUtil>> found;
  // Targets are matched by identity, and the result is in joining order, oldest first.
  for (const auto& tween : engine().live)
    if (tween->target_ == target) found.push_back(tween);
  return found;
}

void TweenUtil::pauseTween(const platform::ObjectPtr& target, bool submitEffect) {
  for (const auto& tween : getTween(target)) tween->paused_ = true;
  if (submitEffect) update();
}

void TweenUtil::continueTween(const platform::ObjectPtr& target) {
  for (const auto& tween : getTween(target)) tween->paused_ = false;
}

void TweenUtil::removeTween(const platform::ObjectPtr& target, bool submitEffect) {
  auto tweens = getTween(target);
  // With submitEffect, a duration of 0 lets the zero tick below finish an unpaused tween whose
  // elapsed time is at least 0 through the normal path in run(), callbacks included.
  for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
    if (submitEffect) {
      (*it)->duration_ = 0;
    } else {
      leave(it->get());
    }
  }
  if (submitEffect) update();
}

void TweenUtil::removeAllTween(bool submitEffect) {
  auto& live = engine().live;
  if (!submitEffect) {
    // A pass under way works on its own copy of the list, so clearing the flag is what makes it
    // skip these tweens.
    for (const auto& tween : live) tween->joined_ = false;
    live.clear();
    return;
  }
  for (const auto& tween : live) tween->duration_ = 0;
  update();
}

std::size_t TweenUtil::liveCount() {
  return engine().live.size();
}

void TweenUtil::remove(bool submitEffect) {
  // The live list may hold the last reference, so this one keeps the tween from being destroyed
  // inside its own method.
  auto hold = as<TweenUtil>();
  leave(this);
  if (submitEffect) update();
}

}  // namespace vorn::utils::easing
