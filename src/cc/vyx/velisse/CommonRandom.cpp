#include <random>

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse {

namespace {

// The program's generator, seeded once on first use.
double generated() {
  static std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

Common::RandomSource& source() {
  static Common::RandomSource current;
  return current;
}

}  // namespace

void Common::setRandom(RandomSource value) {
  source() = std::move(value);
}

double Common::random() {
  const auto& current = source();
  return current ? current() : generated();
}

std::size_t Common::randomIndex(std::size_t size) {
  if (size == 0) return 0;
  double draw = random();
  // A source that strays out of [0, 1) (or gives NaN) still picks an entry of the range.
  if (!(draw > 0)) return 0;
  auto index = static_cast<double>(size) * draw;
  if (index >= static_cast<double>(size)) return size - 1;
  return static_cast<std::size_t>(index);
}

}  // namespace cc::vyx::velisse
