#pragma once

#include <string_view>

namespace platform {

// The developer trace: one line of diagnostic text on stderr.
class Trace {
 public:
  static void write(std::string_view line);
};

}  // namespace platform
