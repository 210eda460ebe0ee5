#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/ScreenFinding.h"

namespace testsupport {

// Whether each text can be read against what is drawn behind it, measured on rendered frames:
// the frame as it stands against the frame with just that text hidden (texts far enough apart
// are hidden together, one frame for many). The pixels that differ are the text's own, with
// its outline or glow; each pixel's contrast is the ratio of the relative luminances of the two
// frames there, and the text's contrast is the one a tenth of its pixels reach (its strokes'
// cores, past their smoothed edges). A text needs 4.5:1, or 3:1 at 24 px and above as drawn.
// A text that changes no pixel is painted once more in a vivid colour: if that shows, its ink
// is the colour of what lies behind it (1:1); if not, something covers it and it is not judged.
class Legibility {
 public:
  // Draws the stage as it now stands, in stage pixels; only the given part of it needs to be
  // right (a renderer that draws in memory can draw just that).
  using Render = std::function<std::shared_ptr<platform::BitmapData>(const platform::Rectangle&)>;

  static constexpr double NORMAL = 4.5;
  static constexpr double LARGE = 3;
  static constexpr double LARGE_SIZE = 24;

  struct Measure {
    const platform::TextField* text = nullptr;
    bool judged = false;  // some of it shows
    double contrast = 0;
    double needed = 0;
    int pixels = 0;
  };

  // The relative luminance of an sRGB colour, 0 to 1.
  static double luminance(std::uint32_t rgb);
  // (lighter + 0.05) / (darker + 0.05), 1 to 21.
  static double contrast(std::uint32_t a, std::uint32_t b);

  // Measures the texts on the stage; `frame` is the stage drawn as it stands.
  static std::vector<Measure> measure(
      const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
      const platform::BitmapData& frame, const Render& render);
  // The texts that fall short.
  static std::vector<ScreenFinding> check(
      const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
      const platform::BitmapData& frame, const Render& render, const std::string& screen);

 private:
  static platform::Rectangle region(const platform::Stage& stage, const platform::TextField& text);
  static std::vector<std::vector<std::size_t>> batches(
      const std::vector<platform::Rectangle>& areas);
  static Measure compare(const platform::TextField& text, const platform::Rectangle& area,
                         const platform::BitmapData& with, const platform::BitmapData& without);
  static bool showsPainted(platform::TextField& text, const platform::Rectangle& area,
                           const platform::BitmapData& without, const Render& render);
};

}  // namespace testsupport
