/*
 * Checks the software picture: single pixels, filling and copying cut to the edges, drawing
 * display objects into it, and disposal. Colours are 32-bit numbers with alpha in the top byte,
 * then red, green and blue. Positions outside the picture read as 0 and ignore writes, and a
 * picture without transparency keeps its alpha at FF.
 */
#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace platform;

TEST(BitmapData, PixelsReadAndWriteInsideThePictureOnly) {
  BitmapData b(4, 3, true, 0x00000000);
  b.setPixel32(1, 2, 0x80FF0000);
  EXPECT_EQ(b.getPixel32(1, 2), 0x80FF0000u);
  EXPECT_EQ(b.getPixel(1, 2), 0xFF0000u);
  b.setPixel(1, 2, 0x00FF00);
  EXPECT_EQ(b.getPixel32(1, 2), 0x8000FF00u);  // setPixel keeps the alpha
  // The version tells whether the picture changed, so writes that fall outside must leave it as it
  // was.
  auto v = b.version();
  b.setPixel32(4, 0, 0xFFFFFFFF);
  b.setPixel32(-1, 0, 0xFFFFFFFF);
  EXPECT_EQ(b.getPixel32(4, 0), 0u);
  EXPECT_EQ(b.version(), v);

  BitmapData opaque(2, 2, false, 0x00123456);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
  opaque.setPixel32(0, 0, 0x00000000);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapData, DecodedPixelsNeedTheRightCount) {
  BitmapData good(2, 1, std::vector<std::uint32_t>{1, 2});
  EXPECT_EQ(good.width(), 2);
  EXPECT_EQ(good.getPixel32(1, 0), 2u);
  // A 2 by 2 picture needs four pixels; with two it ends up as an empty picture of width 0.
  BitmapData bad(2, 2, std::vector<std::uint32_t>{1, 2});
  EXPECT_EQ(bad.width(), 0);
  EXPECT_EQ(bad.getPixel32(0, 0), 0u);
}

TEST(BitmapData, FillRectAndCopyPixelsAreCutToThePictures) {
  BitmapData b(10, 10, true, 0);
  // The rectangle would reach 13 and is cut to columns and rows 8 and 9.
  b.fillRect(Rectangle{8, 8, 5, 5}, 0xFFFF0000);
  EXPECT_EQ(b.getPixel32(9, 9), 0xFFFF0000u);
  EXPECT_EQ(b.getPixel32(7, 7), 0u);

  BitmapData src(4, 4, true, 0x800000FF);
  // The source has 4 columns and rows, so the part from 2 onwards is 2 by 2 and pixel (2, 2) of
  // the target stays untouched.
  b.copyPixels(src, Rectangle{2, 2, 4, 4}, Point{0, 0});
  EXPECT_EQ(b.getPixel32(0, 0), 0x800000FFu);
  EXPECT_EQ(b.getPixel32(1, 1), 0x800000FFu);
  EXPECT_EQ(b.getPixel32(2, 2), 0u);

  BitmapData dst(2, 2, true, 0xFFFFFFFF);
  // The last argument blends instead of replacing. Blue at alpha 0x80 over opaque white leaves red
  // at about 255 * 127 / 255 = 127 and blue at 255.
  dst.copyPixels(src, src.rect(), Point{0, 0}, true);
  std::uint32_t p = dst.getPixel32(0, 0);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 127, 2);
  EXPECT_EQ(p & 0xFF, 0xFFu);

  // A picture copying onto itself reads what was there before.
  BitmapData self(3, 1, true, 0);
  self.setPixel32(0, 0, 1);
  self.setPixel32(1, 0, 2);
  // The areas overlap. Copying in place from left to right would overwrite the 2 before it is read
  // and leave 1 in both pixels.
  self.copyPixels(self, Rectangle{0, 0, 2, 1}, Point{1, 0});
  EXPECT_EQ(self.getPixel32(1, 0), 1u);
  EXPECT_EQ(self.getPixel32(2, 0), 2u);
}

TEST(BitmapData, DrawRendersADisplayObjectThroughAMatrix) {
  auto s = std::make_shared<Sprite>();
  s->setX(500);  // the source's own transform is not applied
  auto child = std::make_shared<Shape>();
  child->graphics().beginFill(0x00FF00);
  child->graphics().drawRect(0, 0, 4, 4);
  child->setX(2);
  s->addChild(child);
  BitmapData b(10, 10, true, 0);
  // The child's offset of 2 and the matrix's shift of (1, 1) put the square on columns 3 to 6 and
  // rows 1 to 4. The tests look at both its corners and just outside them.
  b.draw(*s, Matrix::translation(1, 1));
  EXPECT_EQ(b.getPixel32(3, 1), 0xFF00FF00u);
  EXPECT_EQ(b.getPixel32(6, 4), 0xFF00FF00u);
  EXPECT_EQ(b.getPixel32(2, 1), 0u);
  EXPECT_EQ(b.getPixel32(7, 5), 0u);

  // A half-transparent gradient drawn over opaque white blends with it.
  auto g = std::make_shared<Shape>();
  Matrix box;
  box.createGradientBox(256, 1);
  g->graphics().beginGradientFill("linear", {0x000000, 0x0000FF}, {0.5, 0.5}, {0, 255}, box);
  g->graphics().drawRect(0, 0, 256, 1);
  BitmapData palette(256, 1, false, 0xFFFFFFFF);
  palette.draw(*g);
  // Half-opaque black over white gives about 128 in all channels; at the right end the blue stop
  // keeps blue at 255 while red is halved.
  EXPECT_NEAR(int(palette.getPixel(0, 0) & 0xFF), 128, 3);
  EXPECT_NEAR(int(palette.getPixel(255, 0) & 0xFF), 255, 3);
  EXPECT_NEAR(int(palette.getPixel(255, 0) >> 16), 128, 3);

  // Colour transforms with offsets apply on the CPU too.
  BitmapData tinted(2, 2, true, 0);
  // The colour multipliers are 0 and red gets an offset of 255, so green turns red. The child's
  // own x of 2 is not applied, or this 2 by 2 picture would stay empty.
  tinted.draw(*child, Matrix{}, ColorTransform{0, 0, 0, 1, 255, 0, 0, 0});
  EXPECT_EQ(tinted.getPixel32(0, 0), 0xFFFF0000u);
}

TEST(BitmapData, DisposeFreesThePixels) {
  auto b = std::make_shared<BitmapData>(5, 5);
  b->dispose();
  EXPECT_TRUE(b->disposed());
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  // The pixels are gone by now, so this fill and the clone below must cope with a size of 0.
  b->fillRect(Rectangle{0, 0, 5, 5}, 1);  // harmless
  auto c = b->clone();
  EXPECT_EQ(c->width(), 0);
}
