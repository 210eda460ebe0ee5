/*
 * Runs the application's root display object: it waits to be placed on a stage, starts up once,
 * then follows keys, resizing and focus. startUp() claims the system, applies the mode bits, fixes
 * the logical size and builds the content and popup layers before it adds the listeners and calls
 * init(). Later, stage resizes go through currentSize() and sizeFor() again, and focus events
 * switch between one active listener and the other. The bits in state_ steer both sizing and
 * display state.
 */
#include "vorn/display/App.h"

#include <algorithm>

#include "platform/core/NativeApplication.h"
#include "platform/core/Trace.h"
#include "platform/display/Keyboard.h"
#include "platform/display/Stage.h"
#include "vorn/display/AppMode.h"
#include "vorn/system/System.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/PopupManager.h"
#include "vorn/utils/debug/Debug.h"

namespace vorn::display {

App::App(std::uint32_t state, std::uint32_t flags, int width, int hight)
    : state_(state), flags_(flags), given_{width, hight}, logical_{width, hight} {
  // With a system already running no listener is added, so this root never starts by itself.
  if (system::System::initialized()) return;
  // Registered on the root itself, so it goes with the root.
  addedListener_ = platform::makeListener([this](platform::Event&) {
    // Removed at the first event, so leaving the stage and coming back does not start up again.
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedListener_);
    addedListener_.reset();
    startUp();
  });
  addEventListener(platform::Event::ADDED_TO_STAGE, addedListener_);
}

App::~App() {
  if (keyListener_)
    platform::NativeApplication::instance().removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                                                keyListener_);
  // The stage the listeners were added to is remembered weakly, as the root may have left it by
  // now. A listener that listenForStage() did not create is null and is skipped.
  if (auto stage = listenedStage_.lock()) {
    if (resizeListener_) stage->removeEventListener(platform::Event::RESIZE, resizeListener_);
    if (activateListener_) stage->removeEventListener(platform::Event::ACTIVATE, activateListener_);
    if (deactivateListener_)
      stage->removeEventListener(platform::Event::DEACTIVATE, deactivateListener_);
  }
}

// State bits -------------------------------------------------------------------------------

bool App::isFullScreen() const {
  return (state_ & AppMode::FULL_SCREEN) != 0;
}

bool App::isInteractive() const {
  // The interactive bit matters only in full screen; a windowed application counts as interactive
  // without it.
  return !isFullScreen() || (state_ & AppMode::SCREEN_INTERACTIVE) != 0;
}

bool App::isOriectsAuto() const {
  return (state_ & AppMode::SCREEN_ORIECTS_AUTO) != 0;
}

std::string App::aspect() const {
  return (state_ & AppMode::SCREEN_ASPECT) != 0 ? "landscape" : "portrait";
}

bool App::isNoBack() const {
  return (state_ & AppMode::NO_BACK) != 0;
}

// Sizing ------------------------------------------------------------------------------------

App::Size App::sizeFor(std::uint32_t state, Size given, Size full, Size stage) {
  const int W = given.width, H = given.height, FW = full.width, FH = full.height;
  // Windowed, each side given as 0 takes the stage's side.
  if ((state & AppMode::FULL_SCREEN) == 0)
    return {W != 0 ? W : stage.width, H != 0 ? H : stage.height};
  if ((state & AppMode::SCREEN_ORIECTS_AUTO) != 0) {
    // The given size is the portrait size, turned across on a screen wider than tall.
    bool wide = FW > FH;
    // A given 480x800 becomes 800x480 on a 1920x1080 screen and stays 480x800 on a 1080x1920 one.
    return {W > 0 ? (wide ? H : W) : FW, H > 0 ? (wide ? W : H) : FH};
  }
  // Landscape puts the longer side across whatever the order given: 480x800 gives 800x480, and
  // with no size given a 1080x1920 screen gives 1920x1080.
  if ((state & AppMode::SCREEN_ASPECT) != 0)
    return {W > 0 ? std::max(W, H) : std::max(FW, FH), H > 0 ? std::min(W, H) : std::min(FW, FH)};
  // Portrait is the reverse, so 800x480 gives 480x800.
  return {W > 0 ? std::min(W, H) : std::min(FW, FH), H > 0 ? std::max(W, H) : std::max(FW, FH)};
}

App::Size App::currentSize() const {
  auto s = stage();
  Size full = s ? Size{s->fullScreenWidth(), s->fullScreenHeight()} : Size{};
  Size now = s ? Size{s->stageWidth(), s->stageHeight()} : Size{};
  return sizeFor(state_, given_, full, now);
}

void App::setMode(std::uint32_t value) {
  auto s = stage();
  if (!s) return;
  const char* scale = nullptr;
  switch (value) {
    case AppMode::MODE_NOSCALE:
      scale = platform::Stage::NO_SCALE;
      break;
    case AppMode::MODE_EXACTFIT:
      scale = platform::Stage::EXACT_FIT;
      break;
    case AppMode::MODE_SHOWALL:
      scale = platform::Stage::SHOW_ALL;
      break;
    default:
      break;
  }
  // An unknown mode leaves scale mode and alignment as they are. The display state below is set in
  // either case, from state_ and not from `value`.
  if (scale) {
    s->setScaleMode(scale);
    s->setAlign("TL");
  }
  if (isFullScreen())
    s->setDisplayState((state_ & AppMode::SCREEN_INTERACTIVE) != 0
                           ? platform::Stage::FULL_SCREEN_INTERACTIVE
                           : platform::Stage::FULL_SCREEN);
  else
    s->setDisplayState(platform::Stage::NORMAL);
}

