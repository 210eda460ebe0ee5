#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Bytes.h"

namespace platform {

// Writes pictures in a file format.
class PictureEncoder {
 public:
  // A PNG of width * height straight 0xAARRGGBB pixels, row after row; nothing for an empty
  // picture or a failed encode.
  static std::optional<Bytes> png(int width, int height, const std::uint32_t* argb);
};

}  // namespace platform
