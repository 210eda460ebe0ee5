#pragma once

// Sound data made on the spot for tests: no recorded samples are needed.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace testaudio {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A PCM WAV file holding a 440 Hz tone of `ms` milliseconds.
inline Bytes wav(double ms, unsigned rate = 44100, unsigned channels = 2, unsigned bits = 16) {
  std::uint32_t frames = static_cast<std::uint32_t>(std::lround(ms * rate / 1000));
  unsigned frameBytes = channels * bits / 8;
  std::uint32_t dataBytes = frames * frameBytes;
  Bytes b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * frameBytes);
  put16(b, frameBytes);
  put16(b, bits);
  putTag(b, "data");
  put32(b, dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    double s = 0.25 * std::sin(2 * std::numbers::pi * 440 * i / rate);
    for (unsigned c = 0; c < channels; ++c) {
      if (bits == 8) {
        b.push_back(static_cast<std::uint8_t>(128 + std::lround(s * 127)));
      } else {
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
      }
    }
  }
  return b;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417-byte frames of 1152 samples each. A frame
// whose side information is all zero decodes to silence, so `frames` of them make a valid MP3 of
// frames * 1152 / 44100 seconds.
constexpr double kMp3FrameMs = 1152 * 1000.0 / 44100;

inline Bytes mp3(int frames, bool id3Tag = false) {
  Bytes b;
  if (id3Tag) {
    const std::uint8_t header[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    b.insert(b.end(), header, header + 10);
    b.insert(b.end(), 20, 0);
  }
  for (int i = 0; i < frames; ++i) {
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x00};
    b.insert(b.end(), header, header + 4);
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
}

// MPEG-2 layer III, 64 kbit/s, 22.05 kHz, mono: 208-byte frames of 576 samples.
inline Bytes mp3Mpeg2(int frames) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    const std::uint8_t header[4] = {0xFF, 0xF3, 0x80, 0xC0};
    b.insert(b.end(), header, header + 4);
    b.insert(b.end(), 208 - 4, 0);
  }
  return b;
}

}  // namespace testaudio
