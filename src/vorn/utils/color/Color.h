#pragma once

#include <cstdint>
#include <vector>

#include "platform/geom/ColorTransform.h"

namespace platform {
class DisplayObject;
}

namespace vorn::utils::color {

// Named colours and arithmetic on packed colours: 0xRRGGBB, with alpha in the top byte where
// there is one. Arithmetic truncates fractions.
class Color {
 public:
  Color() = delete;

  static constexpr std::uint32_t WHITE = 0xFFFFFF;
  static constexpr std::uint32_t SILVER = 0xC0C0C0;
  static constexpr std::uint32_t GRAY = 0x808080;
  static constexpr std::uint32_t BLACK = 0x000000;
  static constexpr std::uint32_t RED = 0xFF0000;
  static constexpr std::uint32_t MAROON = 0x800000;
  static constexpr std::uint32_t YELLOW = 0xFFFF00;
  static constexpr std::uint32_t OLIVE = 0x808000;
  // The darker green; GREEN is the whole green channel (it doubles as its mask).
  static constexpr std::uint32_t LIME = 0x008000;
  static constexpr std::uint32_t GREEN = 0x00FF00;
  static constexpr std::uint32_t AQUA = 0x00FFFF;
  static constexpr std::uint32_t TEAL = 0x008080;
  static constexpr std::uint32_t BLUE = 0x0000FF;
  static constexpr std::uint32_t NAVY = 0x000080;
  static constexpr std::uint32_t FUCHSIA = 0xFF00FF;
  static constexpr std::uint32_t PURPLE = 0x800080;

  static int getAlpha(std::uint32_t color) { return (color >> 24) & 0xFF; }
  static int getRed(std::uint32_t color) { return (color >> 16) & 0xFF; }
  static int getGreen(std::uint32_t color) { return (color >> 8) & 0xFF; }
  static int getBlue(std::uint32_t color) { return color & 0xFF; }
  static double getAlphaRatio(std::uint32_t color) { return getAlpha(color) / 255.0; }
  static double getRedRatio(std::uint32_t color) { return getRed(color) / 255.0; }
  static double getGreenRatio(std::uint32_t color) { return getGreen(color) / 255.0; }
  static double getBlueRatio(std::uint32_t color) { return getBlue(color) / 255.0; }

  // red << 16 | green << 8 | blue, each made an unsigned 32-bit integer first (fraction cut,
  // wrapped) and not masked: a channel above 255 spills into the next one.
  static std::uint32_t RGB(double red, double green, double blue);
  static std::uint32_t ARGB(double alpha, double red, double green, double blue);
  static std::uint32_t RYB(double red, double yellow, double blue);

  // The byte of RED, GREEN or BLUE; 0 for any other mask.
  static int getChannel(std::uint32_t rgb, std::uint32_t channel);
  // A multiplying tint: colour multipliers channel / 255, alpha multiplier `alpha`.
  static platform::ColorTransform getColorTransform(std::uint32_t rgb, double alpha = 1);
  // An additive tint: multipliers 1, colour offsets channel * alpha.
  static platform::ColorTransform getColorTransform2(std::uint32_t rgb, double alpha = 1);

  // Adds `brite` (at most up to 255) to the channels whose mask holds `channel` wholly: one of
  // RED, GREEN, BLUE brightens that channel, 0 all three, a mask over two channels none.
  static std::uint32_t adjustColor(std::uint32_t channel, std::uint32_t rgb, std::uint32_t brite);
  // Each channel + brite, kept within 0..255.
  static std::uint32_t adjustBrightness(std::uint32_t rgb, double brite);
  // By percentage, -100 (black) to 100 (white).
  static std::uint32_t adjustBrightness2(std::uint32_t rgb, double brite);
  // Per channel c1 * c2 / 255.
  static std::uint32_t rgbMultiply(std::uint32_t rgb1, std::uint32_t rgb2);
  // 256 colours of a horizontal linear gradient (stops 0..255, alphas 0..1) drawn over opaque
  // white.
  static std::vector<std::uint32_t> getPaletteArray(const std::vector<std::uint32_t>& colors,
                                                    const std::vector<double>& alphas,
                                                    const std::vector<double>& rations);
  // Per channel c1 + (c2 - c1) * ratio; the ratio is not clamped.
  static std::uint32_t getColorBetween(std::uint32_t rgb1, std::uint32_t rgb2, double ratio);
  // The colour of the drawable's point (x, y) in its own space, over opaque white.
  static std::uint32_t getColorAtPoint(platform::DisplayObject& displayObj, int x, int y);

  // ARGB to alpha, magenta, yellow, cyan (each 255 minus the RGB channel) and back.
  static std::uint32_t RGB2CYM(std::uint32_t v);
  static std::uint32_t CYM2RGB(std::uint32_t v);
  // ARGB to alpha, hue, saturation, lightness (bytes standing for 0..1) and back.
  static std::uint32_t RGB2HSL(std::uint32_t v);
  static std::uint32_t HSL2RGB(std::uint32_t v);
};

}  // namespace vorn::utils::color
