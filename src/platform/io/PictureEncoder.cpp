/*
 * Encodes ARGB pixels as a PNG held in memory. The pixels are copied into an SDL surface, which
 * SDL_image then writes through a custom stream whose callbacks append to a byte block local to
 * the encoding call.
 */
#include "platform/io/PictureEncoder.h"

#include <SDL2/SDL_image.h>

#include <cstring>

namespace platform {

namespace {

// An SDL stream that appends to a growing byte block, so a picture of any size fits.
SDL_RWops* growingStream(Bytes& out) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  // The stream only borrows the block, so the block must stay alive and in place until the stream
  // is closed.
  stream->hidden.unknown.data1 = &out;
  stream->size = [](SDL_RWops* s) -> Sint64 {
    return static_cast<Sint64>(static_cast<Bytes*>(s->hidden.unknown.data1)->size());
  };
  stream->seek = [](SDL_RWops* s, Sint64, int whence) -> Sint64 {
    // The PNG writer only ever asks where it is; the stream always stands at its end.
    if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
    return static_cast<Sint64>(static_cast<Bytes*>(s->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
    auto& bytes = *static_cast<Bytes*>(s->hidden.unknown.data1);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size * count);
    // SDL expects the number of items written, not the number of bytes.
    return count;
  };
  stream->close = [](SDL_RWops* s) -> int {
    SDL_FreeRW(s);
    return 0;
  };
  return stream;
}

}  // namespace

std::optional<Bytes> PictureEncoder::png(int width, int height, const std::uint32_t* argb) {
  if (width <= 0 || height <= 0 || !argb) return std::nullopt;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return std::nullopt;
  SDL_LockSurface(surface);
  // The source rows are packed but the surface's may be padded, so each row is placed by the
  // surface's own pitch.
  for (int y = 0; y < height; ++y)
    std::memcpy(
        static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
        argb + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width) * 4);
  SDL_UnlockSurface(surface);
  Bytes out;
  SDL_RWops* stream = growingStream(out);
  // The 1 closes the stream through the callback above, which frees the stream but leaves the
  // bytes in `out`. A null stream skips the save and counts as failure.
  bool ok = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
  SDL_FreeSurface(surface);
  if (!ok || out.empty()) return std::nullopt;
  return out;
}

}  // namespace platform
