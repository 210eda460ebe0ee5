#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Renderer;

// How the stage is drawn and whether a window exists.
struct StageOptions {
  enum class Backend {
    None,      // no drawing at all (logic tests; no SDL video)
    Software,  // SDL's software renderer into memory (logic tests that draw)
    OpenGL,    // SDL's OpenGL (or OpenGL ES 2) renderer: production and pixel tests
  };
  // The window's size, which stands for the device's screen; the stage starts with it.
  int width = 600;
  int height = 960;
  // No window on the screen: the offscreen video driver (OpenGL) or memory (Software).
  bool headless = true;
  Backend backend = Backend::OpenGL;
  std::string title = "velisse";
  // Hook into the main loop's Input and Draw phases.
  bool attachToLoop = true;
  // A headless stage counts as focused from its first Input phase ("activate").
  bool activateOnStart = true;
  // Read every frame back before presenting it (lastFrame()).
  bool keepLastFrame = false;
};

// The root of the display tree, one per application. It turns the window's pointer, touch and
// key input into display-list events in the loop's Input phase and draws the tree in its Draw
// phase; "enterFrame" goes to every listening display object in the EnterFrame phase.
//
// Idle frames: a frame is drawn (whole) and presented only when something that shows changed
// since the frame last drawn: an object's placement, colour, visibility or cuts, its drawing,
// children, filters, blend or mask, a picture it shows, the stage's colour or scaling, the window
// (resized, exposed). Each object's versions say what changed; the stage compares a stamp over
// them with the one of the frame last drawn, so a change made by any path is seen.
//
// Sizes: the window (or the headless target) is the device's screen. stageWidth/stageHeight are
// the logical size the application lays itself out against; the scale mode maps it onto the
// window: "noScale" 1:1, "exactFit" stretched, "showAll" whole and proportional; all aligned to
// the top-left corner. With "noScale" the stage size follows the window when it is resized.
class Stage : public DisplayObjectContainer {
 public:
  static constexpr const char* NO_SCALE = "noScale";
  static constexpr const char* EXACT_FIT = "exactFit";
  static constexpr const char* SHOW_ALL = "showAll";
  static constexpr const char* NORMAL = "normal";
  static constexpr const char* FULL_SCREEN = "fullScreen";
  static constexpr const char* FULL_SCREEN_INTERACTIVE = "fullScreenInteractive";

