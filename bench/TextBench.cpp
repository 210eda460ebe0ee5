// Laying out and drawing 100 distinct lines of Chinese text, with the glyph caches emptied
// before each round (cold) and kept (warm); directly and through text fields.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Unicode.h"
#include "platform/display/PixelOps.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextRasterizer.h"

namespace {

using namespace platform;

// The pool is decoded once, on the first call, and the reference stays valid until the program
// ends. Its length feeds the remainder in hundredLines, so adding or removing characters can
// change the lines measured.
const std::u32string& commonCharacters() {
  static const std::u32string chars = Unicode::decodeUtf8(
      "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学"
      "对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面"
      "公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部"
      "正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关"
      "并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件"
      "安");
  return chars;
}

// Line i takes 24 characters starting at a different place, so no two lines are the same.
std::vector<std::u32string> hundredLines() {
  const auto& pool = commonCharacters();
  std::vector<std::u32string> lines;
  for (std::size_t i = 0; i < 100; ++i) {
    std::u32string line;
    for (std::size_t k = 0; k < 24; ++k) line.push_back(pool[(i * 7 + k * 3) % pool.size()]);
    lines.push_back(line);
  }
  return lines;
}

void layoutAndDraw(benchmark::State& state, bool cold) {
  auto lines = hundredLines();
  TextFormat format("黑体", 24.0, 0x202020u, false);
  std::vector<std::uint32_t> pixels(640 * 40);
  // The span only points into pixels, so its 640 by 40 must match the vector's size and the vector
  // must not be resized while it is in use.
  PixelSpan target{pixels.data(), 640, 40};
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      // Cleared once a round with the timer stopped, not before each line, so a later line can
      // meet characters that earlier lines of the same round already used.
      FontLibrary::instance().clearGlyphCaches();
      state.ResumeTiming();
    }
    for (const auto& line : lines) {
      TextLayout layout(line, format, {600, 600, true});
      // Wipes the previous line, as all 100 share one buffer; this fill is part of the measured
      // time.
      PixelOps::fill(target, 0);
      TextRasterizer::draw(target, layout, 0x202020, 2, 2);
      benchmark::DoNotOptimize(pixels.data());
    }
  }
  // The reported time is for a round of 100 lines, while the item rate counts single lines.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_ChineseLinesColdCache(benchmark::State& state) {
  layoutAndDraw(state, true);
}
void BM_ChineseLinesWarmCache(benchmark::State& state) {
  layoutAndDraw(state, false);
}

// The same through text fields: new fields each round (cold or warm glyph caches), and the
// same fields asked for their pictures again with nothing changed.
std::vector<std::shared_ptr<TextField>> hundredFields(const std::vector<std::u32string>& lines) {
  std::vector<std::shared_ptr<TextField>> fields;
  for (const auto& line : lines) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("黑体", 24.0, 0x202020u, false));
    tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
    tf->setText(Unicode::encodeUtf8(line));
    fields.push_back(tf);
  }
  return fields;
}

void fields(benchmark::State& state, bool cold) {
  auto lines = hundredLines();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      FontLibrary::instance().clearGlyphCaches();
      state.ResumeTiming();
    }
    // The temporary vector lives until the loop ends, so building, filling and destroying the
    // fields are all timed along with their pictures.
    for (auto& tf : hundredFields(lines)) benchmark::DoNotOptimize(tf->picture().get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_TextFieldsColdCache(benchmark::State& state) {
  fields(state, true);
}
void BM_TextFieldsWarmCache(benchmark::State& state) {
  fields(state, false);
}

void BM_TextFieldsUnchanged(benchmark::State& state) {
  auto made = hundredFields(hundredLines());
  // Asks for each picture once before timing, so the loop below measures only repeated requests.
  for (auto& tf : made) tf->picture();
  for (auto _ : state)
    for (auto& tf : made) benchmark::DoNotOptimize(tf->picture().get());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(made.size()));
}

}  // namespace

BENCHMARK(BM_ChineseLinesColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChineseLinesWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFieldsColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFieldsWarmCache)->Unit(benchmark::kMillisecond);
// Printed in microseconds, so divide by 1000 to compare with the four above.
BENCHMARK(BM_TextFieldsUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
