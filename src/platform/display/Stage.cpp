/*
 * Runs the root of the display tree: it opens an SDL window or an in-memory surface, turns SDL
 * events into display events, and draws the tree. The main loop calls processInput() in its input
 * phase and draw() in its draw phase, and the inject methods feed the same paths without SDL
 * events. Pointer input goes through pick() to find a target, then updateOver(), then the press,
 * move or release itself. Drawing first hashes the tree into a stamp and skips the frame if
 * nothing differs from the last one drawn. Listeners may drop the stage, so several methods hold a
 * shared pointer to it while they dispatch.
 */
#include "platform/display/Stage.h"

#include <SDL2/SDL.h>

#include <bit>
#include <stdexcept>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/NativeApplication.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/FrameBroadcaster.h"
#include "platform/display/Keyboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/SdlRenderer.h"
#include "platform/display/TextEvent.h"

namespace platform {

namespace {
// Longest gap between two clicks of a double click, measured from release to release; exactly 500
// ms still counts.
constexpr double kDoubleClickMs = 500;

// Gives the driver's index in SDL's list, or -1 when SDL was built without it. SDL_CreateRenderer
// reads -1 as the first driver that supports the requested flags.
int findRenderDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// SDL key codes to the key codes of key events; the device keys and their desktop stand-ins
// (Escape for Back, F1 for Menu) first.
std::uint32_t mapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_AC_BACK:
    case SDLK_ESCAPE:
      return Keyboard::BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F1:
      return Keyboard::MENU;
    case SDLK_AC_HOME:
    case SDLK_HOME:
      return Keyboard::HOME;
    case SDLK_AC_SEARCH:
      return Keyboard::SEARCH;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Keyboard::ALTERNATE;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_PAGEUP:
      return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN:
      return Keyboard::PAGE_DOWN;
    case SDLK_END:
      return Keyboard::END;
    case SDLK_INSERT:
      return Keyboard::INSERT;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    default:
      break;
  }
  // Letter keys report the capital's code whatever the Shift state: SDLK_c is 99, so 99 - 97 + 65
  // gives 67, 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<std::uint32_t>(k - SDLK_a + 'A');
  // F1 has already returned as MENU, so the run starts at F2: F5 gives Keyboard::F1 + 1 + 3.
  if (k >= SDLK_F2 && k <= SDLK_F12)
    return static_cast<std::uint32_t>(Keyboard::F1 + 1 + (k - SDLK_F2));
  // Digits and punctuation keep their ASCII code. Keys without a character have far larger SDL
  // codes and end up as 0, which processInput() drops.
  if (k >= 0 && k < 128) return static_cast<std::uint32_t>(k);
  return 0;
}

// The GL driver stays loaded for the rest of the process once a GL stage has started: loading
// and unloading Mesa for each stage is slow, and an unloaded driver strands what it allocated.
void keepGlDriverLoaded() {
  // The static local makes this run once per process, however many GL stages are started.
  static const bool kept = [] {
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // a reference that is never given back
    return SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)kept;
}
}  // namespace

// Owns the SDL objects of one stage. If start() throws, ~Stage does not run, but this already
// built member is still destroyed and releases whatever was created up to then.
struct Stage::Native {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  // True while this stage holds a reference on SDL's video subsystem; it also decides whether
  // events are polled and text input is switched.
  bool video = false;
  bool headless = true;
  bool activateOnStart = false;
  // One finger at a time acts as the pointer, and finger is its id while this is true.
  bool touchActive = false;
  SDL_FingerID finger = 0;
  std::string name;

