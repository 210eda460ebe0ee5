/*
 * Keeps a view's position, size and drawing in step through three validation steps, run at once or
 * requested for later. The deferred calls, the per-frame tick and the refresh timer all lead to
 * the vaild methods, which call the update hooks that subclasses override. Position is held both
 * here and on the platform display object, and validation pushes the held value back to the
 * display. The ticker, timer and snapshot are made only when needed, and dispose() ends their
 * work.
 */
#include "vorn/display/Base.h"

#include <climits>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "vorn/events/ResizeEvent.h"
#include "vorn/utils/ThreadManager.h"

namespace vorn::display {

// What the frame pump holds for a ticking object, so that the pump never keeps the object alive
// and a ticker whose object is gone leaves the pump at its next tick.
class Base::Ticker : public utils::IRunnable, public std::enable_shared_from_this<Ticker> {
 public:
  explicit Ticker(std::function<void(int)> tick) : tick_(std::move(tick)) {}
  void run(int interval) override {
    // The owner's destructor clears tick_, so the next tick lands here. The pump is given shared
    // pointers, hence shared_from_this() for the removal.
    if (!alive()) {
      utils::ThreadManager::remove(shared_from_this());
      return;
    }
    tick_(interval);
  }
  bool alive() const { return static_cast<bool>(tick_); }
  void forget() { tick_ = nullptr; }

