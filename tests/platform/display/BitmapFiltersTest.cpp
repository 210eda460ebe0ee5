/*
 * Checks filters as plain values and as operations on a picture. Equality covers the kind of
 * filter and its parameters; access by name goes through the same limits as the typed getters
 * report. Padding says how far a filter spreads beyond its source, and applying it changes the
 * picture in place and raises its version.
 */
#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"

using namespace platform;

TEST(BitmapFilters, AreValuesComparedByKindAndParameters) {
  GlowFilter glow(0x00FF00, 0.5, 4, 4, 16, 2, true, false);
  EXPECT_TRUE(glow.equals(*glow.clone()));
  EXPECT_TRUE(glow == GlowFilter(0x00FF00, 0.5, 4, 4, 16, 2, true, false));
  EXPECT_FALSE(glow == GlowFilter(0x00FF00, 0.5, 4, 4, 16, 2, false, false));
  EXPECT_FALSE(BlurFilter(4, 4, 1) == BlurFilter(4, 5, 1));
  // Compared both ways round, since each kind has its own equals and neither may accept the other.
  EXPECT_FALSE(BlurFilter().equals(GlowFilter()));
  EXPECT_FALSE(GlowFilter().equals(BlurFilter()));
  // Gives just the first three entries; with five to a row, index 6 is the green diagonal and
  // comes from the identity as 1.
  ColorMatrixFilter grey(std::vector<double>{0.3, 0.6, 0.09});
  EXPECT_EQ(grey.matrix()[2], 0.09);
  EXPECT_EQ(grey.matrix()[6], 1);  // the rest from the identity
  EXPECT_TRUE(grey.equals(*grey.clone()));
  EXPECT_FALSE(grey == ColorMatrixFilter());
}

TEST(BitmapFilters, ExposeParametersByNameWithinTheirRanges) {
  GlowFilter glow;
  // An excessive value is cut to 255 and still counts as set; false is kept for unknown names.
  EXPECT_TRUE(glow.setProperty("blurX", 300));
  EXPECT_EQ(glow.blurX(), 255);
  EXPECT_TRUE(glow.setProperty("alpha", 0.25));
  EXPECT_TRUE(glow.setProperty("color", 0x123456));
  EXPECT_TRUE(glow.setProperty("inner", true));
  EXPECT_EQ(glow.getProperty("color").toNumber(), 0x123456);
  EXPECT_EQ(glow.getProperty("alpha").toNumber(), 0.25);
  EXPECT_TRUE(glow.inner());
  EXPECT_TRUE(glow.hasProperty("strength"));
  EXPECT_FALSE(glow.setProperty("nothing", 1));
  BlurFilter blur;
  EXPECT_TRUE(blur.setProperty("quality", 20));
  EXPECT_EQ(blur.quality(), 15);
  EXPECT_EQ(blur.getProperty("blurY").toNumber(), 4);
}

TEST(BitmapFilters, PadForTheirSpreadAndApplyInPlace) {
  EXPECT_EQ(BlurFilter(6, 2, 2).padding().left, 6);
  EXPECT_EQ(BlurFilter(6, 2, 2).padding().top, 2);
  EXPECT_EQ(GlowFilter(0, 1, 4, 4, 2, 1, true).padding().left, 0);  // inner glows stay inside
  BitmapData picture(9, 9, true, 0);
  picture.setPixel32(4, 4, 0xFFFFFFFF);
  auto before = picture.version();
  picture.applyFilter(BlurFilter(3, 3, 1));
  EXPECT_GT(picture.version(), before);
  // A 3 by 3 box spreads the one opaque pixel over nine: 255 / 9 is 28.3, so 28.
  EXPECT_EQ(picture.getPixel32(3, 4) >> 24, 28u);
  BitmapData colours(1, 1, true, 0xFF646464);
  // The first row ignores its input and adds 255, which forces red to full. The other rows pass
  // green, blue and alpha through, so FF646464 becomes FFFF6464.
  colours.applyFilter(ColorMatrixFilter(
      std::vector<double>{0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(colours.getPixel32(0, 0), 0xFFFF6464u);
}