  ~Native() {
    // Order matters: the wrapper goes before the SDL renderer it draws through, and that renderer
    // goes before the surface or window it draws into.
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The steps after make_shared cannot move into the constructor, because both stage_ and attach()
// need the shared pointer, which does not exist until construction has finished.
std::shared_ptr<Stage> Stage::create(const StageOptions& options) {
  auto stage = std::make_shared<Stage>(Tag{}, options);
  stage->stage_ = stage;
  if (options.attachToLoop) stage->attach();
  return stage;
}

// Sizes are raised to at least 1. The later sizes copy stageWidth_ and stageHeight_, and members
// are initialised in declaration order, so those two must stay declared first.
Stage::Stage(Tag, const StageOptions& options)
    : native_(std::make_unique<Native>()),
      stageWidth_(std::max(options.width, 1)),
      stageHeight_(std::max(options.height, 1)),
      fullScreenWidth_(stageWidth_),
      fullScreenHeight_(stageHeight_),
      windowWidth_(stageWidth_),
      windowHeight_(stageHeight_),
      keepLastFrame_(options.keepLastFrame) {
  setName("stage");
  start(options);
}

Stage::~Stage() {
  // The hooks hold only weak pointers, so they do nothing once the stage is gone; removing them
  // keeps dead entries out of the loop.
  if (inputHook_) MainLoop::instance().removeHook(inputHook_);
  if (drawHook_) MainLoop::instance().removeHook(drawHook_);
}

void Stage::start(const StageOptions& options) {
  Native& n = *native_;
  n.headless = options.headless;
  n.activateOnStart = options.headless && options.activateOnStart;
  // Without a backend there is no renderer and no video: draw() returns at once and processInput()
  // does no more than the start activation, while injected input still works.
  if (options.backend == StageOptions::Backend::None) return;
  // Batching stays on although the driver is chosen by hand.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Headless software drawing needs neither a window nor the video subsystem; it renders into a
  // surface in memory, and video stays false.
  if (options.backend == StageOptions::Backend::Software && options.headless) {
    n.surface = SDL_CreateRGBSurfaceWithFormat(0, windowWidth_, windowHeight_, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (n.surface) n.sdl = SDL_CreateSoftwareRenderer(n.surface);
    if (!n.sdl) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    n.renderer = std::make_unique<SdlRenderer>(n.sdl);
    n.name = "software";
    return;
  }
  // The driver is picked when video starts, so the hint would come too late if another user had
  // already initialised it. The final 0 of SDL_setenv leaves a value set by the environment alone.
  if (options.headless && !SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Headless runs write nothing into the home folder (Mesa keeps a shader cache there).
    SDL_setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  }
  // Turns off SDL's translation between touch and mouse; otherwise one tap could arrive both as a
  // finger event and as a mouse event.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("video: ") + SDL_GetError());
  n.video = true;
  bool gl = options.backend == StageOptions::Backend::OpenGL;
  if (gl) keepGlDriverLoaded();
  Uint32 flags = (gl ? SDL_WINDOW_OPENGL : 0) | (options.headless ? SDL_WINDOW_HIDDEN : 0);
  n.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              windowWidth_, windowHeight_, flags);
  if (!n.window) throw std::runtime_error(std::string("window: ") + SDL_GetError());
  if (gl) {
    // Desktop GL is tried first, then GL ES 2. A driver that is absent or fails to create a
    // renderer just passes the turn on, and the check below throws if both do.
    for (const char* name : {"opengl", "opengles2"}) {
      int index = findRenderDriver(name);
      if (index < 0) continue;
      n.sdl = SDL_CreateRenderer(n.window, index, SDL_RENDERER_ACCELERATED);
      if (n.sdl) break;
    }
  } else {
    // If the name is not found, the index is -1 and the software flag alone guides SDL's choice.
    n.sdl = SDL_CreateRenderer(n.window, findRenderDriver("software"), SDL_RENDERER_SOFTWARE);
  }
  if (!n.sdl) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  SDL_GetRendererInfo(n.sdl, &info);
  n.name = info.name;
  n.renderer = std::make_unique<SdlRenderer>(n.sdl);
}

void Stage::attach() {
  // A shared pointer captured here would keep the stage alive through its own hooks, and the
  // destructor that removes them would never run.
  std::weak_ptr<Stage> weak = std::static_pointer_cast<Stage>(shared_from_this());
  inputHook_ = MainLoop::instance().addHook(MainLoop::Phase::Input, [weak] {
    if (auto s = weak.lock()) s->processInput();
  });
  drawHook_ = MainLoop::instance().addHook(MainLoop::Phase::Draw, [weak] {
    if (auto s = weak.lock()) s->draw();
  });
}

Renderer* Stage::renderer() const {
  return native_->renderer.get();
}

std::string Stage::rendererName() const {
  return native_->name;
}

// Zero is allowed, and stageToWindow() then falls back to the identity. No RESIZE event is sent,
// and a changed scale reaches the screen through the frame stamp without a call to invalidate().
void Stage::setStageSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == stageWidth_ && h == stageHeight_) return;
  stageWidth_ = w;
  stageHeight_ = h;
}

void Stage::setFullScreenSize(int w, int h) {
  fullScreenWidth_ = std::max(w, 0);
  fullScreenHeight_ = std::max(h, 0);
}

