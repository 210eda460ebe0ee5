/*
 * Checks that the main loop draws a frame when something visible has changed and skips drawing
 * when nothing has. The fixture builds one scene and brings it to rest; each test then makes a
 * change, runs the loop by hand and watches the stage's count of drawn frames. Time comes from a
 * manual clock, so tweens and movies advance by known steps. Where the count alone is not enough,
 * tests compare the pixels of the kept last frame with a fresh capture. The last test leaves the
 * fixture aside and pushes SDL window events at an OpenGL stage.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "support/TestMovies.h"

using namespace platform;

namespace {

// x and y go into the drawing, not the object's position, so a new box has its own x and y at 0
// wherever it appears.
ShapePtr filledBox(double x, double y, double w, double h, std::uint32_t rgb) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// A small stage run by the main loop, with one of every kind of thing a screen shows: shapes,
// pictures (one shared, one filling a shape), texts, a hidden group, a shape cut by a mask that
// lies off the stage, and a movie.
class IdleFrameTest : public ::testing::Test {
 protected:
  // The order of the children matters to the tests: box is child 0 and picture child 1, and the
  // tests address some children by index.
  void SetUp() override {
    StageOptions o;
    o.backend = StageOptions::Backend::Software;
    o.headless = true;
    o.width = 120;
    o.height = 120;
    stage = Stage::create(o);
    holder = std::make_shared<Sprite>();
    stage->addChild(holder);
    box = filledBox(0, 0, 20, 20, 0x3366CC);
    holder->addChild(box);
    pixels = std::make_shared<BitmapData>(8, 8, true, 0xFF00FF00);
    picture = std::make_shared<Bitmap>(pixels);
    picture->setX(30);
    holder->addChild(picture);
    fillPixels = std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000);
    tiled = std::make_shared<Shape>();
    tiled->graphics().beginBitmapFill(fillPixels);
    tiled->graphics().drawRect(0, 0, 10, 10);
    tiled->graphics().endFill();
    tiled->setY(30);
    holder->addChild(tiled);
    label = std::make_shared<TextField>();
    label->setText("idle");
    label->setY(60);
    holder->addChild(label);
    field = std::make_shared<TextField>();
    field->setType(TextField::INPUT);
    field->setText("typed");
    field->setY(90);
    holder->addChild(field);
    hidden = std::make_shared<Sprite>();
    hidden->setVisible(false);
    hiddenChild = filledBox(0, 0, 5, 5, 0x000000);
    hidden->addChild(hiddenChild);
    holder->addChild(hidden);
    masked = filledBox(60, 0, 40, 40, 0xCC3333);
    holder->addChild(masked);
    // cutHolder is given to no parent and is kept alive by the fixture alone. Changes to the mask
    // or its parent can therefore reach the screen only through masked, which refers to cut.
    cutHolder = std::make_shared<Sprite>();
    cut = std::make_shared<Shape>();
    cut->graphics().beginFill(0xFFFFFF);
    cut->graphics().drawCircle(80, 20, 15);
    cut->graphics().endFill();
    cutHolder->addChild(cut);
    masked->setMask(cut);
    clip = testmovies::clip(3, {}, 3);
    clip->setX(100);
    clip->setY(100);
    holder->addChild(clip);
    // Tests start from a scene already at rest, so a later drawn frame is due to their own change.
    // A fatal failure here keeps the test body from running.
    ASSERT_TRUE(frame()) << "the first frame is drawn";
    ASSERT_FALSE(frame()) << "nothing changed";
  }
  // Tweens are held by Tweener and not by the fixture, so one still running would carry on into
  // the next test.
  void TearDown() override { Tweener::killAll(); }

 public:
  // One frame of the loop; whether it drew.
  bool frame() {
    // Compares the stage's own counter around one run of the loop. The clock moves first, so that
    // whatever depends on time sees a step of 33 ms within this run.
    std::uint64_t before = stage->framesDrawn();
    clock.advance(33);
    MainLoop::instance().runFrame();
    return stage->framesDrawn() > before;
  }

  // These members are public because the change functions reach them through a plain IdleFrameTest
  // reference, which protected access would refuse even inside a test. The clock is declared
  // before the stage and so is destroyed after it.
  ManualClock clock{1000};
  StagePtr stage;
  std::shared_ptr<Sprite> holder, hidden, cutHolder;
  ShapePtr box, tiled, hiddenChild, masked, cut;
  std::shared_ptr<BitmapData> pixels, fillPixels;
  BitmapPtr picture;
  TextFieldPtr label, field;
  std::shared_ptr<MovieClip> clip;
};

// One entry of a table of changes: what labels a failure, and make applies the change to the
// fixture it is given.
struct Change {
  const char* what;
  std::function<void(IdleFrameTest&)> make;
};

}  // namespace

TEST_F(IdleFrameTest, EveryKindOfChangeIsDrawnOnceAndNothingElse) {
  // The entries run in order on one scene and build on each other. "shown" needs "hidden" before
  // it, "child removed" takes away the child just added, typing needs the focus set earlier, and
  // the mask must still be in place until "mask removed". Moving or dropping an entry can turn a
  // later one into no change at all.
  const Change changes[] = {
      {"x", [](auto& t) { t.box->setX(1); }},
      {"y", [](auto& t) { t.box->setY(1); }},
      {"scaleX", [](auto& t) { t.box->setScaleX(1.5); }},
      {"scaleY", [](auto& t) { t.box->setScaleY(1.5); }},
      {"rotation", [](auto& t) { t.box->setRotation(10); }},
      {"alpha", [](auto& t) { t.box->setAlpha(0.5); }},
      {"hidden", [](auto& t) { t.box->setVisible(false); }},
      {"shown", [](auto& t) { t.box->setVisible(true); }},
      {"transform matrix",
       [](auto& t) {
         // Replaces the position, scale and rotation left by the entries above, and adds a slant
         // of 0.3 that none of those setters produce.
         t.box->setTransformMatrix({1, 0, 0.3, 1, 2, 2});
       }},
      {"colour transform",
       [](auto& t) { t.box->setColorTransform(ColorTransform(1, 0.5, 0.5, 1, 10, 0, 0, 0)); }},
      {"a parent's alpha", [](auto& t) { t.holder->setAlpha(0.9); }},
      {"scroll rect",
       [](auto& t) {
         t.holder->setScrollRect(Rectangle{0, 0, 110, 110});
       }},
      {"scroll rect moved",
       [](auto& t) {
         // The size stays the same and x alone goes from 0 to 2, so the offset by itself must
         // count as a change.
         t.holder->setScrollRect(Rectangle{2, 0, 110, 110});
       }},
      {"filter", [](auto& t) { t.box->setFilters({std::make_shared<GlowFilter>()}); }},
      {"filter removed", [](auto& t) { t.box->setFilters({}); }},
      {"blend mode", [](auto& t) { t.box->setBlendMode("add"); }},
      {"opaque background", [](auto& t) { t.box->setOpaqueBackground(0x112233); }},
      {"child added", [](auto& t) { t.holder->addChild(filledBox(0, 0, 3, 3, 0x00FF00)); }},
      {"child removed", [](auto& t) { t.holder->removeChildAt(t.holder->numChildren() - 1); }},
      {"child moved in the order", [](auto& t) { t.holder->setChildIndex(t.box, 2); }},
      {"children swapped", [](auto& t) { t.holder->swapChildrenAt(0, 1); }},
      {"drawing", [](auto& t) { t.box->graphics().drawRect(0, 0, 30, 4); }},
      {"drawing cleared", [](auto& t) { t.box->graphics().clear(); }},
      {"pixels of a shown picture", [](auto& t) { t.pixels->setPixel32(1, 1, 0xFF0000FF); }},
      {"a shown picture drawn into",
       [](auto& t) {
         // The write goes to the shared pixels and no display object is called, so the stage has
         // to notice it through the picture that shows them.
         t.pixels->fillRect({0, 0, 4, 4}, 0xFFFFFFFF);
       }},
      {"picture replaced",
       [](auto& t) { t.picture->setBitmapData(std::make_shared<BitmapData>(4, 4, true, 0)); }},
      {"smoothing", [](auto& t) { t.picture->setSmoothing(true); }},
      {"pixels of a bitmap fill", [](auto& t) { t.fillPixels->setPixel32(0, 0, 0xFF0000FF); }},
      {"text", [](auto& t) { t.label->setText("busy"); }},
      {"text colour", [](auto& t) { t.label->setTextColor(0xFF0000); }},
      {"text box", [](auto& t) { t.label->setWidth(60); }},
      {"text border", [](auto& t) { t.label->setBorder(true); }},
      {"focus (the caret)", [](auto& t) { t.stage->setFocus(t.field); }},
      {"typing", [](auto& t) { t.stage->injectTextInput("x"); }},
      {"caret moved", [](auto& t) { t.field->setCaretIndex(0); }},
      {"caret back to the end by the same text",
       [](auto& t) { t.field->setText(t.field->text()); }},
      {"focus gone", [](auto& t) { t.stage->setFocus(nullptr); }},
      {"mask's drawing", [](auto& t) { t.cut->graphics().drawCircle(70, 30, 10); }},
      {"mask moved", [](auto& t) { t.cut->setX(3); }},
      {"mask's parent (off the stage) moved", [](auto& t) { t.cutHolder->setY(3); }},
      {"mask hidden", [](auto& t) { t.cut->setVisible(false); }},
      {"mask removed", [](auto& t) { t.masked->setMask(nullptr); }},
      {"movie stepped", [](auto& t) { t.clip->nextFrame(); }},
      {"stage colour", [](auto& t) { t.stage->setColor(0x202020); }},
      {"scale mode",
       [](auto& t) {
         // Two setters between frames still make one drawn frame.
         t.stage->setStageSize(240, 240);
         t.stage->setScaleMode(Stage::EXACT_FIT);
       }},
      {"window resized", [](auto& t) { t.stage->injectWindowSize(100, 140); }},
      {"invalidated", [](auto& t) { t.stage->invalidate(); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    change.make(*this);
    EXPECT_TRUE(frame()) << "drawn after the change";
    // The second run catches a change that never settles and would keep the loop drawing for good.
    EXPECT_FALSE(frame()) << "not drawn again";
  }
}

TEST_F(IdleFrameTest, WhatDoesNotShowIsNotDrawn) {
  const Change unchanged[] = {
      {"nothing", [](auto&) {}},
      {"the same values again",
       [](auto& t) {
         // Each call repeats what SetUp left behind: the same position, text and pixels, and no
         // focus. A setter that marked a change without comparing would fail here.
         t.box->setX(t.box->x());
         t.box->setAlpha(t.box->alpha());
         t.box->setVisible(true);
         t.label->setText("idle");
         t.picture->setBitmapData(t.pixels);
         t.stage->setFocus(nullptr);
       }},
      {"inside a hidden group",
       [](auto& t) {
         // Covers a move, a drawing and a new child below a parent that is not visible.
         t.hiddenChild->setX(4);
         t.hiddenChild->graphics().drawRect(0, 0, 9, 9);
         t.hidden->addChild(filledBox(0, 0, 2, 2, 0xFFFFFF));
       }},
      {"off the stage", [](auto&) { filledBox(0, 0, 2, 2, 0xFFFFFF)->setX(5); }},
      {"a name", [](auto& t) { t.box->setName("box"); }},
      {"a picture no one shows",
       [](auto&) { std::make_shared<BitmapData>(2, 2, true, 0)->setPixel32(0, 0, 1); }},
      {"the pointer moving over nothing", [](auto& t) { t.stage->injectMouseMove(118, 60); }},
  };
  for (const auto& change : unchanged) {
    SCOPED_TRACE(change.what);
    change.make(*this);
    // Several frames are run, so that a change noticed late is caught as well.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame()) << i;
  }
  // Showing the hidden group shows what changed inside it.
  hidden->setVisible(true);
  EXPECT_TRUE(frame());
}

// A filtered group shows its filtered picture, which the change stamp and the drawing check by
// one key: whatever changes deep inside the group must still show in the next idle frame, exactly
// as a picture filtered afresh shows it.
TEST_F(IdleFrameTest, ChangesInsideAFilteredGroupShowInTheNextFrame) {
  // Rebuilds the tree so that the text and the picture sit two levels below the filtered holder,
  // while tiled stays a direct child. Changes are thus tested at both depths.
  auto inner = std::make_shared<Sprite>();
  inner->addChild(holder->removeChild(label));
  inner->addChild(holder->removeChild(picture));
  auto innerBox = filledBox(0, 100, 10, 10, 0x00CC00);
  inner->addChild(innerBox);
  holder->addChild(inner);
  auto identity = std::make_shared<ColorMatrixFilter>();
  holder->setFilters({identity});
  // lastFrame() is compared below, so the stage has to keep its frames. The two checks after this
  // bring the rebuilt scene to rest.
  stage->setKeepLastFrame(true);
  ASSERT_TRUE(frame());
  ASSERT_FALSE(frame());
  const Change changes[] = {
      {"a text inside", [](auto& t) { t.label->setText("busy"); }},
      {"a text colour inside", [](auto& t) { t.label->setTextColor(0xFF0000); }},
      {"pixels of a picture inside",
       [](auto& t) {
         // Has to come before the entry that replaces the picture, because after that nothing
         // shows these pixels.
         t.pixels->fillRect({0, 0, 4, 4}, 0xFF0000FF);
       }},
      {"a picture inside replaced",
       [](auto& t) {
         t.picture->setBitmapData(std::make_shared<BitmapData>(6, 6, true, 0xFFFFFF00));
       }},
      {"pixels of a bitmap fill inside",
       [](auto& t) {
         t.fillPixels->fillRect({0, 0, 4, 4}, 0xFF00FFFF);
       }},
      {"a grandchild moved", [innerBox](auto&) { innerBox->setX(12); }},
      {"a grandchild's drawing",
       [innerBox](auto&) {
         innerBox->graphics().beginFill(0xFF00FF);
         innerBox->graphics().drawRect(0, 80, 6, 6);
         innerBox->graphics().endFill();
       }},
      {"a grandchild filtered",
       [innerBox](auto&) {
         // The matrix has four rows of five: factors for red, green, blue and alpha, then an
         // amount to add. Here red becomes 255, green and blue 0, and alpha is kept, so the box
         // turns red.
         innerBox->setFilters({std::make_shared<ColorMatrixFilter>(
             std::vector<double>{0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})});
       }},
      {"a grandchild's filter changed",
       [innerBox](auto&) {
         // The same kind of filter with other numbers: the 255 moves to the blue row. Noticing the
         // change takes the filter's values, not just its type.
         innerBox->setFilters({std::make_shared<ColorMatrixFilter>(
             std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 1, 0})});
       }},
      {"a child hidden", [inner](auto&) { inner->setVisible(false); }},
      {"a child shown", [inner](auto&) { inner->setVisible(true); }},
      {"the group's filter changed",
       [](auto& t) {
         // Swaps red and green for the whole group, so 0x3366CC shows as 0x6633CC.
         t.holder->setFilters({std::make_shared<ColorMatrixFilter>(
             std::vector<double>{0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})});
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    // Holds on to the picture from before the change; it must stay as it was while the next frame
    // is made, or the comparison below would see one picture twice.
    auto before = stage->lastFrame();
    change.make(*this);
    // Stops the test on failure, since lastFrame() would then still be the old picture.
    ASSERT_TRUE(frame()) << "drawn after the change";
    auto shown = stage->lastFrame();
    ASSERT_TRUE(before && shown);
    EXPECT_NE(shown->pixels(), before->pixels()) << "the change shows";
    // The same filters given again draw the filtered picture afresh.
    holder->setFilters(holder->filters());
    auto fresh = stage->captureFrame();
    EXPECT_EQ(shown->pixels(), fresh->pixels()) << "as a picture filtered afresh";
    // Neither giving the same filters again nor the capture may leave the loop with something to
    // draw.
    EXPECT_FALSE(frame()) << "not drawn again";
  }
}

TEST_F(IdleFrameTest, TweensAndPlayingMoviesDrawEachStepAndStopWithThem) {
  // The box moves from x = 0 to 50 in 0.2 seconds.
  TweenVars v;
  v.properties = {{"x", 50}};
  Tweener::to(box, 0.2, v);
  int drawn = 0;
  // Six steps reach 198 ms, just short of 200, and the seventh at 231 ms finishes the tween. The
  // remaining five of the twelve runs must draw nothing.
  for (int i = 0; i < 12; ++i) drawn += frame() ? 1 : 0;
  EXPECT_DOUBLE_EQ(box->x(), 50);
  EXPECT_EQ(drawn, 7) << "one frame per step of 33 ms over 200 ms, the last one at its end";
  EXPECT_FALSE(frame());

  clip->play();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(frame()) << "movie frame " << i;
  clip->stop();
  EXPECT_FALSE(frame());
}

TEST_F(IdleFrameTest, TheLastFrameKeptIsTheOneShown) {
  stage->setKeepLastFrame(true);
  EXPECT_TRUE(frame()) << "a frame is taken when keeping starts";
  auto shown = stage->lastFrame();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->getPixel32(5, 5), 0xFF3366CCu);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame());
  // The same object, not merely equal pixels: idle runs must leave the kept frame alone.
  EXPECT_EQ(stage->lastFrame(), shown);
  // Moves the box, 20 wide, wholly past the left edge, so the pixel it covered shows the
  // background.
  box->setX(-100);
  EXPECT_TRUE(frame());
  EXPECT_EQ(stage->lastFrame()->getPixel32(5, 5), 0xFFFFFFFFu) << "the stage's white";
  // Stopping and restarting keeping takes a new frame, so the kept one is never stale.
  stage->setKeepLastFrame(false);
  box->setX(0);
  EXPECT_TRUE(frame());
  stage->setKeepLastFrame(true);
  // Nothing has changed since the run before, so this frame is drawn solely because keeping was
  // turned on again. Without it, lastFrame() could still show the box at -100.
  EXPECT_TRUE(frame());
  EXPECT_EQ(stage->lastFrame()->getPixel32(5, 5), 0xFF3366CCu);
  // A capture always draws.
  std::uint64_t drawn = stage->framesDrawn();
  // The scene is at rest here, so the extra frame comes from the capture itself.
  stage->captureFrame();
  EXPECT_EQ(stage->framesDrawn(), drawn + 1);
}

TEST(IdleFrameWindow, AnExposedWindowIsDrawnAgain) {
  StageOptions o;
  o.backend = StageOptions::Backend::OpenGL;
  o.headless = true;
  o.width = 64;
  o.height = 64;
  auto stage = Stage::create(o);
  stage->addChild(filledBox(0, 0, 10, 10, 0x336699));
  // Does the job of the fixture's frame() without moving a clock, as nothing in this scene depends
  // on time.
  auto frame = [&] {
    std::uint64_t before = stage->framesDrawn();
    MainLoop::instance().runFrame();
    return stage->framesDrawn() > before;
  };
  ASSERT_TRUE(frame());
  ASSERT_FALSE(frame());
  // The window is found through the current GL context, so this has to follow a drawn frame of
  // this stage.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  for (auto kind : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Window events carry the id of the window they are meant for, so the id must be that of the
    // stage's window.
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = static_cast<Uint8>(kind);
    // SDL copies the event into its queue, so the local variable may go away; the next run of the
    // loop picks it up.
    SDL_PushEvent(&e);
    EXPECT_TRUE(frame()) << kind;
    // One event asks for one frame, after which the window is at rest again.
    EXPECT_FALSE(frame()) << kind;
  }
}
