#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A view of straight (not premultiplied) 0xAARRGGBB pixels, row after row without gaps.
struct PixelSpan {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  bool empty() const { return !pixels || width <= 0 || height <= 0; }
  std::size_t size() const { return empty() ? 0 : static_cast<std::size_t>(width) * height; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace platform