  // Throws std::runtime_error when the requested drawing backend cannot start.
  static std::shared_ptr<Stage> create(const StageOptions& options = {});
  ~Stage() override;
  std::string className() const override { return "platform::Stage"; }

  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  void setStageWidth(int w) { setStageSize(w, stageHeight_); }
  void setStageHeight(int h) { setStageSize(stageWidth_, h); }
  void setStageSize(int w, int h);
  // The device's full-screen size (the window size at start unless set).
  int fullScreenWidth() const { return fullScreenWidth_; }
  int fullScreenHeight() const { return fullScreenHeight_; }
  void setFullScreenSize(int w, int h);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }

  const std::string& scaleMode() const { return scaleMode_; }
  void setScaleMode(const std::string& mode);
  // Only "TL"-style alignments are drawn; the value is kept as given.
  const std::string& align() const { return align_; }
  void setAlign(std::string a) { align_ = std::move(a); }
  // Kept as given ("normal", "fullScreen", "fullScreenInteractive"); the window stands for the
  // device's screen and does not change with it.
  const std::string& displayState() const { return displayState_; }
  void setDisplayState(std::string s) { displayState_ = std::move(s); }
  double frameRate() const;
  void setFrameRate(double fps);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

  // The object that takes key events (nothing: the stage itself). Dispatches "focusOut" and
  // "focusIn".
  std::shared_ptr<InteractiveObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<InteractiveObject>& object);
  bool windowActive() const { return active_; }

  // The pointer's last position in stage space.
  Point pointer() const { return pointer_; }
  // Stage space to window pixels, from the scale mode.
  Matrix stageToWindow() const;
  // What a press at a point in stage space reaches, as the pointer input picks it: the topmost
  // interactive object that takes the pointer there, or the stage itself.
  std::shared_ptr<InteractiveObject> targetAt(const Point& stagePoint);

  // Input as it would come from the window; positions in window pixels. Each is handled at
  // once (tests call these between frames).
  void injectMouseDown(double x, double y, bool touch = false);
  void injectMouseMove(double x, double y, bool touch = false);
  void injectMouseUp(double x, double y, bool touch = false);
  void injectMouseWheel(double x, double y, int delta);
  // The pointer leaving the window: what it was over is rolled out of, then the stage gets
  // "mouseLeave". A gesture under way should take it as its release, since the window may never
  // see the button come up.
  void injectMouseLeave();
  // A key by its key code (Keyboard.h); returns false when the default action was prevented.
  bool injectKeyDown(std::uint32_t keyCode, std::uint32_t charCode = 0);
  bool injectKeyUp(std::uint32_t keyCode, std::uint32_t charCode = 0);
  void injectTextInput(const std::string& text);
  // The window gaining or losing the focus: "activate" / "deactivate".
  void injectWindowFocus(bool active);
  // The window changing size (the device rotating).
  void injectWindowSize(int w, int h);

  // The Input phase: reads the window's events.
  void processInput();
  // The Draw phase: when something that shows changed since the frame last drawn (or after
  // invalidate()), draws the tree, reads it back when asked and presents it; otherwise leaves
  // the window showing the last frame.
  void draw();
  // The next draw() draws even if nothing changed (the window lost its picture, a benchmark
  // times the drawing).
  void invalidate() { invalidated_ = true; }
  // Has the next frame drawn first do what makes the GL driver compile the drawing code later
  // frames need (once per renderer): for a start whose first frames come during a wait anyway.
  void warmUpRenderer() { warmUp_ = true; }
  // How many frames draw() and captureFrame() have drawn.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // The last frame drawn, as the window showed it (with keepLastFrame or after captureFrame).
  std::shared_ptr<BitmapData> lastFrame() const { return lastFrame_; }
  void setKeepLastFrame(bool keep);
  // Draws now and returns the picture (window size).
  std::shared_ptr<BitmapData> captureFrame();
  // The screen renderer (nothing with Backend::None).
  Renderer* renderer() const;
  // "opengl", "opengles2", "software" or "" for none.
  std::string rendererName() const;

 private:
  struct Tag {
    explicit Tag() = default;
  };

 public:
  Stage(Tag, const StageOptions& options);

 private:
  struct Native;
  struct Pick;
  enum class Pointer { Down, Move, Up };

  static Pick pick(DisplayObject& object, const Point& parentPoint, const Point& global);

  void pointerEvent(Pointer kind, double wx, double wy, bool touch);
  void dispatchMouse(const std::shared_ptr<InteractiveObject>& target, const char* type,
                     bool bubbles, bool touch,
                     const std::shared_ptr<InteractiveObject>& related = nullptr);
  void updateOver(const std::shared_ptr<InteractiveObject>& now, bool touch);
  bool keyEvent(const char* type, std::uint32_t keyCode, std::uint32_t charCode);
  void windowResized(int w, int h);
  void start(const StageOptions& options);
  void attach();
  // A stamp over everything that shows: it changes whenever the next frame would differ.
  std::uint64_t frameStamp() const;
  // `draw` numbers the stamp, for the filtered objects' keys it leaves for the walk.
  static void stampTree(const DisplayObject& object, std::uint64_t& stamp, std::uint64_t draw);

  std::unique_ptr<Native> native_;
  int stageWidth_;
  int stageHeight_;
  int fullScreenWidth_;
  int fullScreenHeight_;
  int windowWidth_;
  int windowHeight_;
  std::string scaleMode_ = NO_SCALE;
  std::string align_ = "TL";
  std::string displayState_ = NORMAL;
  std::uint32_t color_ = 0xFFFFFF;
  std::weak_ptr<InteractiveObject> focus_;
  bool active_ = false;
  Point pointer_;
  bool buttonDown_ = false;
  std::weak_ptr<InteractiveObject> downTarget_;
  std::weak_ptr<InteractiveObject> overTarget_;
  std::weak_ptr<InteractiveObject> lastClickTarget_;
  double lastClickMs_ = -1e9;
  bool keepLastFrame_ = false;
  std::shared_ptr<BitmapData> lastFrame_;
  bool invalidated_ = true;
  bool warmUp_ = false;
  std::uint64_t drawnStamp_ = 0;
  std::uint64_t framesDrawn_ = 0;
  mutable std::uint64_t stamps_ = 0;
  MainLoop::HookId inputHook_ = 0;
  MainLoop::HookId drawHook_ = 0;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
