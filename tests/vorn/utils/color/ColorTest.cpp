/*
 * Pins down the arithmetic of the colour helpers with literal numbers: packing and unpacking
 * channels, brightness, blending, conversion to CYM and HSL, gradient palettes and reading a
 * colour from a drawing. Colours are packed integers with blue in the lowest byte and, where used,
 * alpha in the highest. Fractions are mostly cut off instead of rounded, which explains many
 * results that are one step below the exact value. The last two tests go through drawn output, so
 * the palette checks leave some tolerance.
 */
#include "vorn/utils/color/Color.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/display/Shape.h"

using vorn::utils::color::Color;

namespace {

// Builds expected values without using the code under test. It does not mask, so each argument
// must lie in 0 to 255.
std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

}  // namespace

// The reverse of the CSS names, where lime is the full channel and green the half one.
TEST(ColorTest, GreenIsTheWholeChannelAndLimeTheDarkerOne) {
  EXPECT_EQ(Color::GREEN, 0x00FF00u);
  EXPECT_EQ(Color::LIME, 0x008000u);
}

TEST(ColorTest, ChannelsAndRatios) {
  std::uint32_t argb = 0x80FF4020;
  EXPECT_EQ(Color::getAlpha(argb), 0x80);
  EXPECT_EQ(Color::getRed(argb), 0xFF);
  EXPECT_EQ(Color::getGreen(argb), 0x40);
  EXPECT_EQ(Color::getBlue(argb), 0x20);
  EXPECT_DOUBLE_EQ(Color::getRedRatio(argb), 1);
  EXPECT_DOUBLE_EQ(Color::getAlphaRatio(argb), 128.0 / 255);
}

// The mask must equal one of the three full channels. LIME lies within the green byte and still
// gives 0, as does a mask covering two channels.
TEST(ColorTest, GetChannelOnlyKnowsTheThreeChannelMasks) {
  std::uint32_t c = rgb(0x2A, 0x4C, 0x6E);
  EXPECT_EQ(Color::getChannel(c, Color::RED), 0x2A);
  EXPECT_EQ(Color::getChannel(c, Color::GREEN), 0x4C);
  EXPECT_EQ(Color::getChannel(c, Color::BLUE), 0x6E);
  EXPECT_EQ(Color::getChannel(c, 0x00FFFF), 0);
  EXPECT_EQ(Color::getChannel(c, Color::LIME), 0);
}

TEST(ColorTest, PackingTruncatesAndDoesNotMask) {
  EXPECT_EQ(Color::RGB(255.9, 0.5, 16.99), 0xFF0010u);
  // A channel above 255 spills into the next one.
  EXPECT_EQ(Color::RGB(0, 256, 0), 0x010000u);
  EXPECT_EQ(Color::RGB(0, 0, 0x1FF), 0x0001FFu);
  EXPECT_EQ(Color::ARGB(0xFF, 1, 2, 3), 0xFF010203u);
  // Each resulting byte is 0xFF minus one argument: red from the third (0x30 gives 0xCF), green
  // from the first, blue from the second.
  EXPECT_EQ(Color::RYB(0x10, 0x20, 0x30), rgb(0xCF, 0xEF, 0xDF));
}

TEST(ColorTest, ColorTransforms) {
  // The colour becomes multipliers, channel / 255, so 51 gives 0.2. The second argument goes into
  // alpha.
  auto multiply = Color::getColorTransform(rgb(255, 51, 0), 0.5);
  EXPECT_DOUBLE_EQ(multiply.redMultiplier, 1);
  EXPECT_DOUBLE_EQ(multiply.greenMultiplier, 0.2);
  EXPECT_DOUBLE_EQ(multiply.blueMultiplier, 0);
  EXPECT_DOUBLE_EQ(multiply.alphaMultiplier, 0.5);
  EXPECT_FALSE(multiply.hasOffsets());

  // Here the colour is added instead: channel times ratio becomes the offset, 200 * 0.5 = 100, and
  // alpha is left alone.
  auto add = Color::getColorTransform2(rgb(200, 100, 10), 0.5);
  EXPECT_DOUBLE_EQ(add.redMultiplier, 1);
  EXPECT_DOUBLE_EQ(add.alphaMultiplier, 1);
  EXPECT_DOUBLE_EQ(add.redOffset, 100);
  EXPECT_DOUBLE_EQ(add.greenOffset, 50);
  EXPECT_DOUBLE_EQ(add.blueOffset, 5);
  EXPECT_DOUBLE_EQ(add.alphaOffset, 0);
}

TEST(ColorTest, AdjustColorBrightensTheChannelsInsideTheMask) {
  std::uint32_t c = rgb(0x10, 0x20, 0x30);
  EXPECT_EQ(Color::adjustColor(Color::YELLOW, c, 16), c);
  // A zero mask selects all three channels.
  EXPECT_EQ(Color::adjustColor(0, c, 16), rgb(0x20, 0x30, 0x40));
  EXPECT_EQ(Color::adjustColor(Color::GREEN, c, 16), rgb(0x10, 0x30, 0x30));
  // Unlike getChannel, a partial value inside the blue byte is enough to select blue.
  EXPECT_EQ(Color::adjustColor(0x000010, c, 16), rgb(0x10, 0x20, 0x40));
  // 250 + 16 = 266 is held at 255 and does not carry into another byte.
  EXPECT_EQ(Color::adjustColor(Color::RED, rgb(250, 0, 0), 16), rgb(255, 0, 0));
}

