#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapRenderer.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/PixelNear.h"

using namespace platform;
using velisse_test::near;

namespace {

StagePtr drawingStage(StageOptions::Backend backend, int w = 200, int h = 200) {
  StageOptions o;
  o.backend = backend;
  o.headless = true;
  o.attachToLoop = false;
  o.width = w;
  o.height = h;
  return Stage::create(o);
}

std::shared_ptr<BitmapData> solid(int w, int h, std::uint32_t argb) {
  return std::make_shared<BitmapData>(w, h, true, argb);
}

ShapePtr rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

class PixelProbe : public ::testing::TestWithParam<StageOptions::Backend> {
 protected:
  void SetUp() override { stage = drawingStage(GetParam()); }
  std::uint32_t at(int x, int y) { return frame->getPixel(x, y); }
  void drawFrame() { frame = stage->captureFrame(); }
  StagePtr stage;
  std::shared_ptr<BitmapData> frame;
};

}  // namespace

TEST_P(PixelProbe, DrawsTransformedBitmapsAlphaColourTransformsClipsMasksAndShapes) {
  // A 20 x 20 red picture turned by 90 degrees around its origin at (40, 10): it covers
  // x 20..40, y 10..30.
  auto red = std::make_shared<Bitmap>(solid(20, 20, 0xFFFF0000));
  red->setX(40);
  red->setY(10);
  red->setRotation(90);
  stage->addChild(red);

  // Nested alpha: 0.5 * 0.5 of blue over white.
  auto group = std::make_shared<Sprite>();
  group->setAlpha(0.5);
  auto blue = rect(60, 10, 20, 20, 0x0000FF);
  blue->setAlpha(0.5);
  group->addChild(blue);
  stage->addChild(group);

  // Colour multipliers keep only red of a white picture; an offset tints a black one green.
  auto white = std::make_shared<Bitmap>(solid(20, 20, 0xFFFFFFFF));
  white->setX(100);
  white->setY(10);
  white->setColorTransform(ColorTransform{1, 0, 0, 1});
  stage->addChild(white);
  auto black = std::make_shared<Bitmap>(solid(20, 20, 0xFF000000));
  black->setX(130);
  black->setY(10);
  black->setColorTransform(ColorTransform{1, 1, 1, 1, 0, 255, 0, 0});
  stage->addChild(black);

  // A scrollRect shows 15 x 15 of a 40 x 40 green square.
  auto scrolled = std::make_shared<Sprite>();
  scrolled->addChild(rect(0, 0, 40, 40, 0x00FF00));
  scrolled->setX(10);
  scrolled->setY(60);
  scrolled->setScrollRect(Rectangle{5, 5, 15, 15});
  stage->addChild(scrolled);

  // A rectangle mask keeps the left half of a 40 x 40 magenta square.
  auto masked = rect(0, 0, 40, 40, 0xFF00FF);
  masked->setX(60);
  masked->setY(60);
  auto mask = rect(60, 60, 20, 40, 0);
  stage->addChild(mask);
  masked->setMask(mask);
  stage->addChild(masked);

  // A vector circle of radius 20 around (150, 80).
  auto circle = std::make_shared<Shape>();
  circle->graphics().beginFill(0x000000);
  circle->graphics().drawCircle(150, 80, 20);
  circle->graphics().endFill();
  stage->addChild(circle);

  drawFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 200);
  EXPECT_TRUE(near(at(30, 20), 0xFF0000));
  EXPECT_TRUE(near(at(45, 20), 0xFFFFFF));
  EXPECT_TRUE(near(at(30, 35), 0xFFFFFF));
  EXPECT_TRUE(near(at(70, 20), 0xBFBFFF));
  EXPECT_TRUE(near(at(110, 20), 0xFF0000));
  EXPECT_TRUE(near(at(140, 20), 0x00FF00));
  EXPECT_TRUE(near(at(15, 65), 0x00FF00));
  EXPECT_TRUE(near(at(30, 65), 0xFFFFFF));  // cut by the scrollRect
  EXPECT_TRUE(near(at(15, 80), 0xFFFFFF));
  EXPECT_TRUE(near(at(65, 70), 0xFF00FF));
  EXPECT_TRUE(near(at(90, 70), 0xFFFFFF));  // outside the mask, and the mask is not drawn
  EXPECT_TRUE(near(at(150, 80), 0x000000));
  EXPECT_TRUE(near(at(165, 80), 0x000000));
  EXPECT_TRUE(near(at(166, 96), 0xFFFFFF));  // inside the circle's box, outside the circle
}

