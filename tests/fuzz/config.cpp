// The tab-separated tables the game ships and downloads.
#include <cstdint>
#include <span>

#include "vorn/data/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::data::Config config;
  config.parseDatas(std::span<const std::uint8_t>(data, size), true);
  return 0;
}
