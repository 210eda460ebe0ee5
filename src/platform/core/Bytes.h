#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A block of raw bytes: file contents, downloads, payloads.
using Bytes = std::vector<std::uint8_t>;

}  // namespace platform