TEST_P(PixelProbe, ScaleModesPlaceTheStageInTheWindow) {
  stage->setStageSize(100, 50);
  stage->addChild(rect(90, 40, 10, 10, 0xFF0000));
  stage->setScaleMode(Stage::SHOW_ALL);  // 2x: the stage covers 200 x 100 at the top
  drawFrame();
  EXPECT_TRUE(near(at(190, 90), 0xFF0000));
  EXPECT_TRUE(near(at(170, 70), 0xFFFFFF));
  stage->setScaleMode(Stage::EXACT_FIT);  // 2x across, 4x down
  drawFrame();
  EXPECT_TRUE(near(at(190, 190), 0xFF0000));
  EXPECT_TRUE(near(at(190, 150), 0xFFFFFF));
}

TEST_P(PixelProbe, AChangedPictureIsUploadedAgain) {
  auto data = solid(10, 10, 0xFF0000FF);
  auto b = std::make_shared<Bitmap>(data);
  stage->addChild(b);
  drawFrame();
  EXPECT_TRUE(near(at(5, 5), 0x0000FF));
  data->fillRect(data->rect(), 0xFF00FF00);
  drawFrame();
  EXPECT_TRUE(near(at(5, 5), 0x00FF00));
  // Two bitmaps share the picture; one smoothed and scaled, one not, in the same frame.
  auto big = std::make_shared<Bitmap>(data, "auto", true);
  big->setX(50);
  big->setScaleX(4);
  big->setScaleY(4);
  stage->addChild(big);
  drawFrame();
  EXPECT_TRUE(near(at(5, 5), 0x00FF00));
  EXPECT_TRUE(near(at(70, 20), 0x00FF00));
}

TEST_P(PixelProbe, PicturesWithPowerOfTwoSidesShowEachColumnAndRowAndTheirOwnEdges) {
  // 4 x 4 and 2 x 8: sides the GL renderer pads to another size; each column its own colour, the
  // last row its own. Drawn 10 times (4 x 4) and 5 times (2 x 8), sharp and smoothed, every column
  // lands where it belongs and the far edges show the picture's own edge, nothing past it.
  const std::uint32_t columns[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  auto picture = [&](int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<std::size_t>(y * w + x)] = y == h - 1 ? 0xFF00FFFF : columns[x];
    return std::make_shared<BitmapData>(w, h, std::move(px), false);
  };
  struct Case {
    int w, h;
    double scale;
    bool smooth;
    double x, y;
  };
  const Case cases[] = {{4, 4, 10, false, 0, 0},
                        {4, 4, 10, true, 50, 0},
                        {2, 8, 5, false, 100, 0},
                        {2, 8, 5, true, 150, 0}};
  for (const auto& c : cases) {
    auto b = std::make_shared<Bitmap>(picture(c.w, c.h), "auto", c.smooth);
    b->setX(c.x);
    b->setY(c.y);
    b->setScaleX(c.scale);
    b->setScaleY(c.scale);
    stage->addChild(b);
  }
  drawFrame();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.smooth ? " smoothed" : " sharp"));
    int cell = static_cast<int>(c.scale);
    int left = static_cast<int>(c.x), right = left + c.w * cell - 1, bottom = c.h * cell - 1;
    for (int col = 0; col < c.w; ++col)
      // Smoothing mixes in a twentieth of the neighbour half a texel off its centre.
      EXPECT_TRUE(near(at(left + col * cell + cell / 2, cell / 2), columns[col] & 0xFFFFFF,
                       c.smooth ? 16 : 3))
          << col;
    EXPECT_TRUE(near(at(right, 0), columns[c.w - 1] & 0xFFFFFF));
    EXPECT_TRUE(near(at(right, bottom), 0x00FFFF));
    EXPECT_TRUE(near(at(left, bottom), 0x00FFFF));
    EXPECT_TRUE(near(at(right + 1, 0), 0xFFFFFF));
    EXPECT_TRUE(near(at(left, bottom + 1), 0xFFFFFF));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PixelProbe,
                         ::testing::Values(StageOptions::Backend::OpenGL,
                                           StageOptions::Backend::Software),
                         [](const auto& info) {
                           return info.param == StageOptions::Backend::OpenGL ? "OpenGL"
                                                                              : "Software";
                         });

