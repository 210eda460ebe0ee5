#include "vorn/net/Diagnostics.h"

#include <string>

#include "vorn/utils/debug/Debug.h"

namespace vorn::net {

void Diagnostics::write(std::string_view line) {
  utils::debug::Debug::println(platform::Value(std::string(line)));
}

}  // namespace vorn::net
