/*
 * Formats an integer as decimal text; with type 1, 5 becomes "+5" while 0 stays "0".
 */
#include "vorn/utils/getNumberToString.h"

namespace vorn::utils {

std::string getNumberToString(std::int32_t value, int type) {
  std::string text = std::to_string(value);
  return type == 1 && value > 0 ? "+" + text : text;
}

}  // namespace vorn::utils
