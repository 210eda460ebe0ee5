#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Reads how long compressed sound data lasts from its headers, without decoding it. The silent
// mixer times playbacks with it when no audio device could be opened.
class AudioDuration {
 public:
  AudioDuration() = delete;

  // Milliseconds of sound in WAV or MP3 bytes; negative when the bytes are neither.
  static double ofBytes(const std::vector<std::uint8_t>& bytes);
  static double ofWav(const std::vector<std::uint8_t>& bytes);
  static double ofMp3(const std::vector<std::uint8_t>& bytes);
};

}  // namespace platform