 private:
  std::function<void(int)> tick_;
};

namespace {
// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN, an infinity or a magnitude of
// INT_MAX or more gives 0, because casting an out-of-range double to int is undefined.
int toInt(const platform::Value& value) {
  double n = value.toNumber();
  return std::isfinite(n) && std::abs(n) < INT_MAX ? static_cast<int>(n) : 0;
}

// Must name the same properties as getProperty() and setProperty(), since hasProperty() checks
// this list before asking Sprite.
const char* const kProperties[] = {"enabled",         "selected",   "data",        "cursor",
                                   "toolTip",         "toolTipObj", "enabledTick", "asBitmap",
                                   "refreshInterval", "owner"};
}  // namespace

Base::Base() {
  positionCall = deferred([this] { vaildPosition(); }, true);
  sizeCall = deferred([this] { vaildSize(); }, true);
  displayListCall = deferred([this] { vaildDisplayList(); }, false, 0);
}

Base::~Base() {
  // The pump may still hold the ticker, whose function captures a raw this; clearing it keeps a
  // later tick from reaching the destroyed object.
  if (ticker_) ticker_->forget();
  if (refreshTimer_) refreshTimer_->stop();
}

std::shared_ptr<utils::FunctionCall> Base::deferred(std::function<void()> f, bool frame,
                                                    double inv) const {
  return utils::FunctionCall::create(guarded(std::move(f)), frame, inv);
}

// Position ---------------------------------------------------------------------------------------

void Base::setX(double value) {
  if (value == position_.x) return;
  // The old value is read from the display, not from position_. With the display at 10, setX(25)
  // leaves 10 in oldPosition_.x and 25 in position_.x, so positionOffest() reports 15 on that axis
  // until validation.
  oldPosition_.x = platform::DisplayObject::x();
  position_.x = value;
  platform::DisplayObject::setX(value);
}

void Base::setY(double value) {
  if (value == position_.y) return;
  oldPosition_.y = platform::DisplayObject::y();
  position_.y = value;
  platform::DisplayObject::setY(value);
}

void Base::setPosition(const platform::Point& p, bool) {
  platform::Point shown{platform::DisplayObject::x(), platform::DisplayObject::y()};
  if (p == shown) return;
  oldPosition_ = shown;
  position_ = p;
  platform::DisplayObject::setX(p.x);
  platform::DisplayObject::setY(p.y);
}

void Base::vaildPosition(bool) {
  if (platform::DisplayObject::x() != position_.x) platform::DisplayObject::setX(position_.x);
  if (platform::DisplayObject::y() != position_.y) platform::DisplayObject::setY(position_.y);
  updatePosition();
  // Comes after updatePosition() so that the hook can still read the distance moved; from here
  // positionOffest() is zero until the next move.
  oldPosition_ = position_;
}

// Size and validation ----------------------------------------------------------------------------

void Base::setWidth(double value) {
  if (value == width()) return;
  Sprite::setWidth(value);
}

void Base::setHeight(double value) {
  if (value == height()) return;
  Sprite::setHeight(value);
}

void Base::setSize(double w, double h, bool noEvent) {
  if (width() == w && height() == h) return;
  // The setters are called on Sprite directly, and vaildSize() then runs once for both dimensions,
  // without a deferred request.
  Sprite::setWidth(w);
  Sprite::setHeight(h);
  vaildSize(noEvent);
}

void Base::invalidatePosition() {
  positionCall->call();
}

void Base::invalidateSize() {
  sizeCall->call();
}

void Base::invalidateDisplayList() {
  displayListCall->call();
}

void Base::vaildSize(bool noEvent) {
  // Listeners may drop the last outside reference to this object, so it is held until both events
  // are out. The same pointer goes to the parent as the child.
  auto hold = self();
  updateSize();
  if (noEvent) return;
  events::ResizeEvent::Size now{width(), height()};
  events::ResizeEvent resized(events::ResizeEvent::RESIZE);
  resized.size = now;
  dispatchEvent(resized);
  if (auto p = parent()) {
    events::ResizeEvent childResized(events::ResizeEvent::CHILD_RESIZE);
    childResized.size = now;
    childResized.child = hold;
    p->dispatchEvent(childResized);
  }
}

void Base::vaildDisplayList(bool) {
  updateDisplayList();
}

void Base::vaildNow() {
  vaildPosition();
  vaildSize();
  vaildDisplayList();
}

// Tick and refresh -------------------------------------------------------------------------------

void Base::run(int) {
  vaildDisplayList();
}

void Base::setEnabledTick(bool value) {
  if (value == enabledTick_) return;
  enabledTick_ = value;
  if (value) {
    if (!ticker_) {
      ticker_ = std::make_shared<Ticker>([this](int interval) {
        // The ticker captures a raw this, since a shared pointer would form a cycle with ticker_.
        // The hold covers the tick, in case run() releases the last outside reference.
        auto hold = self();
        run(interval);
      });
    }
    utils::ThreadManager::add(ticker_);
  } else if (ticker_) {
    utils::ThreadManager::remove(ticker_);
  }
}

void Base::setRefreshInterval(int value) {
  if (value == refreshInterval_) return;
  refreshInterval_ = value;
  if (value == 0) {
    if (refreshTimer_) refreshTimer_->stop();
    refreshTimer_.reset();
    return;
  }
  if (refreshTimer_) {
    // Changing the delay keeps the one listener already registered and needs no second timer.
    refreshTimer_->setDelay(value);
    return;
  }
  refreshTimer_ = std::make_shared<platform::Timer>(value, INT_MAX);
  refreshTimer_->addEventListener(
      platform::TimerEvent::TIMER,
      guardedListener([this](platform::Event&) { vaildDisplayList(); }));
  refreshTimer_->start();
}

// Snapshot ---------------------------------------------------------------------------------------

void Base::setAsBitmap(bool value) {
  asBitmap_ = value;
  auto c = content();
  if (!c) return;
  if (value) {
    c->setVisible(false);
    reRenderBitmap();
  } else {
    c->setVisible(true);
    dropSnapshot();
  }
}

void Base::dropSnapshot() {
  if (!snapshot_) return;
  if (const auto& picture = snapshot_->bitmapData()) picture->dispose();
  if (auto p = snapshot_->parent()) p->platform::DisplayObjectContainer::removeChild(snapshot_);
  snapshot_.reset();
}

void Base::reRenderBitmap() {
  auto c = content();
  if (!c) return;
  platform::Matrix toObject = c->localToParentMatrix();
  platform::Rectangle bounds = toObject.transformRect(c->getRect(c.get()));
  if (!snapshot_ || bounds != snapshotBounds_) {
    dropSnapshot();
    // Sizes round up to whole pixels, so bounds of 10.2 by 4 give an 11 by 4 picture and the
    // fractional edge is kept.
    auto picture =
        std::make_shared<platform::BitmapData>(static_cast<int>(std::ceil(bounds.width)),
                                               static_cast<int>(std::ceil(bounds.height)), true, 0);
    snapshot_ = std::make_shared<platform::Bitmap>(picture);
    snapshot_->setX(bounds.x);
    snapshot_->setY(bounds.y);
    addOwnChild(snapshot_);
    snapshotBounds_ = bounds;
  } else {
    // Drawing composites over what is there: start from a clear picture, or the old drawing
    // shows through wherever the content has become transparent.
    const auto& picture = snapshot_->bitmapData();
    picture->fillRect(picture->rect(), 0);
  }
  // The translation moves the top left of the bounds to pixel (0, 0). With bounds.x at 5, content
  // standing at 5 in this object lands in column 0, and the bitmap, itself placed at x 5, puts it
  // back.
  snapshot_->bitmapData()->draw(*c, platform::Matrix::translation(-bounds.x, -bounds.y) * toObject);
}

// Dispose ----------------------------------------------------------------------------------------

void Base::dispose() {
  if (disposeed()) return;
  auto hold = self();
  Sprite::dispose();
  setRefreshInterval(0);
  // A disposed object is not ticked any more.
  setEnabledTick(false);
  asBitmap_ = false;
  // The content may have been hidden in favour of the snapshot, which is about to go, so content
  // still held is shown again.
  if (auto c = content()) c->setVisible(true);
  dropSnapshot();
  data_ = {};
  cursor_ = {};
  toolTip_ = {};
  toolTipObj_ = {};
}

// Named properties -------------------------------------------------------------------------------

platform::Value Base::getProperty(const std::string& name) const {
  if (name == "enabled") return enabled_;
  if (name == "selected") return selected_;
  if (name == "data") return data_;
  if (name == "cursor") return cursor_;
  if (name == "toolTip") return toolTip_;
  if (name == "toolTipObj") return toolTipObj_;
  if (name == "enabledTick") return enabledTick_;
  if (name == "asBitmap") return asBitmap_;
  if (name == "refreshInterval") return refreshInterval_;
  if (name == "owner") return platform::Value(owner());
  return Sprite::getProperty(name);
}

// Goes through the setters, so their side effects happen here too: enabledTick joins or leaves the
// pump, and a refreshInterval that toInt() turns into 0 stops the refresh.
bool Base::setProperty(const std::string& name, const platform::Value& value) {
  if (name == "enabled")
    setEnabled(value.toBool());
  else if (name == "selected")
    setSelected(value.toBool());
  else if (name == "data")
    setData(value);
  else if (name == "cursor")
    setCursor(value);
  else if (name == "toolTip")
    setToolTip(value);
  else if (name == "toolTipObj")
    setToolTipObj(value);
  else if (name == "enabledTick")
    setEnabledTick(value.toBool());
  else if (name == "asBitmap")
    setAsBitmap(value.toBool());
  else if (name == "refreshInterval")
    setRefreshInterval(toInt(value));
  else if (name == "owner")
    setOwner(value.as<platform::DisplayObject>());
  else
    return Sprite::setProperty(name, value);
  return true;
}

bool Base::hasProperty(const std::string& name) const {
  for (const char* n : kProperties)
    if (name == n) return true;
  return Sprite::hasProperty(name);
}

}  // namespace vorn::display
