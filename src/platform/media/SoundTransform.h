#pragma once

namespace platform {

// Loudness and placement of one playback.
struct SoundTransform {
  // 0 (silent) to 1 (full); values outside are clamped.
  double volume = 1;
  // -1 (left only) through 0 (centre: both sides full) to 1 (right only); clamped.
  double pan = 0;

  bool operator==(const SoundTransform&) const = default;
};

}  // namespace platform