TEST(Render, TheOffscreenStageUsesAnOpenGLRenderer) {
  auto stage = drawingStage(StageOptions::Backend::OpenGL);
  auto name = stage->rendererName();
  EXPECT_TRUE(name == "opengl" || name == "opengles2") << name;
}

namespace {
// Paints every pixel of the padded picture opaque green and counts its runs.
struct FloodFilter : BitmapFilter {
  int* runs;
  int pad;
  FloodFilter(int* r, int p) : runs(r), pad(p) {}
  std::shared_ptr<BitmapFilter> clone() const override {
    return std::make_shared<FloodFilter>(runs, pad);
  }
  bool equals(const BitmapFilter& o) const override {
    auto* f = dynamic_cast<const FloodFilter*>(&o);
    return f && f->pad == pad;
  }
  FilterPadding padding() const override { return {pad, pad, pad, pad}; }
  void apply(BitmapData& picture) const override {
    ++*runs;
    picture.fillRect(picture.rect(), 0xFF00FF00);
  }
};
}  // namespace

TEST(Render, FilteredObjectsDrawTheirPaddedPictureAndRedoItOnlyWhenTheyChange) {
  auto stage = drawingStage(StageOptions::Backend::OpenGL);
  int runs = 0;
  auto holder = std::make_shared<Sprite>();
  auto content = rect(0, 0, 20, 20, 0xFF0000);
  holder->addChild(content);
  holder->setX(50);
  holder->setY(50);
  holder->setFilters({std::make_shared<FloodFilter>(&runs, 5)});
  stage->addChild(holder);

  auto frame = stage->captureFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(near(frame->getPixel(47, 47), 0x00FF00));  // in the padding
  EXPECT_TRUE(near(frame->getPixel(60, 60), 0x00FF00));
  EXPECT_TRUE(near(frame->getPixel(43, 43), 0xFFFFFF));

  stage->captureFrame();
  holder->setX(100);  // moving the filtered object reuses its picture
  frame = stage->captureFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(near(frame->getPixel(97, 52), 0x00FF00));

  content->setScaleX(2);  // a change inside redraws it
  frame = stage->captureFrame();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(near(frame->getPixel(142, 52), 0x00FF00));

  holder->setFilters({std::make_shared<FloodFilter>(&runs, 5)});
  stage->captureFrame();
  EXPECT_EQ(runs, 3);
  holder->setFilters({});
  frame = stage->captureFrame();
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(near(frame->getPixel(110, 60), 0xFF0000));
  EXPECT_TRUE(near(frame->getPixel(97, 52), 0xFFFFFF));
}

TEST(Render, LeavesDrawThroughTheRendererApi) {
  // A leaf of another kind, as a text field would be: its own picture, bounds and hits.
  struct Badge : DisplayObject {
    std::shared_ptr<BitmapData> picture = std::make_shared<BitmapData>(8, 4, true, 0xFF0000FF);
    void render(Renderer& r, const RenderState& s) override { r.drawBitmap(*picture, s, false); }
    Rectangle localContentBounds(bool) const override { return picture->rect(); }
  };
  auto stage = drawingStage(StageOptions::Backend::OpenGL);
  auto badge = std::make_shared<Badge>();
  badge->setX(10);
  badge->setY(10);
  badge->setScaleX(2);
  stage->addChild(badge);
  auto frame = stage->captureFrame();
  EXPECT_TRUE(near(frame->getPixel(24, 12), 0x0000FF));
  EXPECT_TRUE(near(frame->getPixel(28, 12), 0xFFFFFF));
  EXPECT_DOUBLE_EQ(badge->width(), 16);
  EXPECT_TRUE(badge->hitTestPoint(25, 12, true));
}

