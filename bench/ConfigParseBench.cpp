// Table parsing as the start-up loader does it (TAB layer, start row 1) against a bare split of
// the same text into rows and cells, plus lookups by row id and column.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/data/Config.h"

namespace {

constexpr std::size_t kColumns = 20;

// A table shaped like the game's content: ids, short names, numbers, compound cost and reward
// cells, a few empty cells and a long text column.
std::string makeTable(std::size_t targetBytes) {
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string han =
      "\xE5\xA5\xB3\xE5\xAD\xA9\xE6\x98\x8E\xE6\x98\x9F\xE5\x94\xB1\xE6\xAD\x8C";
  std::string text = "table of generated rows\r\n";
  for (std::size_t c = 0; c < kColumns; ++c) text += (c ? "\t" : "") + ("col_" + std::to_string(c));
  text += "\r\n";
  for (int id = 1; text.size() < targetBytes; ++id) {
    text += std::to_string(100000 + id);
    for (std::size_t c = 1; c < kColumns; ++c) {
      text += '\t';
      switch (c % 5) {
        case 0:
          text += "name_" + std::to_string(pick(0, 9999));
          break;
        case 1:
          text += std::to_string(pick(0, 100000));
          break;
        case 2:
          if (pick(0, 3))
            text += std::to_string(pick(1, 5)) + ":" + std::to_string(pick(1, 999)) + "," +
                    std::to_string(pick(1, 5)) + ":" + std::to_string(pick(1, 999));
          break;
        case 3:
          for (int i = pick(3, 12); i > 0; --i) text += han;
          break;
        default:
          text += pick(0, 1) ? "0" : "";
          break;
      }
    }
    text += "\r\n";
  }
  return text;
}

const std::string& table() {
  static const std::string text = makeTable(10 * 1024 * 1024);
  return text;
}

std::shared_ptr<vorn::data::Config> load(std::string_view text) {
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  return config;
}

// Splits into rows (CR LF when present) and cells, storing nothing.
void BM_BareSplit(benchmark::State& state) {
  const std::string_view text = table();
  for (auto _ : state) {
    const std::string_view rowEnd = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::size_t cells = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
      std::size_t end = text.find(rowEnd, from);
      if (end == std::string_view::npos) end = text.size();
      std::string_view row = text.substr(from, end - from);
      std::size_t cellFrom = 0;
      while (true) {
        std::size_t tab = row.find('\t', cellFrom);
        std::string_view cell =
            row.substr(cellFrom, tab == std::string_view::npos ? row.npos : tab - cellFrom);
        benchmark::DoNotOptimize(cell.data());
        ++cells;
        if (tab == std::string_view::npos) break;
        cellFrom = tab + 1;
      }
      from = end + rowEnd.size();
    }
    benchmark::DoNotOptimize(cells);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSplit)->Unit(benchmark::kMillisecond);

void BM_ConfigParse(benchmark::State& state) {
  const std::string_view text = table();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto config = load(text);
    rows = config->getAllObject()->length();
    benchmark::DoNotOptimize(config);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConfigParse)->Unit(benchmark::kMillisecond);

// The same parse, with the tables freed outside the timed part.
void BM_ConfigParseOnly(benchmark::State& state) {
  const std::string_view text = table();
  for (auto _ : state) {
    auto config = load(text);
    state.PauseTiming();
    config.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConfigParseOnly)->Unit(benchmark::kMillisecond);

// The loader's own text handed over rather than copied.
void BM_ConfigParseMovedText(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = table();
    auto config = std::make_shared<vorn::data::Config>();
    config->setParseLayer("\t");
    config->setParseStartRow(1);
    state.ResumeTiming();
    config->loadData(std::move(text), true);
    state.PauseTiming();
    config.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table().size()));
}
BENCHMARK(BM_ConfigParseMovedText)->Unit(benchmark::kMillisecond);

// Lookups on tables of growing size: the time per lookup should not grow with the table.
std::shared_ptr<vorn::data::Config> tableOf(std::size_t bytes) {
  static std::vector<std::pair<std::size_t, std::shared_ptr<vorn::data::Config>>> made;
  for (auto& [size, config] : made)
    if (size == bytes) return config;
  static std::vector<std::string> texts;
  texts.push_back(makeTable(bytes));
  made.emplace_back(bytes, load(texts.back()));
  return made.back().second;
}

void BM_RowAndCellLookup(benchmark::State& state) {
  auto config = tableOf(static_cast<std::size_t>(state.range(0)));
  const auto rows = config->getAllObject()->length();
  std::vector<std::string> ids;
  for (std::uint32_t i = 0; i < 1024; ++i)
    ids.push_back(std::to_string(100001 + (i * 7919) % rows));
  std::size_t i = 0;
  for (auto _ : state) {
    auto row = config->getSObject(ids[i++ & 1023]);
    benchmark::DoNotOptimize(row->find("col_13"));
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// Reading every row of a freshly parsed table once: the rows turn their cells into values then.
void BM_FirstReadOfEveryRow(benchmark::State& state) {
  std::vector<std::string> ids;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto config = load(table());
    if (ids.empty())
      for (auto entry : *config->getAllObject()) ids.push_back(entry.key);
    rows = ids.size();
    state.ResumeTiming();
    for (const auto& id : ids) benchmark::DoNotOptimize(config->getSObject(id)->find("col_13"));
    state.PauseTiming();
    config.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstReadOfEveryRow)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RowAndCellLookup)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20);

}  // namespace

BENCHMARK_MAIN();
