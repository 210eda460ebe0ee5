#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A sound decoded once, shared by every playback of it. With an open audio device it holds the
// samples in the device's format; without one it only knows its length, and its playbacks are
// timed on the clock.
class AudioBuffer {
  struct Private {
    explicit Private() = default;
  };

 public:
  AudioBuffer(const Private&, std::vector<std::uint8_t> samples, double lengthMs,
              std::uint64_t deviceGeneration);

  // Nothing when the bytes are not a sound the mixer can decode (WAV or MP3; with an open device
  // also whatever else its decoders read).
  static std::shared_ptr<const AudioBuffer> decode(const std::vector<std::uint8_t>& bytes);

  double lengthMs() const { return lengthMs_; }
  // Samples in the format of the device that was open when it was decoded (empty when silent).
  const std::vector<std::uint8_t>& samples() const { return samples_; }
  // Which opening of the device the samples belong to; 0 when there was none.
  std::uint64_t deviceGeneration() const { return generation_; }

 private:
  std::vector<std::uint8_t> samples_;
  double lengthMs_;
  std::uint64_t generation_;
};

}  // namespace platform
