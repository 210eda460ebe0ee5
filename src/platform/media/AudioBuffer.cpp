/*
 * Decodes sound bytes into a shared, read-only buffer. With an audible mixer SDL_mixer supplies
 * the samples and the length follows from their size; otherwise only the length is taken, from the
 * headers.
 */
#include "platform/media/AudioBuffer.h"

#include <SDL2/SDL_mixer.h>

#include "platform/media/AudioDuration.h"
#include "platform/media/SoundMixer.h"

namespace platform {

AudioBuffer::AudioBuffer(const Private&, std::vector<std::uint8_t> samples, double lengthMs,
                         std::uint64_t deviceGeneration)
    : samples_(std::move(samples)), lengthMs_(lengthMs), generation_(deviceGeneration) {}

std::shared_ptr<const AudioBuffer> AudioBuffer::decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  if (!SoundMixer::audible()) {
    double ms = AudioDuration::ofBytes(bytes);
    if (ms < 0) return nullptr;
    return std::make_shared<const AudioBuffer>(Private{}, std::vector<std::uint8_t>{}, ms, 0);
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // Closed here: SDL_mixer 2.6 leaks the stream when it recognises no format, even when asked
  // to close it.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return nullptr;
  // The chunk owns its memory, so the samples are copied out before it is freed.
  std::vector<std::uint8_t> samples(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  double frameBytes = SoundMixer::deviceFrameBytes();
  // Bytes become frames, then seconds, then milliseconds: 176400 bytes at 4 bytes a frame and
  // 44100 frames a second last 1000 ms.
  double ms = samples.size() / frameBytes / SoundMixer::deviceRate() * 1000;
  return std::make_shared<const AudioBuffer>(Private{}, std::move(samples), ms,
                                             SoundMixer::deviceGeneration());
}

}  // namespace platform
