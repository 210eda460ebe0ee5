#pragma once

#include <cstdint>
#include <string>

namespace vorn::utils {

// The decimal text of a 32-bit integer; with type 1 a value above 0 gets a leading "+".
std::string getNumberToString(std::int32_t value, int type = 0);

}  // namespace vorn::utils
