/*
 * Multiplies a score by a score_rate taken from a randomly drawn sys_job_rank row of the given
 * type.
 */
#include <cstdint>
#include <string>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"

namespace cc::vyx::velisse {

std::int32_t Common::wrapProduct(std::int32_t a, std::int32_t b) {
  // The 64-bit product cannot overflow; keeping its low 32 bits makes 65536 * 65536 come out as 0.
  auto product = static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(product)));
}

std::int32_t Common::getRankFigure(std::int32_t score, std::int32_t type) {
  auto factor = getConfigRandomValue("sys_job_rank", "type", std::to_string(type), "score_rate");
  return wrapProduct(score, data::Reply::textToInt(factor));
}

}  // namespace cc::vyx::velisse
