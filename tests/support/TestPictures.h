#pragma once

#include <SDL2/SDL_image.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// A PNG of one colour, encoded with SDL_image so the tests need no binary fixtures.
inline std::vector<std::uint8_t> encodePng(int w, int h, std::uint32_t argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  std::vector<std::uint8_t> buffer(1 << 16);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  IMG_SavePNG_RW(s, out, 0);
  buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(s);
  return buffer;
}

}  // namespace testsupport
