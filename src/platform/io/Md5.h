#pragma once

#include <string>
#include <string_view>

#include "platform/core/Bytes.h"

namespace platform {

// MD5 digests as 32 lower-case hexadecimal characters.
class Md5 {
 public:
  static std::string hex(std::string_view data);
  static std::string hex(const Bytes& data);
};

}  // namespace platform