void Stage::setScaleMode(const std::string& mode) {
  // An unknown mode is ignored and the current one stays.
  if (mode == NO_SCALE || mode == EXACT_FIT || mode == SHOW_ALL) scaleMode_ = mode;
}

double Stage::frameRate() const {
  return MainLoop::instance().frameRate();
}

void Stage::setFrameRate(double fps) {
  MainLoop::instance().setFrameRate(fps);
}

// For a 400x400 stage in an 800x600 window, EXACT_FIT scales by 2 and 1.5, while SHOW_ALL takes
// the smaller, 1.5, for both. There is no offset, so the 600x600 picture sits at the top left with
// 200 pixels spare on the right.
Matrix Stage::stageToWindow() const {
  if (scaleMode_ == NO_SCALE || stageWidth_ <= 0 || stageHeight_ <= 0) return {};
  double sx = double(windowWidth_) / stageWidth_;
  double sy = double(windowHeight_) / stageHeight_;
  if (scaleMode_ == SHOW_ALL) sx = sy = std::min(sx, sy);
  return Matrix::scaling(sx, sy);
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object) {
  auto old = focus_.lock();
  if (old == object) return;
  // Set before the events go out, so listeners already see the new focus.
  focus_ = object;
  if (old) {
    FocusEvent out(FocusEvent::FOCUS_OUT, object);
    old->dispatchEvent(out);
  }
  // A FOCUS_OUT listener may have moved the focus again; the object then gets no FOCUS_IN for a
  // focus it no longer has.
  if (object && focus_.lock() == object) {
    FocusEvent in(FocusEvent::FOCUS_IN, old);
    object->dispatchEvent(in);
  }
  if (native_->video) {
    // Read again because either event may have changed the focus; text input follows whoever holds
    // it in the end.
    auto now = focus_.lock();
    if (now && now->wantsTextInput())
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

// Pointer targets --------------------------------------------------------------------------

struct Stage::Pick {
  bool hit = false;
  // Null together with hit means a non-interactive leaf was struck and an ancestor still has to
  // claim it.
  InteractiveObject* target = nullptr;
};

// Never returns null: where nothing is hit, the stage itself is the target. Callers such as
// injectMouseWheel() use the result unchecked.
std::shared_ptr<InteractiveObject> Stage::targetAt(const Point& stagePoint) {
  Pick p = pick(*this, stagePoint, stagePoint);
  if (p.target) {
    auto t = std::static_pointer_cast<InteractiveObject>(
        std::static_pointer_cast<DisplayObject>(p.target->shared_from_this()));
    return t;
  }
  return std::static_pointer_cast<InteractiveObject>(
      std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

void Stage::dispatchMouse(const std::shared_ptr<InteractiveObject>& target, const char* type,
                          bool bubbles, bool touch,
                          const std::shared_ptr<InteractiveObject>& related) {
  if (!target) return;
  // Uses the last pointer_ in stage coordinates, so each receiver gets a local point in its own
  // space.
  Point local = target->globalToLocal(pointer_);
  MouseEvent e(type, bubbles, false, local.x, local.y, pointer_.x, pointer_.y, buttonDown_);
  e.setFromTouch(touch);
  if (related) e.setRelatedObject(related);
  target->dispatchEvent(e);
}

// Sends the out and over events when the pointer changes target. Going from a to its sibling b
// under the same parent, a gets MOUSE_OUT and ROLL_OUT, then b gets ROLL_OVER and MOUSE_OVER; the
// parent, being in both chains, gets no roll event of its own.
void Stage::updateOver(const std::shared_ptr<InteractiveObject>& now, bool touch) {
  auto old = overTarget_.lock();
  if (old == now) return;
  // Updated before dispatching, so an update started by a listener compares with the new target
  // and does not repeat these events.
  overTarget_ = now;
  auto chain = [](const std::shared_ptr<InteractiveObject>& o) {
    std::vector<std::shared_ptr<InteractiveObject>> out;
    if (!o) return out;
    out.push_back(o);
    for (auto p = o->parent(); p; p = p->parent()) out.push_back(p);
    return out;
  };
  // Both chains are taken before the first event, so listeners that move objects around in the
  // tree do not alter who is told, and the shared pointers keep those objects alive.
  auto oldChain = chain(old), newChain = chain(now);
  auto inChain = [](const auto& list, const auto& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  if (old) {
    dispatchMouse(old, MouseEvent::MOUSE_OUT, true, touch, now);
    for (const auto& o : oldChain) {
      if (inChain(newChain, o)) break;
      dispatchMouse(o, MouseEvent::ROLL_OUT, false, touch, now);
    }
  }
  if (now) {
    std::vector<std::shared_ptr<InteractiveObject>> entering;
    for (const auto& o : newChain) {
      if (inChain(oldChain, o)) break;
      entering.push_back(o);
    }
    // Entering runs from the outermost new ancestor inwards, the reverse of leaving.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
      dispatchMouse(*it, MouseEvent::ROLL_OVER, false, touch, old);
    dispatchMouse(now, MouseEvent::MOUSE_OVER, true, touch, old);
  }
}

void Stage::pointerEvent(Pointer kind, double wx, double wy, bool touch) {
  auto self = shared_from_this();
  // Undoes the stage scaling: with a factor of 1.5, window point (300, 150) becomes stage point
  // (200, 100).
  pointer_ = stageToWindow().inverted().transformPoint({wx, wy});
  auto target = targetAt(pointer_);
  // Comes before the event itself, so a target hears that it was entered before it hears a press
  // or move; a new touch has had no earlier move to do this.
  updateOver(target, touch);
  switch (kind) {
    case Pointer::Down: {
      buttonDown_ = true;
      std::shared_ptr<InteractiveObject> focusable;
      // Focus goes to the nearest focusable object from the target upwards, and a press with none
      // in that chain clears it. This happens before MOUSE_DOWN, so its listeners can still set
      // another focus.
      for (std::shared_ptr<DisplayObject> o = target; o; o = o->parent()) {
        auto* io = o->asInteractive();
        if (io && io->isFocusable()) {
          focusable = std::static_pointer_cast<InteractiveObject>(o);
          break;
        }
      }
      setFocus(focusable);
      dispatchMouse(target, MouseEvent::MOUSE_DOWN, true, touch);
      downTarget_ = target;
      break;
    }
    case Pointer::Move:
      dispatchMouse(target, MouseEvent::MOUSE_MOVE, true, touch);
      break;
    case Pointer::Up: {
      buttonDown_ = false;
      dispatchMouse(target, MouseEvent::MOUSE_UP, true, touch);
      auto down = downTarget_.lock();
      downTarget_.reset();
      // A click needs press and release on the same object; releasing elsewhere, or losing the
      // pressed object in between, gives only MOUSE_UP.
      if (down && down == target) {
        dispatchMouse(target, MouseEvent::CLICK, true, touch);
        double now = Clock::monotonicMs();
        if (target->doubleClickEnabled() && lastClickTarget_.lock() == target &&
            now - lastClickMs_ <= kDoubleClickMs) {
          dispatchMouse(target, MouseEvent::DOUBLE_CLICK, true, touch);
          // Forgetting the target keeps a third click from pairing with the second: clicks at 0,
          // 300 and 600 ms give one double click at 300, and the one at 600 starts a new pair.
          lastClickTarget_.reset();
        } else {
          lastClickTarget_ = target;
          lastClickMs_ = now;
        }
      }
      // A lifted finger leaves whatever it was over.
      if (touch) updateOver(nullptr, touch);
      break;
    }
  }
}

void Stage::injectMouseDown(double x, double y, bool touch) {
  pointerEvent(Pointer::Down, x, y, touch);
}
void Stage::injectMouseMove(double x, double y, bool touch) {
  pointerEvent(Pointer::Move, x, y, touch);
}
void Stage::injectMouseUp(double x, double y, bool touch) {
  pointerEvent(Pointer::Up, x, y, touch);
}

// Moves pointer_ and picks a fresh target, but leaves the over target and the focus as they are.
void Stage::injectMouseWheel(double x, double y, int delta) {
  auto self = shared_from_this();
  pointer_ = stageToWindow().inverted().transformPoint({x, y});
  auto target = targetAt(pointer_);
  Point local = target->globalToLocal(pointer_);
  MouseEvent e(MouseEvent::MOUSE_WHEEL, true, false, local.x, local.y, pointer_.x, pointer_.y,
               buttonDown_);
  e.setDelta(delta);
  target->dispatchEvent(e);
}

void Stage::injectMouseLeave() {
  auto self = shared_from_this();
  // With no new target, every object in the old chain gets ROLL_OUT, up to the topmost ancestor.
  updateOver(nullptr, false);
  Event e(Event::MOUSE_LEAVE);
  dispatchEvent(e);
}

// Keys -------------------------------------------------------------------------------------

bool Stage::keyEvent(const char* type, std::uint32_t keyCode, std::uint32_t charCode) {
  auto self = shared_from_this();
  KeyboardEvent app(type, keyCode, charCode);
  // The application hears the key first. Preventing it there does not stop the second event, which
  // starts out already prevented, so the result counts either listener.
  NativeApplication::instance().dispatchEvent(app);
  std::shared_ptr<InteractiveObject> target = focus_.lock();
  // A focused object that has left this stage no longer gets keys; the stage itself receives them.
  if (!target || target->stage().get() != this)
    target = std::static_pointer_cast<InteractiveObject>(
        std::static_pointer_cast<DisplayObject>(shared_from_this()));
  KeyboardEvent e(type, keyCode, charCode);
  if (app.isDefaultPrevented()) e.preventDefault();
  target->dispatchEvent(e);
  bool prevented = e.isDefaultPrevented();
  // The Back key's default action ends the application, as on a phone.
  if (!prevented && keyCode == Keyboard::BACK && std::string(type) == KeyboardEvent::KEY_DOWN)
    NativeApplication::instance().exit(0);
  // True means no listener prevented the default action.
  return !prevented;
}

bool Stage::injectKeyDown(std::uint32_t keyCode, std::uint32_t charCode) {
  return keyEvent(KeyboardEvent::KEY_DOWN, keyCode, charCode);
}

bool Stage::injectKeyUp(std::uint32_t keyCode, std::uint32_t charCode) {
  return keyEvent(KeyboardEvent::KEY_UP, keyCode, charCode);
}

void Stage::injectTextInput(const std::string& text) {
  auto target = focus_.lock();
  // Text is dropped unless the focused object asks for it.
  if (!target || !target->wantsTextInput()) return;
  TextEvent e(TextEvent::TEXT_INPUT, text);
  target->dispatchEvent(e);
}

void Stage::injectWindowFocus(bool active) {
  // Repeats are ignored, so a window focus event and an app foreground event for the same change
  // produce one ACTIVATE.
  if (active == active_) return;
  active_ = active;
  auto self = shared_from_this();
  const char* type = active ? Event::ACTIVATE : Event::DEACTIVATE;
  Event app(type);
  NativeApplication::instance().dispatchEvent(app);
  FrameBroadcaster::instance().broadcast(type);
}

void Stage::injectWindowSize(int w, int h) {
  windowResized(w, h);
}

void Stage::windowResized(int w, int h) {
  // Empty and unchanged sizes send no RESIZE.
  if (w <= 0 || h <= 0 || (w == windowWidth_ && h == windowHeight_)) return;
  windowWidth_ = w;
  windowHeight_ = h;
  invalidate();
  // Only NO_SCALE lets the stage follow the window; the other modes keep its size and change the
  // scale instead. RESIZE goes out either way.
  if (scaleMode_ == NO_SCALE) {
    stageWidth_ = w;
    stageHeight_ = h;
  }
  auto self = shared_from_this();
  Event e(Event::RESIZE);
  dispatchEvent(e);
}

// The loop's phases ---------------------------------------------------------------------------

void Stage::processInput() {
  Native& n = *native_;
  // Delivered in the first input phase and not during creation, so listeners added in between hear
  // it. It stands before the video check because headless stages may have no video.
  if (n.activateOnStart) {
    n.activateOnStart = false;
    injectWindowFocus(true);
  }
  if (!n.video) return;
  auto self = shared_from_this();
  // SDL's queue serves the whole process, so window events are matched against this stage's own
  // window.
  Uint32 windowId = n.window ? SDL_GetWindowID(n.window) : 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        NativeApplication::instance().exit(0);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != windowId) break;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          injectWindowFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          injectWindowFocus(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          windowResized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED)
          invalidate();
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
          injectMouseLeave();
        break;
      // The GPU side lost its contents while the tree did not change, so the stamp alone would not
      // ask for a new frame.
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        invalidate();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        injectWindowFocus(true);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        injectWindowFocus(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointerEvent(e.type == SDL_MOUSEBUTTONDOWN ? Pointer::Down : Pointer::Up, e.button.x,
                     e.button.y, false);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointerEvent(Pointer::Move, e.motion.x, e.motion.y, false);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          injectMouseWheel(mx, my, e.wheel.y);
        }
        break;
      case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (n.touchActive) break;
        n.touchActive = true;
        n.finger = e.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window: 0.25 across an 800 pixel window
        // is 200.
        pointerEvent(Pointer::Down, e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_, true);
        break;
      case SDL_FINGERMOTION:
        if (!n.touchActive || e.tfinger.fingerId != n.finger) break;
        pointerEvent(Pointer::Move, e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_, true);
        break;
      case SDL_FINGERUP:
        if (!n.touchActive || e.tfinger.fingerId != n.finger) break;
        n.touchActive = false;
        pointerEvent(Pointer::Up, e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_, true);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        std::uint32_t code = mapKey(e.key.keysym.sym);
        if (code == 0) break;
        SDL_Keycode sym = e.key.keysym.sym;
        // The character comes from the key and not from the typed text, which arrives as
        // SDL_TEXTINPUT. The A key gives code 65 and character 97; an arrow key gives character 0.
        std::uint32_t ch = (sym >= 32 && sym < 127) ? static_cast<std::uint32_t>(sym) : 0;
        // Set by hand because the keypad's Enter has no ASCII code and both control codes lie
        // below the printable range tested above.
        if (code == Keyboard::ENTER) ch = 13;
        if (code == Keyboard::BACKSPACE) ch = 8;
        keyEvent(e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, code, ch);
        break;
      }
      case SDL_TEXTINPUT:
        injectTextInput(e.text.text);
        break;
      default:
        break;
    }
  }
}

namespace {
// Folds one value into the hash. The result depends on the order, so swapping two children changes
// the stamp.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

// Hashes what the picture depends on, in drawing order, from identity and version counters,
// without looking at any pixels. A new property that affects drawing must raise one of these
// versions, or the change will not be shown until something else does.
void Stage::stampTree(const DisplayObject& o, std::uint64_t& stamp, std::uint64_t draw) {
  stamp = mix(stamp, reinterpret_cast<std::uintptr_t>(&o));
  stamp = mix(stamp, o.placementVersion_);
  // What a hidden object holds is not drawn; showing it again changes its placement.
  if (!o.visible_) return;
  stamp = mix(stamp, o.contentVersion_);
  stamp = mix(stamp, o.contentStamp());
  stamp = mix(stamp, o.filtersVersion_);
  if (o.mask_) {
    // A mask cuts whether or not it is shown or on the stage, and it is placed through its own
    // ancestors, which need not be drawn either.
    stamp = mix(stamp, o.mask_->subtreeSignature(false));
    for (auto p = o.mask_->parent(); p; p = p->parent()) stamp = mix(stamp, p->placementVersion_);
  }
  if (o.hasFilters()) {
    // A filtered object shows its filtered picture, which is drawn again exactly when this key
    // changes: the key stands for the whole subtree, and the walk of this draw takes it as is.
    auto& cache = o.filterCache_;
    if (!cache) cache = std::make_shared<DisplayObject::FilterCache>();
    cache->stampedKey = o.subtreeSignature(true);
    // Ties the key to this walk; draw() hands the same number to the renderer through
    // setStampedDraw().
    cache->stampedDraw = draw;
    stamp = mix(stamp, cache->stampedKey);
    return;
  }
  if (auto* c = o.asContainer()) {
    // The count records the nesting: without it, moving an object out of its last sibling's
    // children could leave the same sequence of objects.
    stamp = mix(stamp, c->children().size());
    for (const auto& child : c->children()) stampTree(*child, stamp, draw);
  }
}

std::uint64_t Stage::frameStamp() const {
  // Width fills the upper 32 bits and height the lower, so 800x600 and 600x800 stay distinct.
  std::uint64_t stamp = mix(color_, static_cast<std::uint64_t>(windowWidth_) << 32 |
                                        static_cast<std::uint32_t>(windowHeight_));
  Matrix m = stageToWindow();
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
    stamp = mix(stamp, std::bit_cast<std::uint64_t>(v));
  // Each stamping takes a new number, so filter keys left by an earlier walk are not mistaken for
  // current ones.
  stampTree(*this, stamp, ++stamps_);
  return stamp;
}

void Stage::setKeepLastFrame(bool keep) {
  // The frame kept last may be older than the one shown.
  if (keep && !keepLastFrame_) invalidated_ = true;
  keepLastFrame_ = keep;
}

void Stage::draw() {
  Native& n = *native_;
  if (!n.renderer) return;
  auto self = shared_from_this();
  std::uint64_t stamp = frameStamp();
  // A frame is skipped only if nothing was invalidated, the stamp matches, and a kept frame is not
  // still owed.
  if (!invalidated_ && stamp == drawnStamp_ && !(keepLastFrame_ && !lastFrame_)) return;
  // Cleared before rendering, so an invalidate() made while drawing counts for the next frame.
  invalidated_ = false;
  drawnStamp_ = stamp;
  ++framesDrawn_;
  n.renderer->resetClip();
  // Happens once, on the first frame really drawn, and ahead of the clear so that whatever it
  // draws is wiped.
  if (std::exchange(warmUp_, false)) n.renderer->warmUp();
  SDL_SetRenderDrawColor(n.sdl, (color_ >> 16) & 0xFF, (color_ >> 8) & 0xFF, color_ & 0xFF, 255);
  SDL_RenderClear(n.sdl);
  n.renderer->setStampedDraw(stamps_);
  n.renderer->renderObject(*this, RenderState{stageToWindow(), {}, BlendMode::Normal});
  n.renderer->setStampedDraw(0);
  if (keepLastFrame_) {
    // Read back before presenting: afterwards the back buffer is undefined.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(n.sdl, &w, &h);
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    // If the read fails, the previous kept frame stays in place.
    if (w > 0 && h > 0 &&
        SDL_RenderReadPixels(n.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0)
      lastFrame_ = std::make_shared<BitmapData>(w, h, std::move(px), false);
  }
  SDL_RenderPresent(n.sdl);
}

// Forces a full draw, which also presents the frame, then restores the setting. Without a renderer
// draw() returns early, and the result is whatever was kept before, possibly null.
std::shared_ptr<BitmapData> Stage::captureFrame() {
  bool keep = keepLastFrame_;
  keepLastFrame_ = true;
  invalidated_ = true;
  draw();
  keepLastFrame_ = keep;
  return lastFrame_;
}

// The topmost object under a point that takes the pointer. A container with mouseChildren off
// takes its descendants' hits; an object with mouseEnabled off lets them through to what lies
// below; a non-interactive leaf's hit goes to its container.
Stage::Pick Stage::pick(DisplayObject& o, const Point& parentPoint, const Point& global) {
  // The point comes in twice: parentPoint is converted level by level for the object's own tests,
  // while global stays in stage coordinates for masks and hit areas.
  if (!o.visible() || o.isMask()) return {};
  Point local = o.localToParentMatrix().inverted().transformPoint(parentPoint);
  if (o.scrollRect() && !o.scrollRect()->containsPoint(local)) return {};
  if (auto m = o.mask(); m && !m->hitTestPoint(global.x, global.y, true)) return {};
  InteractiveObject* io = o.asInteractive();
  DisplayObjectContainer* c = o.asContainer();
  if (!c) {
    if (!o.hitTestLocalContent(local)) return {};
    // Reports a hit without a target, so the container can claim it. A disabled interactive leaf
    // counts as a miss instead, and the search goes on below it.
    if (!io) return {true, nullptr};
    return io->mouseEnabled() ? Pick{true, io} : Pick{};
  }
  auto area = c->hitAreaObject();
  // The children are not picked one by one here: the hit area, if there is one, replaces the whole
  // shape, and any hit belongs to the container.
  if (!c->mouseChildren()) {
    if (!c->mouseEnabled()) return {};
    bool hit = area ? area->hitTestPoint(global.x, global.y, true)
                    : o.hitsShape(parentPoint, global, true);
    return hit ? Pick{true, c} : Pick{};
  }
  const auto& kids = c->children();
  // Later children are drawn over earlier ones, so the search runs backwards and the first target
  // found is the topmost.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Pick r = pick(**it, local, global);
    if (!r.hit) continue;
    if (r.target) return r;
    // A container that is disabled or has a hit area does not claim a leaf's hit, and the loop
    // moves on to the siblings underneath.
    if (c->mouseEnabled() && !area) return {true, c};
  }
  if (!c->mouseEnabled()) return {};
  // The children had their chance first; the hit area only replaces the container's own drawing.
  if (area) return area->hitTestPoint(global.x, global.y, true) ? Pick{true, c} : Pick{};
  return o.hitTestLocalContent(local) ? Pick{true, c} : Pick{};
}

}  // namespace platform
