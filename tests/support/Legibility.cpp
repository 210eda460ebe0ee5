#include "support/Legibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "support/ScreenObjects.h"

namespace testsupport {

namespace {

// Room around a text for its outline or glow, and between texts hidden in the same frame.
constexpr double kGlowMargin = 8;
// Channel steps below this are not the text's.
constexpr int kNoise = 2;
// The share of a text's pixels that must reach the contrast: its strokes' cores.
constexpr double kCoreShare = 0.1;

int channelStep(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// A channel's linear light, looked up: every pixel of every text asks for three.
double linear(std::uint32_t channel) {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      double c = static_cast<double>(i) / 255.0;
      t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table[channel & 0xFF];
}

// Hides texts for one frame and puts them back as they were: a field with a background of its
// own keeps it and only its ink goes.
class Hidden {
 public:
  explicit Hidden(std::vector<platform::TextField*> texts) : texts_(std::move(texts)) {
    for (auto* t : texts_) {
      colors_.push_back(t->textColor());
      if (t->background())
        t->setTextColor(t->backgroundColor());
      else
        t->setVisible(false);
    }
  }
  ~Hidden() {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (texts_[i]->background())
        texts_[i]->setTextColor(colors_[i]);
      else
        texts_[i]->setVisible(true);
    }
  }
  Hidden(const Hidden&) = delete;
  Hidden& operator=(const Hidden&) = delete;

 private:
  std::vector<platform::TextField*> texts_;
  std::vector<std::uint32_t> colors_;
};

std::string ratio(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f:1", value);
  return text;
}

}  // namespace

double Legibility::luminance(std::uint32_t rgb) {
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double Legibility::contrast(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

platform::Rectangle Legibility::region(const platform::Stage& stage,
                                       const platform::TextField& text) {
  platform::Rectangle area = ScreenObjects::shownText(text);
  area.inflate(kGlowMargin, kGlowMargin);
  area = ScreenObjects::seen(text, area, stage);
  // Whole pixels.
  double left = std::floor(area.x), top = std::floor(area.y);
  return {left, top, std::ceil(area.right()) - left, std::ceil(area.bottom()) - top};
}

std::vector<std::vector<std::size_t>> Legibility::batches(
    const std::vector<platform::Rectangle>& areas) {
  std::vector<std::vector<std::size_t>> out;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].isEmpty()) continue;
    auto apart = [&](const std::vector<std::size_t>& batch) {
      return std::none_of(batch.begin(), batch.end(),
                          [&](std::size_t j) { return areas[j].intersects(areas[i]); });
    };
    auto home = std::find_if(out.begin(), out.end(), apart);
    if (home == out.end())
      out.push_back({i});
    else
      home->push_back(i);
  }
  return out;
}

Legibility::Measure Legibility::compare(const platform::TextField& text,
                                        const platform::Rectangle& area,
                                        const platform::BitmapData& with,
                                        const platform::BitmapData& without) {
  Measure m;
  m.text = &text;
  m.needed = ScreenObjects::shownTextSize(text) >= LARGE_SIZE ? LARGE : NORMAL;
  std::vector<double> ratios;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      std::uint32_t a = with.getPixel(x, y), b = without.getPixel(x, y);
      if (channelStep(a, b) <= kNoise) continue;
      ratios.push_back(contrast(a, b));
    }
  }
  m.pixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return m;
  m.judged = true;
  auto core = ratios.begin() + static_cast<std::ptrdiff_t>((1 - kCoreShare) * (ratios.size() - 1));
  std::nth_element(ratios.begin(), core, ratios.end());
  m.contrast = *core;
  return m;
}

bool Legibility::showsPainted(platform::TextField& text, const platform::Rectangle& area,
                              const platform::BitmapData& without, const Render& render) {
  platform::ColorTransform kept = text.colorTransform();
  // Magenta wherever it inks, at its own opacity.
  text.setColorTransform({0, 0, 0, kept.alphaMultiplier, 255, 0, 255, 0});
  auto painted = render(area);
  text.setColorTransform(kept);
  if (!painted) return false;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x)
      if (channelStep(painted->getPixel(x, y), without.getPixel(x, y)) > kNoise) return true;
  return false;
}

std::vector<Legibility::Measure> Legibility::measure(
    const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
    const platform::BitmapData& frame, const Render& render) {
  std::vector<platform::Rectangle> areas;
  for (const auto& t : texts) areas.push_back(region(stage, *t));
  std::vector<Measure> out(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) out[i].text = texts[i].get();
  for (const auto& batch : batches(areas)) {
    std::vector<platform::TextField*> fields;
    platform::Rectangle part;
    for (std::size_t i : batch) {
      fields.push_back(texts[i].get());
      part = part.unionWith(areas[i]);
    }
    std::shared_ptr<platform::BitmapData> without;
    {
      Hidden hidden(fields);
      without = render(part);
    }
    if (!without) continue;
    for (std::size_t i : batch) {
      out[i] = compare(*texts[i], areas[i], frame, *without);
      if (out[i].judged) continue;
      // Nothing changed: drawn in the colour behind it, or covered.
      if (showsPainted(*texts[i], areas[i], *without, render)) {
        out[i].judged = true;
        out[i].contrast = 1;
      }
    }
  }
  return out;
}

std::vector<ScreenFinding> Legibility::check(
    const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
    const platform::BitmapData& frame, const Render& render, const std::string& screen) {
  std::vector<ScreenFinding> found;
  for (const auto& m : measure(stage, texts, frame, render)) {
    if (!m.judged || m.contrast >= m.needed) continue;
    found.push_back(
        {"legibility", screen, ScreenObjects::describe(*m.text),
         "contrast " + ratio(m.contrast) + " against what is drawn behind it, needs " +
             ratio(m.needed) + " at " +
             std::to_string(static_cast<int>(std::lround(ScreenObjects::shownTextSize(*m.text)))) +
             " px"});
  }
  return found;
}

}  // namespace testsupport
