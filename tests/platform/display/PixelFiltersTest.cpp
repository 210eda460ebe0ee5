/*
 * Runs blur, colour matrix and glow on tiny hand-made ARGB pictures and checks single pixels
 * against values that can be worked out by hand. The filters change the pixels in place through a
 * PixelSpan, so each test fills an Image, applies a filter and reads the same Image back. Most
 * pictures keep a transparent border wide enough to show how far an effect reaches.
 */
#include "platform/display/PixelFilters.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PixelFilters;
using platform::PixelSpan;

namespace {

// Owns the pixels row by row without padding, transparent unless a fill is given. span() only
// borrows them, so it is valid while the Image lives and its vector is not resized. at() checks no
// bounds.
struct Image {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}
  PixelSpan span() { return {pixels.data(), width, height}; }
  std::uint32_t& at(int x, int y) { return pixels[y * width + x]; }
  void square(int x0, int y0, int size, std::uint32_t argb) {
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x) at(x, y) = argb;
  }
};

unsigned alpha(std::uint32_t px) {
  return px >> 24;
}
unsigned rgb(std::uint32_t px) {
  return px & 0xFFFFFF;
}

}  // namespace

TEST(PixelFilters, BoxBlurSpreadsCoverageWithoutDarkening) {
  Image image(7, 7);
  image.at(3, 3) = 0xFFFFFFFF;
  PixelFilters::blur(image.span(), 3, 3, 1);
  EXPECT_EQ(alpha(image.at(3, 3)), 28u);  // 255 / 9
  EXPECT_EQ(alpha(image.at(2, 4)), 28u);
  EXPECT_EQ(rgb(image.at(2, 4)), 0xFFFFFFu);  // transparent neighbours lend no black
  EXPECT_EQ(image.at(1, 3), 0u);
  unsigned total = 0;
  for (auto px : image.pixels) total += alpha(px);
  // Nine pixels of 28 make 252, not 255: rounding may cost up to one step in each of the nine.
  EXPECT_NEAR(total, 255, 9);
}

TEST(PixelFilters, BlurQualityRepeatsThePassAndZeroLeavesThePicture) {
  Image twice(9, 9);
  twice.at(4, 4) = 0xFF000000;
  // Each pass of width 3 reaches one pixel further, so two passes from x = 4 touch x = 2 but not x
  // = 1. blurPadding gives the same reach of 2.
  PixelFilters::blur(twice.span(), 3, 3, 2);
  EXPECT_GT(alpha(twice.at(2, 4)), 0u);
  EXPECT_EQ(twice.at(1, 4), 0u);
  EXPECT_EQ(PixelFilters::blurPadding(3, 2), 2);
  // No passes, or a width of one pixel, must leave the picture exactly as it was.
  for (auto [blur, quality] : {std::pair{3.0, 0}, std::pair{1.0, 3}}) {
    Image same(5, 5);
    same.at(2, 2) = 0xFF123456;
    PixelFilters::blur(same.span(), blur, blur, quality);
    EXPECT_EQ(same.at(2, 2), 0xFF123456u);
  }
  Image across(5, 5);
  across.at(2, 2) = 0xFF000000;
  // A height of 0 switches off the vertical direction only.
  PixelFilters::blur(across.span(), 3, 0, 1);
  EXPECT_GT(alpha(across.at(1, 2)), 0u);
  EXPECT_EQ(across.at(2, 1), 0u);
}

TEST(PixelFilters, ColorMatrixWeighsChannelsAndClamps) {
  Image image(2, 1);
  image.at(0, 0) = 0x80643200 | 0x00;  // alpha 0x80, r 100, g 50, b 0
  image.at(1, 0) = 0xFFC8C8C8;
  // Four rows for red, green, blue and alpha out; each holds the factors for red, green, blue and
  // alpha in, then an offset in steps of 0 to 255.
  const std::array<double, 20> grey{0.3, 0.6, 0.09, 0, 0, 0.3, 0.6, 0.09, 0, 0,
                                    0.3, 0.6, 0.09, 0, 0, 0,   0,   0,    1, 0};
  PixelFilters::colorMatrix(image.span(), grey);
  EXPECT_EQ(image.at(0, 0), 0x803C3C3Cu);  // 0.3 * 100 + 0.6 * 50 = 60
  EXPECT_EQ(image.at(1, 0), 0xFFC6C6C6u);  // 0.99 * 200 = 198
  const std::array<double, 20> brighter{1, 0, 0, 0, 200, 0, 1, 0, 0,   0,
                                        0, 0, 1, 0, -90, 0, 0, 0, 0.5, 0};
  Image more(1, 1, 0xFF646464);
  PixelFilters::colorMatrix(more.span(), brighter);
  // Red 100 + 200 is clamped to 255, green stays 100, blue 100 - 90 gives 10, and alpha 255 * 0.5
  // = 127.5 rounds up to 0x80.
  EXPECT_EQ(more.at(0, 0), 0x80FF640Au);
}

TEST(PixelFilters, OuterGlowLiesUnderTheObject) {
  Image image(11, 11);
  // Covers 4 to 6 both ways, so (3, 5) lies one pixel outside and (2, 5) two, where the glow must
  // be weaker.
  image.square(4, 4, 3, 0xFFFF0000);
  PixelFilters::Glow glow;
  glow.color = 0x0000FF;
  glow.blurX = glow.blurY = 5;
  glow.strength = 2;
  PixelFilters::glow(image.span(), glow);
  EXPECT_EQ(image.at(5, 5), 0xFFFF0000u);  // the object stays on top, unchanged
  EXPECT_EQ(rgb(image.at(3, 5)), 0x0000FFu);
  EXPECT_GT(alpha(image.at(3, 5)), 0x60u);
  EXPECT_GT(alpha(image.at(3, 5)), alpha(image.at(2, 5)));
  EXPECT_EQ(image.at(0, 0), 0u);
}

TEST(PixelFilters, KnockoutAndInnerGlowKeepToTheirSides) {
  Image knocked(11, 11);
  knocked.square(4, 4, 3, 0xFFFF0000);
  PixelFilters::Glow glow;
  glow.color = 0x0000FF;
  glow.blurX = glow.blurY = 5;
  glow.knockout = true;
  PixelFilters::glow(knocked.span(), glow);
  // Knockout removes the object itself and leaves only the glow around it.
  EXPECT_EQ(alpha(knocked.at(5, 5)), 0u);
  EXPECT_GT(alpha(knocked.at(3, 5)), 0u);

  Image inner(13, 13);
  // Covers 2 to 10, which puts the middle (6, 6) four pixels from the nearest edge pixel.
  inner.square(2, 2, 9, 0xFFFF0000);
  // The same settings go on with only the two flags changed, so colour and blur are those from
  // above.
  glow.knockout = false;
  glow.inner = true;
  PixelFilters::glow(inner.span(), glow);
  EXPECT_EQ(inner.at(6, 6), 0xFFFF0000u);  // the middle is out of the glow's reach
  EXPECT_GT(inner.at(2, 6) & 0xFF, 0u);    // the edge takes the glow colour
  EXPECT_EQ(alpha(inner.at(2, 6)), 255u);  // and keeps the object's opacity
  EXPECT_EQ(inner.at(1, 6), 0u);           // nothing outside
}