TEST(ColorTest, Brightness) {
  // The amount is added before the fraction is cut: 128 + 10.7 = 138.7 gives 138. Results are held
  // within 0 to 255.
  EXPECT_EQ(Color::adjustBrightness(rgb(10, 128, 250), 10.7), rgb(20, 138, 255));
  EXPECT_EQ(Color::adjustBrightness(rgb(10, 128, 250), -20), rgb(0, 108, 230));

  std::uint32_t c = rgb(0x80, 0x60, 0x40);
  EXPECT_EQ(Color::adjustBrightness2(c, 0), c);
  // The second form works in percent of the distance to white or black. At 50, 0x80 moves halfway
  // to 255: 128 + 63.5 = 191.5, cut to 0xBF. At -50 it halves to 0x40, and beyond 100 the result
  // stays white.
  EXPECT_EQ(Color::adjustBrightness2(c, 50), rgb(0xBF, 0xAF, 0x9F));
  EXPECT_EQ(Color::adjustBrightness2(c, -50), rgb(0x40, 0x30, 0x20));
  EXPECT_EQ(Color::adjustBrightness2(c, -100), Color::BLACK);
  EXPECT_EQ(Color::adjustBrightness2(c, 100), Color::WHITE);
  EXPECT_EQ(Color::adjustBrightness2(c, 150), Color::WHITE);
}

TEST(ColorTest, MultiplyAndBetweenTruncate) {
  // Channels are multiplied as fractions of 255: 128 * 128 / 255 = 64.25, cut to 0x40.
  EXPECT_EQ(Color::rgbMultiply(rgb(0xFF, 0x80, 0x40), Color::GRAY), rgb(0x80, 0x40, 0x20));
  // Half of 255 is 127.5, cut to 0x7F; the two ends come back exactly.
  EXPECT_EQ(Color::getColorBetween(Color::BLACK, Color::WHITE, 0.5), rgb(0x7F, 0x7F, 0x7F));
  EXPECT_EQ(Color::getColorBetween(Color::RED, Color::BLUE, 0), Color::RED);
  EXPECT_EQ(Color::getColorBetween(Color::RED, Color::BLUE, 1), Color::BLUE);
}

TEST(ColorTest, CymRoundTrip) {
  std::uint32_t argb = 0xFF102030;
  std::uint32_t cym = Color::RGB2CYM(argb);
  // Alpha passes through. The other bytes are complements in changed order: of green (0x20 gives
  // 0xDF), of blue (0xCF), then of red (0xEF).
  EXPECT_EQ(cym, 0xFFDFCFEFu);
  EXPECT_EQ(Color::CYM2RGB(cym), argb);
}

TEST(ColorTest, HslOfPureRedAndBackLosesAStep) {
  std::uint32_t hsl = Color::RGB2HSL(0xFFFF0000);
  // Hue, saturation and lightness take the red, green and blue bytes. Lightness 127.5 is cut to
  // 0x7F, and on the way back 2 * 127 = 254, hence 0xFE.
  EXPECT_EQ(hsl, 0xFF00FF7Fu);
  EXPECT_EQ(Color::HSL2RGB(hsl), 0xFFFE0000u);
}

TEST(ColorTest, HslOfGreysBluesAndGreens) {
  // No saturation: hue and saturation 0, lightness the grey.
  EXPECT_EQ(Color::RGB2HSL(0xFF808080), 0xFF000080u);
  EXPECT_EQ(Color::HSL2RGB(0xFF000080), 0xFF808080u);
  // Pure blue sits two thirds round the circle, pure green one third.
  EXPECT_EQ(Color::getRed(Color::RGB2HSL(0xFF0000FF)), 170);
  EXPECT_EQ(Color::getRed(Color::RGB2HSL(0xFF00FF00)), 85);
  // Light colours use the other saturation formula.
  std::uint32_t light = Color::RGB2HSL(0xFFFF8080);
  // With channels 1 and 0.502 the difference is divided by 2 minus their sum, giving full
  // saturation. Dividing by the sum, as for dark colours, would give about 84.
  EXPECT_EQ(Color::getGreen(light), 255);
  EXPECT_EQ(Color::getBlue(light), 191);
}

TEST(ColorTest, PaletteRunsThroughTheGradient) {
  // The lists run in parallel: colours, their opacities, and their positions on a scale of 0 to
  // 255.
  auto palette = Color::getPaletteArray({Color::BLACK, Color::WHITE}, {1, 1}, {0, 255});
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_LE(Color::getRed(palette[0]), 2);
  EXPECT_GE(Color::getRed(palette[255]), 253);
  EXPECT_NEAR(Color::getRed(palette[128]), 128, 3);
  for (std::size_t i = 1; i < palette.size(); ++i)
    EXPECT_GE(Color::getRed(palette[i]), Color::getRed(palette[i - 1]));
  // Transparent stops show the white behind them.
  auto faded = Color::getPaletteArray({Color::BLACK, Color::BLACK}, {0, 0}, {0, 255});
  EXPECT_EQ(faded[100], Color::WHITE);
}

TEST(ColorTest, ColorAtAPointOfADrawing) {
  platform::Shape shape;
  shape.graphics().beginFill(Color::RED);
  shape.graphics().drawRect(10, 10, 5, 5);
  shape.graphics().endFill();
  shape.setX(1000);  // its own place does not count
  // The point is in the shape's own coordinates, within the rectangle from 10 to 15. Where nothing
  // is drawn the result is white.
  EXPECT_EQ(Color::getColorAtPoint(shape, 12, 12), Color::RED);
  EXPECT_EQ(Color::getColorAtPoint(shape, 2, 2), Color::WHITE);
}
