/*
 * Feeds pointer, key, focus and window events into a Stage that has no window, and checks which
 * objects hear them, in what order and with which positions. Injected events are handled inside
 * the call, so a test can read its log right after. Coordinates passed in are window pixels, which
 * the stage's scale mode maps to stage units before the display tree is searched. The application
 * object and MainLoop are shared by all tests, so what a test changes there it has to undo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/core/NativeApplication.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/Keyboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Without a backend and detached from the MainLoop, the stage gets no input except what a test
// injects, and no frame of the loop runs it behind the test's back. The window size given here is
// also the stage size until a test changes it.
StagePtr logicStage(int w = 600, int h = 960) {
  StageOptions o;
  o.backend = StageOptions::Backend::None;
  o.attachToLoop = false;
  o.width = w;
  o.height = h;
  return Stage::create(o);
}

// The rectangle starts at the local origin and the sprite is moved instead, so local positions run
// from 0 to w and h. The fill is what gives the sprite an area to hit.
SpritePtr box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->graphics().beginFill(0x808080);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setX(x);
  s->setY(y);
  return s;
}

// Names the object a press at this point goes to. The listener sits on the stage and relies on
// bubbling, so it hears presses on any descendant; "?" means no press arrived at all. The release
// ends the press, so that calls do not affect each other, and the listener must be removed because
// it refers to the local name.
std::string targetAt(const StagePtr& stage, double x, double y) {
  std::string name = "?";
  auto l = makeListener([&](Event& e) { name = e.targetAs<DisplayObject>()->name(); });
  stage->addEventListener(MouseEvent::MOUSE_DOWN, l);
  stage->injectMouseDown(x, y);
  stage->injectMouseUp(x, y);
  stage->removeEventListener(MouseEvent::MOUSE_DOWN, l);
  return name;
}

}  // namespace

TEST(PointerInput, TheTopmostHitHonoursVisibleMouseEnabledMouseChildrenAndScrollRect) {
  auto stage = logicStage();
  // In stage coordinates the panel covers 50 to 150, the button inside it 60 to 80 and the label
  // 110 to 120. The points below are chosen from these ranges.
  auto back = box("back", 0, 0, 200, 200);
  auto panel = box("panel", 50, 50, 100, 100);
  auto button = box("button", 10, 10, 20, 20);
  auto label = std::make_shared<Shape>();  // not interactive: its hits go to its container
  label->setName("label");
  label->graphics().beginFill(0);
  label->graphics().drawRect(60, 60, 10, 10);
  stage->addChild(back);
  stage->addChild(panel);
  panel->addChild(button);
  panel->addChild(label);

  EXPECT_EQ(targetAt(stage, 5, 5), "back");
  EXPECT_EQ(targetAt(stage, 70, 70), "button");
  EXPECT_EQ(targetAt(stage, 115, 115), "panel");  // on the label shape
  EXPECT_EQ(targetAt(stage, 400, 400), "stage");

  // Hits on the button still count, but for the panel.
  panel->setMouseChildren(false);
  EXPECT_EQ(targetAt(stage, 70, 70), "panel");
  panel->setMouseEnabled(false);  // the whole panel lets the pointer through
  EXPECT_EQ(targetAt(stage, 70, 70), "back");

  panel->setMouseChildren(true);  // its button takes the pointer, its own area does not
  EXPECT_EQ(targetAt(stage, 70, 70), "button");
  EXPECT_EQ(targetAt(stage, 90, 90), "back");
  // The label hands its hit to the panel, which no longer takes the pointer, so the press falls
  // through to what lies behind.
  EXPECT_EQ(targetAt(stage, 115, 115), "back");

  panel->setMouseEnabled(true);
  button->setVisible(false);
  EXPECT_EQ(targetAt(stage, 70, 70), "panel");
  button->setVisible(true);

  // Shows only the panel's first 15 units, 50 to 65 on the stage. Of the button just 60 to 65 is
  // left, so 62 hits it and 70 does not.
  panel->setScrollRect(Rectangle{0, 0, 15, 15});
  EXPECT_EQ(targetAt(stage, 62, 62), "button");
  EXPECT_EQ(targetAt(stage, 70, 70), "back");  // cut away by the scrollRect

  auto names = [&](double x, double y) {
    std::vector<std::string> out;
    // The list runs from the bottom object to the top one and leaves out the stage itself.
    for (const auto& o : stage->getObjectsUnderPoint({x, y})) out.push_back(o->name());
    return out;
  };
  EXPECT_EQ(names(62, 62), (std::vector<std::string>{"back", "panel", "button"}));
  EXPECT_EQ(names(70, 70), (std::vector<std::string>{"back"}));
}

TEST(PointerInput, ClickOnlyWhenDownAndUpFallOnTheSameObject) {
  auto stage = logicStage();
  auto a = box("a", 0, 0, 50, 50);
  auto b = box("b", 100, 0, 50, 50);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> clicks;
  stage->addEventListener(MouseEvent::CLICK, makeListener([&](Event& e) {
                            clicks.push_back(e.targetAs<DisplayObject>()->name());
                          }));
  stage->injectMouseDown(10, 10);
  stage->injectMouseUp(20, 20);
  // Pressed on a but released on b, which is a click for neither.
  stage->injectMouseDown(10, 10);
  stage->injectMouseUp(110, 10);
  stage->injectMouseDown(110, 10, true);
  // The touch wanders over a and comes back before it is lifted. Only the objects at press and
  // release count, so b is still clicked.
  stage->injectMouseMove(10, 10, true);
  stage->injectMouseMove(120, 10, true);
  stage->injectMouseUp(120, 10, true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

TEST(PointerInput, MouseEventsCarryStageAndLocalPositionsAndBubble) {
  auto stage = logicStage();
  auto outer = box("outer", 100, 100, 200, 200);
  auto inner = box("inner", 10, 20, 50, 50);
  outer->addChild(inner);
  stage->addChild(outer);
  double lx = -1, ly = -1, sx = -1, sy = -1;
  std::string at;
  // Listens on the container while the pointer is over its child: the event bubbles up, and its
  // local position stays relative to the target, the inner box. 115 - 100 - 10 = 5 and 125 - 100 -
  // 20 = 5.
  outer->addEventListener(MouseEvent::MOUSE_MOVE, makeListener([&](Event& e) {
                            auto& m = static_cast<MouseEvent&>(e);
                            lx = m.localX();
                            ly = m.localY();
                            sx = m.stageX();
                            sy = m.stageY();
                            at = m.targetAs<DisplayObject>()->name();
                          }));
  stage->injectMouseMove(115, 125);
  EXPECT_EQ(at, "inner");
  EXPECT_DOUBLE_EQ(lx, 5);
  EXPECT_DOUBLE_EQ(ly, 5);
  EXPECT_DOUBLE_EQ(sx, 115);
  EXPECT_DOUBLE_EQ(sy, 125);
  // Needs no event: it is worked out from the last pointer position the stage saw.
  EXPECT_DOUBLE_EQ(inner->mouseX(), 5);
}

TEST(PointerInput, OverAndOutEventsFollowThePointerAcrossTheTree) {
  auto stage = logicStage();
  auto panel = box("panel", 0, 0, 100, 100);
  auto a = box("a", 0, 0, 40, 40);
  auto b = box("b", 50, 0, 40, 40);
  auto other = box("other", 200, 0, 40, 40);
  panel->addChild(a);
  panel->addChild(b);
  stage->addChild(panel);
  stage->addChild(other);
  std::vector<std::string> log;
  std::vector<Listener> keep;
  for (const auto& s : {panel, a, b, other}) {
    for (const char* type : {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_OVER,
                             MouseEvent::MOUSE_OUT}) {
      // The name is copied into each listener, because the loop variable is gone by the time the
      // events arrive.
      auto l = makeListener([&log, name = s->name()](Event& e) {
        // Drops events that only bubble through, so the panel does not log the mouseOver and
        // mouseOut of its children.
        if (e.eventPhase() != EventPhase::AtTarget) return;
        log.push_back(e.type() + ":" + name);
      });
      keep.push_back(l);
      s->addEventListener(type, l);
    }
  }
  stage->injectMouseMove(10, 10);
  // Entering goes from the outside in, with the roll events ahead of mouseOver.
  EXPECT_EQ(log, (std::vector<std::string>{"rollOver:panel", "rollOver:a", "mouseOver:a"}));
  log.clear();
  stage->injectMouseMove(60, 10);
  // The old object is left before the new one is entered. The panel contains both, so it gets no
  // roll event at all.
  EXPECT_EQ(log,
            (std::vector<std::string>{"mouseOut:a", "rollOut:a", "rollOver:b", "mouseOver:b"}));
  log.clear();
  stage->injectMouseMove(210, 10);
  // Leaving goes from the inside out, and now the panel is left too.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:b", "rollOut:b", "rollOut:panel",
                                           "rollOver:other", "mouseOver:other"}));
  log.clear();
  // A lifted finger leaves what it touched.
  stage->injectMouseDown(210, 10, true);
  stage->injectMouseUp(210, 10, true);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:other", "rollOut:other"}));
}

TEST(PointerInput, ScaleModesMapWindowPixelsToTheStage) {
  auto stage = logicStage(600, 960);
  // A 300 by 480 stage in a 600 by 960 window is scaled by 2, so the press at 210 lands on 105,
  // inside b's 100 to 110. Without scaling, 105 itself is the point to press.
  stage->setStageSize(300, 480);
  auto b = box("b", 100, 100, 10, 10);
  stage->addChild(b);
  stage->setScaleMode(Stage::EXACT_FIT);
  EXPECT_EQ(targetAt(stage, 210, 210), "b");
  stage->setScaleMode(Stage::NO_SCALE);
  EXPECT_EQ(targetAt(stage, 105, 105), "b");
  stage->setStageSize(300, 300);
  // The scales are 600 / 300 = 2 and 960 / 300 = 3.2, and the smaller one wins. The picture must
  // start at the top: centred, it would lie 180 pixels lower and a press at 210 would land on (210
  // - 180) / 2 = 15.
  stage->setScaleMode(Stage::SHOW_ALL);  // 2x, limited by the width
  EXPECT_EQ(targetAt(stage, 210, 210), "b");
  // An unknown mode is ignored and the one in force stays.
  stage->setScaleMode("bogus");
  EXPECT_EQ(stage->scaleMode(), Stage::SHOW_ALL);
}

TEST(PointerInput, KeysReachTheApplicationAndTheFocusAndBackQuitsUnlessPrevented) {
  auto stage = logicStage();
  // This override makes the sprite eligible for the focus when it is pressed.
  struct Field : Sprite {
    bool isFocusable() const override { return true; }
  };
  auto field = std::make_shared<Field>();
  field->graphics().beginFill(0);
  field->graphics().drawRect(0, 0, 50, 50);
  stage->addChild(field);
  std::vector<std::string> log;
  auto appListener = makeListener([&](Event& e) {
    log.push_back("app:" + std::to_string(static_cast<KeyboardEvent&>(e).keyCode()));
  });
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, appListener);
  field->addEventListener(KeyboardEvent::KEY_DOWN,
                          makeListener([&](Event&) { log.push_back("field"); }));
  field->addEventListener(FocusEvent::FOCUS_IN, makeListener([&](Event&) { log.push_back("in"); }));
  field->addEventListener(FocusEvent::FOCUS_OUT,
                          makeListener([&](Event&) { log.push_back("out"); }));

  stage->injectKeyDown('A');
  stage->injectMouseDown(10, 10);  // gives the field the focus
  stage->injectMouseUp(10, 10);
  EXPECT_EQ(stage->focus(), field);
  stage->injectKeyDown('B');
  stage->injectMouseDown(300, 300);  // pressing elsewhere takes it away
  EXPECT_EQ(stage->focus(), nullptr);
  // The first key finds no focus, so only the application hears it. The second reaches the
  // application first and then the field.
  EXPECT_EQ(log, (std::vector<std::string>{"app:65", "in", "app:66", "field", "out"}));

  MainLoop& loop = MainLoop::instance();
  loop.run(1);  // starts with no quit request left by an earlier run
  // The result tells whether the key's default action was left in place: true for MENU, which
  // quits nothing, and false for BACK once a listener has prevented it.
  EXPECT_TRUE(stage->injectKeyDown(Keyboard::MENU));
  EXPECT_FALSE(loop.quitting());
  auto prevent = makeListener([](Event& e) { e.preventDefault(); });
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, prevent);
  EXPECT_FALSE(stage->injectKeyDown(Keyboard::BACK));
  EXPECT_FALSE(loop.quitting());
  NativeApplication::instance().removeEventListener(KeyboardEvent::KEY_DOWN, prevent);
  EXPECT_TRUE(stage->injectKeyDown(Keyboard::BACK));
  EXPECT_TRUE(loop.quitting());
  EXPECT_EQ(loop.exitCode(), 0);
  loop.run(1);  // clears the quit request for the tests that follow
  // The application outlives this test while the listener refers to its local log, so leaving it
  // registered would write to a dead vector on the next key.
  NativeApplication::instance().removeEventListener(KeyboardEvent::KEY_DOWN, appListener);
}

TEST(PointerInput, WindowFocusAlternatesActivateAndDeactivate) {
  auto stage = logicStage();
  std::vector<std::string> log;
  auto l = makeListener([&](Event& e) { log.push_back("app:" + e.type()); });
  NativeApplication::instance().addEventListener(Event::ACTIVATE, l);
  NativeApplication::instance().addEventListener(Event::DEACTIVATE, l);
  stage->addEventListener(Event::ACTIVATE,
                          makeListener([&](Event& e) { log.push_back("stage:" + e.type()); }));
  stage->addEventListener(Event::DEACTIVATE,
                          makeListener([&](Event& e) { log.push_back("stage:" + e.type()); }));
  stage->processInput();  // a headless stage is focused from its first frame
  // Repeats the state the stage is already in and must send nothing, which is why the log holds
  // one activation. The application hears each change before the stage does.
  stage->injectWindowFocus(true);
  stage->injectWindowFocus(false);
  EXPECT_EQ(log, (std::vector<std::string>{"app:activate", "stage:activate", "app:deactivate",
                                           "stage:deactivate"}));
  NativeApplication::instance().removeEventListener(Event::ACTIVATE, l);
  NativeApplication::instance().removeEventListener(Event::DEACTIVATE, l);
}

TEST(PointerInput, ResizingTheWindowResizesANoScaleStage) {
  auto stage = logicStage(600, 960);
  int resizes = 0;
  stage->addEventListener(Event::RESIZE, makeListener([&](Event&) { ++resizes; }));
  stage->injectWindowSize(960, 600);
  // In the mode a stage starts with, its size follows the window, while fullScreenWidth keeps the
  // 600 it was created with.
  EXPECT_EQ(stage->stageWidth(), 960);
  EXPECT_EQ(stage->fullScreenWidth(), 600);
  stage->setScaleMode(Stage::EXACT_FIT);
  stage->injectWindowSize(700, 700);
  // With EXACT_FIT the stage keeps its 960 units and only the scale changes, yet the new window
  // size still sends a resize event.
  EXPECT_EQ(stage->stageWidth(), 960);
  EXPECT_EQ(resizes, 2);
  // The same size again is no change and sends nothing.
  stage->injectWindowSize(700, 700);
  EXPECT_EQ(resizes, 2);
}

TEST(PointerInput, LeavingTheWindowRollsOutAndSendsMouseLeaveToTheStageOnly) {
  auto stage = logicStage();
  auto a = box("a", 0, 0, 40, 40);
  stage->addChild(a);
  std::vector<std::string> log;
  // Logs the object that is listening, not the target, so each receiver of a roll-out appears
  // under its own name.
  auto l = makeListener([&](Event& e) {
    log.push_back(e.type() + ":" + e.currentTargetAs<DisplayObject>()->name());
  });
  for (const char* type : {MouseEvent::ROLL_OUT, Event::MOUSE_LEAVE}) {
    a->addEventListener(type, l);
    stage->addEventListener(type, l);
  }
  stage->injectMouseDown(10, 10);
  stage->injectMouseLeave();
  // Roll-outs go from the inside out and come before mouseLeave. The box listens for mouseLeave as
  // well, so its missing entry shows that only the stage gets it.
  EXPECT_EQ(log, (std::vector<std::string>{"rollOut:a", "rollOut:stage", "mouseLeave:stage"}));
  log.clear();
  stage->injectMouseLeave();  // nothing left to roll out of
  EXPECT_EQ(log, (std::vector<std::string>{"mouseLeave:stage"}));
}
