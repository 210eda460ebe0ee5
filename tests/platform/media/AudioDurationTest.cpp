/*
 * Measures how long WAV and MP3 data plays, in milliseconds, straight from the bytes. A negative
 * result means that the data is no sound.
 */
#include "platform/media/AudioDuration.h"

#include <gtest/gtest.h>

#include "platform/media/TestAudio.h"

using platform::AudioDuration;

TEST(AudioDuration, ReadsWavAndMp3Lengths) {
  struct Case {
    const char* name;
    testaudio::Bytes bytes;
    double ms;
  };
  // The MPEG-2 case works out its own length: 576 samples a frame at 22050 Hz make about 522.45 ms
  // for 20 frames.
  const Case cases[] = {
      {"wav 44.1 kHz stereo 16 bit", testaudio::wav(500), 500},
      {"wav 8 kHz mono 8 bit", testaudio::wav(250, 8000, 1, 8), 250},
      {"mp3 mpeg-1", testaudio::mp3(40), 40 * testaudio::kMp3FrameMs},
      {"mp3 after an ID3 tag", testaudio::mp3(10, true), 10 * testaudio::kMp3FrameMs},
      {"mp3 mpeg-2 mono", testaudio::mp3Mpeg2(20), 20 * 576 * 1000.0 / 22050},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AudioDuration::ofBytes(c.bytes), c.ms, 0.01) << c.name;
  }
}

TEST(AudioDuration, RefusesWhatIsNoSound) {
  testaudio::Bytes text = {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'};
  EXPECT_LT(AudioDuration::ofBytes(text), 0);
  EXPECT_LT(AudioDuration::ofBytes({}), 0);
  // A stray frame sync followed by garbage is not an MP3.
  testaudio::Bytes stray = {0xFF, 0xFB, 0x90, 0x00};
  stray.resize(2000, 0x11);
  EXPECT_LT(AudioDuration::ofBytes(stray), 0);
  // A WAV header without its format chunk has no rate to count with.
  auto wav = testaudio::wav(100);
  // Byte 12 is the "f" of "fmt ", just behind the 12-byte RIFF header, so the chunk is no longer
  // recognised.
  wav[12] = 'x';
  EXPECT_LT(AudioDuration::ofWav(wav), 0);
}

TEST(AudioDuration, CutShortWavLastsAsLongAsWhatIsThere) {
  auto wav = testaudio::wav(1000);
  // Keeps the 44-byte header, which still announces a full second, and 88,200 bytes of samples. At
  // 176,400 bytes a second that is 500 ms.
  wav.resize(44 + 44100 * 4 / 2);
  EXPECT_NEAR(AudioDuration::ofBytes(wav), 500, 0.01);
}
