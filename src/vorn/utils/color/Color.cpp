/*
 * Packs, adjusts and converts colours held as one byte per channel in a 32-bit integer. Brightness
 * and mixing are worked out in double, then RGB() cuts the results to integers through toUint(),
 * which wraps instead of clamping, so keeping channels within 0..255 is up to the calling code.
 * The palette and point lookups instead render into a small bitmap and read its pixels back.
 */
#include "vorn/utils/color/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/geom/Matrix.h"

namespace vorn::utils::color {

namespace {

// A number as an unsigned 32-bit integer: the fraction cut, then wrapped (not clamped).
std::uint32_t toUint(double v) {
  // Converting a non-finite or out-of-range double to an integer is undefined in C++, hence this
  // test and the modulo below: -1 becomes 4294967295 and 256.7 becomes 256.
  if (!std::isfinite(v)) return 0;
  double wrapped = std::fmod(std::trunc(v), 4294967296.0);
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<std::uint32_t>(wrapped);
}

// Truncated within 0..255.
double clampChannel(double c) {
  return std::trunc(std::clamp(c, 0.0, 255.0));
}

// One channel of an HSL colour, as a curve over the hue circle: it climbs from p to q in the first
// sixth, stays at q until one half, falls back to p by two thirds and stays there. Callers pass h
// at most a third outside 0..1, so one wrap is enough.
double hue(double p, double q, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return p + (q - p) * 6 * h;
  if (2 * h < 1) return q;
  if (3 * h < 2) return p + (q - p) * (2.0 / 3 - h) * 6;
  return p;
}

// Four ratios 0..1 packed as bytes from the top, each product truncated.
std::uint32_t packRatios(double b3, double b2, double b1, double b0) {
  // A ratio of 0.5 becomes 127, not 128. Ratios must not exceed 1, or their bits would run into
  // the byte above.
  return toUint(b3 * 255) << 24 | toUint(b2 * 255) << 16 | toUint(b1 * 255) << 8 | toUint(b0 * 255);
}

}  // namespace

std::uint32_t Color::RGB(double red, double green, double blue) {
  // Channels are not masked: a green of 256 would set the lowest bit of red.
  return toUint(red) << 16 | toUint(green) << 8 | toUint(blue);
}

std::uint32_t Color::ARGB(double alpha, double red, double green, double blue) {
  return toUint(alpha) << 24 | toUint(red) << 16 | toUint(green) << 8 | toUint(blue);
}

std::uint32_t Color::RYB(double red, double yellow, double blue) {
  return toUint(255 - blue) << 16 | toUint(255 - red) << 8 | toUint(255 - yellow);
}

int Color::getChannel(std::uint32_t rgb, std::uint32_t channel) {
  switch (channel) {
    case RED:
      return getRed(rgb);
    case GREEN:
      return getGreen(rgb);
    case BLUE:
      return getBlue(rgb);
    default:
      return 0;
  }
}

platform::ColorTransform Color::getColorTransform(std::uint32_t rgb, double alpha) {
  // Here the colour scales what is drawn, while getColorTransform2() leaves the scale at 1 and
  // adds the colour, weighted by alpha.
  return {getRedRatio(rgb), getGreenRatio(rgb), getBlueRatio(rgb), alpha};
}

platform::ColorTransform Color::getColorTransform2(std::uint32_t rgb, double alpha) {
  return {1, 1, 1, 1, getRed(rgb) * alpha, getGreen(rgb) * alpha, getBlue(rgb) * alpha, 0};
}

std::uint32_t Color::adjustColor(std::uint32_t channel, std::uint32_t rgb, std::uint32_t brite) {
  auto brighten = [&](std::uint32_t mask, int value) -> double {
    // A channel of 0 lies inside each mask and so brightens all three. The sum is taken in double
    // and capped: 240 + 32 gives 255.
    bool inside = (channel & ~mask) == 0;
    return inside ? std::min<double>(double(value) + brite, 255) : value;
  };
  return RGB(brighten(RED, getRed(rgb)), brighten(GREEN, getGreen(rgb)),
             brighten(BLUE, getBlue(rgb)));
}

std::uint32_t Color::adjustBrightness(std::uint32_t rgb, double brite) {
  return RGB(clampChannel(getRed(rgb) + brite), clampChannel(getGreen(rgb) + brite),
             clampChannel(getBlue(rgb) + brite));
}

std::uint32_t Color::adjustBrightness2(std::uint32_t rgb, double brite) {
  if (brite == 0) return rgb;
  // Works in percent of the way to black or white: a channel of 200 becomes 100 at -50, and 227 at
  // 50 (200 + 55 * 0.5, cut). Only the upper end is capped, so brite must not be below -100.
  auto adjust = [&](int c) -> double {
    if (brite < 0) return c * (100 + brite) / 100;
    return std::min(c + (255 - c) * brite / 100, 255.0);
  };
  return RGB(adjust(getRed(rgb)), adjust(getGreen(rgb)), adjust(getBlue(rgb)));
}

std::uint32_t Color::rgbMultiply(std::uint32_t rgb1, std::uint32_t rgb2) {
  // Dividing by 255 makes white neutral: 255 leaves the other channel as it is, while 128 with 128
  // gives 64.
  return RGB(getRed(rgb1) * getRed(rgb2) / 255.0, getGreen(rgb1) * getGreen(rgb2) / 255.0,
             getBlue(rgb1) * getBlue(rgb2) / 255.0);
}

std::vector<std::uint32_t> Color::getPaletteArray(const std::vector<std::uint32_t>& colors,
                                                  const std::vector<double>& alphas,
                                                  const std::vector<double>& rations) {
  auto shape = std::make_shared<platform::Shape>();
  platform::Matrix box;
  box.createGradientBox(256, 1);
  shape->graphics().beginGradientFill("linear", colors, alphas, rations, box);
  shape->graphics().drawRect(0, 0, 256, 1);
  shape->graphics().endFill();
  // The bitmap is opaque white, so gradient stops with an alpha below 1 come out blended with
  // white.
  platform::BitmapData picture(256, 1, false, 0xFFFFFFFF);
  picture.draw(*shape);
  std::vector<std::uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = picture.getPixel(i, 0);
  picture.dispose();
  return palette;
}

std::uint32_t Color::getColorBetween(std::uint32_t rgb1, std::uint32_t rgb2, double ratio) {
  // Ratio 0 gives rgb1 and 1 gives rgb2; from 100 to 200, a ratio of 0.25 gives 125. The ratio is
  // not clamped, and values outside 0..1 can leave the byte range.
  auto between = [&](int c1, int c2) { return c1 + (c2 - c1) * ratio; };
  return RGB(between(getRed(rgb1), getRed(rgb2)), between(getGreen(rgb1), getGreen(rgb2)),
             between(getBlue(rgb1), getBlue(rgb2)));
}

std::uint32_t Color::getColorAtPoint(platform::DisplayObject& displayObj, int x, int y) {
  platform::BitmapData picture(1, 1, false, 0xFFFFFFFF);
  // Shifting by (-x, -y) brings the wanted point onto the single pixel. Where the object draws
  // nothing, the white fill remains.
  picture.draw(displayObj, platform::Matrix::translation(-x, -y));
  std::uint32_t rgb = picture.getPixel(0, 0);
  picture.dispose();
  return rgb;
}

std::uint32_t Color::RGB2CYM(std::uint32_t v) {
  // Below alpha come inverted green, blue and red, in that order, which CYM2RGB() relies on to
  // undo it: 0x00112233 becomes 0x00DDCCEE and back.
  return std::uint32_t(getAlpha(v)) << 24 | std::uint32_t(255 - getGreen(v)) << 16 |
         std::uint32_t(255 - getBlue(v)) << 8 | std::uint32_t(255 - getRed(v));
}

std::uint32_t Color::CYM2RGB(std::uint32_t v) {
  int b2 = getRed(v);
  int b1 = getGreen(v);
  int b0 = getBlue(v);
  return std::uint32_t(getAlpha(v)) << 24 | std::uint32_t(255 - b0) << 16 |
         std::uint32_t(255 - b2) << 8 | std::uint32_t(255 - b1);
}

std::uint32_t Color::RGB2HSL(std::uint32_t v) {
  double a = getAlphaRatio(v);
  double r = getRedRatio(v);
  double g = getGreenRatio(v);
  double b = getBlueRatio(v);
  double mn = std::min({r, g, b});
  double mx = std::max({r, g, b});
  double l = (mx + mn) / 2;
  double d = mx - mn;
  double h = 0;
  double s = 0;
  // Greys have no spread between channels; they keep hue and saturation 0, which also avoids
  // dividing by zero.
  if (d != 0) {
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double dr = ((mx - r) / 6 + d / 2) / d;
    double dg = ((mx - g) / 6 + d / 2) / d;
    double db = ((mx - b) / 6 + d / 2) / d;
    if (r == mx) {
      // The d / 2 terms cancel, leaving (g - b) / (6 * d). Magenta, with r = b = 1 and g = 0,
      // gives -1/6, which the wrap below turns into 5/6.
      h = db - dg;
    } else if (g == mx) {
      h = 1.0 / 3 + dr - db;
    } else {
      h = 2.0 / 3 + dg - dr;
    }
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
  }
  return packRatios(a, h, s, l);
}

std::uint32_t Color::HSL2RGB(std::uint32_t v) {
  double a = getAlphaRatio(v);
  double h = getRedRatio(v);
  double s = getGreenRatio(v);
  double l = getBlueRatio(v);
  if (s == 0) return packRatios(a, l, l, l);
  // q and p are the highest and lowest channel levels, centred on l: l = 0.5 with s = 1 gives 1
  // and 0. Red and blue read the same curve a third of the circle to either side of green. Since
  // the packed bytes were truncated, a round trip through RGB2HSL() need not restore the exact
  // colour.
  double q = l < 0.5 ? l * (1 + s) : l + s - s * l;
  double p = 2 * l - q;
  return packRatios(a, hue(p, q, h + 1.0 / 3), hue(p, q, h), hue(p, q, h - 1.0 / 3));
}

}  // namespace vorn::utils::color