TEST(Render, TransparentFillsAndLinesCostNoDrawYetStayHittableAndShowWithAnAlphaOffset) {
  // A hit area as a scroller lays under its content: nothing to see, the whole window to paint.
  auto area = rect(0, 0, 40, 40, 0x00FF00, 0);
  area->graphics().lineStyle(2, 0xFF0000, 0);
  area->graphics().moveTo(0, 20);
  area->graphics().lineTo(40, 20);
  BitmapData target(50, 50, true, 0xFF000000);
  {
    BitmapRenderer cpu(target);
    cpu.renderObject(*area, {});
    EXPECT_EQ(cpu.drawCalls(), 0u);
  }
  EXPECT_EQ(target.getPixel32(10, 10), 0xFF000000u);
  EXPECT_EQ(target.getPixel32(10, 20), 0xFF000000u);
  EXPECT_TRUE(area->hitTestPoint(10, 10, true));

  // An alpha offset lifts every colour, the transparent ones too.
  ColorTransform lift;
  lift.alphaOffset = 255;
  area->setColorTransform(lift);
  {
    BitmapRenderer cpu(target);
    cpu.renderObject(*area, {});
    EXPECT_GT(cpu.drawCalls(), 0u);
  }
  EXPECT_TRUE(near(target.getPixel(10, 10), 0x00FF00));
  EXPECT_TRUE(near(target.getPixel(10, 20), 0xFF0000));

  // A transparent mask still cuts by what it draws.
  auto stage = drawingStage(StageOptions::Backend::OpenGL, 100, 100);
  auto picture = std::make_shared<Bitmap>(solid(100, 100, 0xFF0000FF));
  auto mask = std::make_shared<Shape>();
  mask->graphics().beginFill(0, 0);
  mask->graphics().drawCircle(50, 50, 30);
  mask->graphics().endFill();
  stage->addChild(picture);
  stage->addChild(mask);
  picture->setMask(mask);
  auto frame = stage->captureFrame();
  EXPECT_TRUE(near(frame->getPixel(50, 50), 0x0000FF));
  EXPECT_TRUE(near(frame->getPixel(5, 5), 0xFFFFFF));
}

TEST(Render, NeighbouringSolidFillsGoOutAsOneDrawAndKeepTheirOrder) {
  // A bar of dots: many fills, the current one drawn twice, larger first.
  auto dots = std::make_shared<Shape>();
  auto& g = dots->graphics();
  for (int i = 0; i < 5; ++i) {
    g.beginFill(i == 2 ? 0xFF0000 : 0x0000FF);
    g.drawCircle(10 + 20 * i, 10, 8);
    g.endFill();
  }
  g.beginFill(0x00FF00);
  g.drawCircle(50, 10, 4);
  g.endFill();
  g.lineStyle(2, 0xFFFF00);
  g.moveTo(0, 19);
  g.lineTo(100, 19);
  BitmapData target(110, 30, true, 0xFF000000);
  BitmapRenderer cpu(target);
  cpu.renderObject(*dots, {});
  EXPECT_EQ(cpu.drawCalls(), 1u);
  EXPECT_TRUE(near(target.getPixel(10, 10), 0x0000FF));
  EXPECT_TRUE(near(target.getPixel(44, 10), 0xFF0000));
  EXPECT_TRUE(near(target.getPixel(50, 10), 0x00FF00));
  EXPECT_TRUE(near(target.getPixel(5, 19), 0xFFFF00));
  EXPECT_TRUE(near(target.getPixel(20, 0), 0x000000));
  EXPECT_TRUE(dots->hitTestPoint(90, 10, true));
  EXPECT_FALSE(dots->hitTestPoint(20, 1, true));

  auto stage = drawingStage(StageOptions::Backend::OpenGL, 110, 30);
  stage->addChild(dots);
  auto frame = stage->captureFrame();
  EXPECT_TRUE(near(frame->getPixel(44, 10), 0xFF0000));
  EXPECT_TRUE(near(frame->getPixel(50, 10), 0x00FF00));
  EXPECT_TRUE(near(frame->getPixel(70, 10), 0x0000FF));
}
