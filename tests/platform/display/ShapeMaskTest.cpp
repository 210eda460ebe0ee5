#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/PixelNear.h"

using namespace platform;
using velisse_test::near;

namespace {

ShapePtr filled(std::uint32_t rgb, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, alpha);
  return s;
}

// A cell as the item cells build it: a frame picture, over it an icon cut by a rounded window.
class ShapeMask : public ::testing::TestWithParam<StageOptions::Backend> {
 protected:
  void SetUp() override {
    StageOptions o;
    o.backend = GetParam();
    o.headless = true;
    o.attachToLoop = false;
    o.width = 200;
    o.height = 200;
    stage = Stage::create(o);
    cell = std::make_shared<Sprite>();
    cell->setX(20);
    cell->setY(30);
    stage->addChild(cell);
    cell->addChild(std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(180, 140, true, 0xFF00FF00)));  // green frame
    window = filled(0x000000);
    window->graphics().drawRoundRect(18, 10, 144, 105, 30, 30);
    window->graphics().endFill();
    cell->addChild(window);
    iconPixels = std::make_shared<BitmapData>(160, 120, true, 0xFFFF0000);  // red icon
    icon = std::make_shared<Bitmap>(iconPixels);
    icon->setX(10);
    icon->setY(5);
    icon->setMask(window);
    cell->addChild(icon);
  }
  std::uint32_t at(int x, int y) {
    if (!frame) frame = stage->captureFrame();
    return frame->getPixel(x, y);
  }
  void redraw() { frame.reset(); }

  StagePtr stage;
  SpritePtr cell;
  ShapePtr window;
  std::shared_ptr<BitmapData> iconPixels;
  std::shared_ptr<Bitmap> icon;
  std::shared_ptr<BitmapData> frame;
};

}  // namespace

TEST_P(ShapeMask, RoundedWindowShowsTheFrameInItsCorners) {
  // The window spans x 38..182, y 40..145 on the stage.
  EXPECT_TRUE(near(at(39, 41), 0x00FF00));    // corner: outside the curve
  EXPECT_TRUE(near(at(180, 143), 0x00FF00));  // the opposite corner
  EXPECT_TRUE(near(at(110, 90), 0xFF0000));   // the middle
  EXPECT_TRUE(near(at(39, 90), 0xFF0000));    // the straight left edge
  EXPECT_TRUE(near(at(110, 41), 0xFF0000));   // the straight top edge
  EXPECT_TRUE(near(at(35, 90), 0x00FF00));    // left of the window the icon is cut
  EXPECT_TRUE(near(at(110, 148), 0x00FF00));  // below it too
  EXPECT_TRUE(near(at(110, 190), 0xFFFFFF));  // and the mask itself is not drawn

  // A picture drawn from the tree cuts the same way.
  BitmapData copy(200, 200, true, 0xFFFFFFFF);
  copy.draw(*stage);
  EXPECT_TRUE(near(copy.getPixel(39, 41), 0x00FF00));
  EXPECT_TRUE(near(copy.getPixel(110, 90), 0xFF0000));
}

TEST_P(ShapeMask, CutIsRedoneWhenTheIconTheMaskOrTheirPlacementChanges) {
  EXPECT_TRUE(near(at(110, 90), 0xFF0000));
  // New pixels in the same picture.
  iconPixels->fillRect(iconPixels->rect(), 0xFF0000FF);
  redraw();
  EXPECT_TRUE(near(at(110, 90), 0x0000FF));
  EXPECT_TRUE(near(at(39, 41), 0x00FF00));
  // A new window shape.
  window->graphics().clear();
  window->graphics().beginFill(0, 0);  // what a mask draws counts, not its alpha
  window->graphics().drawCircle(100, 60, 20);
  window->graphics().endFill();
  redraw();
  EXPECT_TRUE(near(at(120, 90), 0x0000FF));
  EXPECT_TRUE(near(at(110, 90), 0x0000FF));
  EXPECT_TRUE(near(at(137, 73), 0x00FF00));  // inside the circle's box, outside the circle
  EXPECT_TRUE(near(at(60, 90), 0x00FF00));
  // The icon moves under the window: its left edge now lies inside the circle.
  icon->setX(110);
  redraw();
  EXPECT_TRUE(near(at(125, 90), 0x00FF00));
  EXPECT_TRUE(near(at(135, 90), 0x0000FF));
  // Moving the whole cell keeps the cut in place on it.
  cell->setX(0);
  redraw();
  EXPECT_TRUE(near(at(105, 90), 0x00FF00));
  EXPECT_TRUE(near(at(115, 90), 0x0000FF));
  // Without its mask the icon shows whole.
  icon->setMask(nullptr);
  redraw();
  EXPECT_TRUE(near(at(150, 45), 0x0000FF));
}

TEST_P(ShapeMask, TurnedRectangleCutsDiagonallyAndAxisRectangleStillCutsByBounds) {
  window->graphics().clear();
  window->graphics().beginFill(0);
  window->graphics().drawRect(-20, -20, 40, 40);
  window->graphics().endFill();
  window->setX(90);
  window->setY(60);
  window->setRotation(45);  // a diamond around (110, 90) on the stage, 28 px to each tip
  EXPECT_TRUE(near(at(110, 90), 0xFF0000));
  EXPECT_TRUE(near(at(110, 65), 0xFF0000));
  EXPECT_TRUE(near(at(90, 70), 0x00FF00));  // inside the bounds, outside the diamond
  window->setRotation(0);
  redraw();
  EXPECT_TRUE(near(at(91, 71), 0xFF0000));
  EXPECT_TRUE(near(at(88, 90), 0x00FF00));
}

INSTANTIATE_TEST_SUITE_P(Backends, ShapeMask,
                         ::testing::Values(StageOptions::Backend::OpenGL,
                                           StageOptions::Backend::Software),
                         [](const auto& info) {
                           return info.param == StageOptions::Backend::OpenGL ? "OpenGL"
                                                                              : "Software";
                         });

TEST(FilledRectangle, OnlyOneAxisAlignedFilledRectangleCounts) {
  Graphics g;
  EXPECT_FALSE(g.filledRectangle());
  g.beginFill(0xFF, 0.5);
  g.drawRect(10, 20, 30, 40);
  g.endFill();
  ASSERT_TRUE(g.filledRectangle());
  EXPECT_EQ(*g.filledRectangle(), (Rectangle{10, 20, 30, 40}));
  g.clear();
  g.beginFill(0);
  g.drawRect(40, 60, -30, -40);
  EXPECT_EQ(g.filledRectangle(), (Rectangle{10, 20, 30, 40}));
  g.drawRect(0, 0, 5, 5);
  EXPECT_FALSE(g.filledRectangle());  // two rectangles
  g.clear();
  g.beginFill(0);
  g.drawRoundRect(0, 0, 50, 50, 10);
  EXPECT_FALSE(g.filledRectangle());
  g.clear();
  g.lineStyle(1);
  g.beginFill(0);
  g.drawRect(0, 0, 5, 5);
  EXPECT_FALSE(g.filledRectangle());  // lines widen it
  g.clear();
  g.beginFill(0);
  g.moveTo(0, 0);
  g.lineTo(10, 0);
  g.lineTo(10, 10);
  g.lineTo(5, 10);
  EXPECT_FALSE(g.filledRectangle());
}