void App::setSize(int w, int h) {
  if (w == logical_.width && h == logical_.height) return;
  // given_ changes too, because the next stage resize computes the size from it and would
  // otherwise bring the old one back.
  given_ = logical_ = {w, h};
  if (auto s = stage()) s->setStageSize(w, h);
}

// Start-up ----------------------------------------------------------------------------------

void App::startUp() {
  // Another root built at the same time may have started first; this one then stays inert.
  if (system::System::initialized()) return;
  // Used below without a null check: this method must run only while the root is on a stage, as it
  // is during ADDED_TO_STAGE.
  auto s = stage();
  auto self = std::static_pointer_cast<App>(shared_from_this());
  system::System::initialize(self);
  utils::debug::Debug::setFlags(flags_);
  // The mask keeps just the scale mode, as state_ also carries the screen and back bits.
  setMode(state_ & AppMode::MODE_MASK);
  full_ = {s->fullScreenWidth(), s->fullScreenHeight()};
  logical_ = currentSize();
  s->setStageSize(logical_.width, logical_.height);

  application_ = std::make_shared<ui::containers::View>();
  addChild(application_);
  // Added after the content, so popups lie in front of it.
  popupLayer_ = std::make_shared<ui::containers::View>();
  addChild(popupLayer_);
  utils::PopupManager::initialize(application_, popupLayer_->contentPane());

  listenForStage();
  // Set before init(), which thus runs with the layers, the popup manager and the listeners in
  // place.
  started_ = true;
  init();
}

void App::listenForStage() {
  auto s = stage();
  // The root stores these listeners itself, so capturing a shared pointer would form a cycle and
  // the destructor would never run.
  std::weak_ptr<App> weak = std::static_pointer_cast<App>(shared_from_this());
  keyListener_ = platform::makeListener([weak](platform::Event& e) {
    if (auto self = weak.lock()) self->onKeyDown(e);
  });
  platform::NativeApplication::instance().addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                                           keyListener_);
  listenedStage_ = s;
  // Adds a handler only when the stage has none for this event; otherwise resizeListener_ stays
  // null.
  if (!s->hasEventListener(platform::Event::RESIZE)) {
    resizeListener_ = platform::makeListener([weak](platform::Event&) {
      if (auto self = weak.lock()) self->onStageResize();
    });
    s->addEventListener(platform::Event::RESIZE, resizeListener_);
  }
  // This one check decides for both focus listeners. Both must exist before listenForFocus() is
  // called, since it removes one while adding the other.
  if (!s->hasEventListener(platform::Event::ACTIVATE)) {
    activateListener_ = platform::makeListener([weak](platform::Event&) {
      if (auto self = weak.lock()) self->onFocus(true);
    });
    deactivateListener_ = platform::makeListener([weak](platform::Event&) {
      if (auto self = weak.lock()) self->onFocus(false);
    });
    listenForFocus(true);
  }
}

// Events ------------------------------------------------------------------------------------

void App::onKeyDown(platform::Event& event) {
  // Anything may dispatch an event of this type; only a real key press is one.
  auto* key = dynamic_cast<platform::KeyboardEvent*>(&event);
  if (!key) return;
  const auto code = key->keyCode();
  // Other keys return here with their default action untouched.
  if (code != platform::Keyboard::BACK && code != platform::Keyboard::MENU &&
      code != platform::Keyboard::HOME)
    return;
  // Comes before the handler, so the platform's own reaction is held back whatever onKeyMainDown()
  // does.
  key->preventDefault();
  onKeyMainDown(*key);
}

void App::onStageResize() {
  Size now = currentSize();
  if (now == logical_) return;
  // Stored before setStageSize(), so that a RESIZE raised by that call is compared with the new
  // size and ends at the check above.
  logical_ = now;
  if (auto s = stage()) s->setStageSize(now.width, now.height);
  resize();
}

void App::resize() {
  auto s = stage();
  platform::Trace::write("stageWidth:" + std::to_string(s ? s->stageWidth() : 0));
}

// One focus event at a time: activation, then deactivation, and so on.
void App::listenForFocus(bool activation) {
  auto s = listenedStage_.lock();
  if (!s) return;
  if (activation) {
    s->removeEventListener(platform::Event::DEACTIVATE, deactivateListener_);
    s->addEventListener(platform::Event::ACTIVATE, activateListener_);
  } else {
    s->removeEventListener(platform::Event::ACTIVATE, activateListener_);
    s->addEventListener(platform::Event::DEACTIVATE, deactivateListener_);
  }
}

void App::onFocus(bool active) {
  auto s = stage();
  // Under NO_BACK an inactive application drops to 1 frame per second and gets the system's rate
  // back on activation.
  if (isNoBack() && s) s->setFrameRate(active ? system::System::frameRate() : 1);
  // Waits for the opposite event from here on, so a repeated activation does not call activate()
  // twice in a row.
  listenForFocus(!active);
  if (active)
    activate();
  else
    deActivate();
}

}  // namespace vorn::display
