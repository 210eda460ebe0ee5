#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class SoundChannel;
class AudioBuffer;

// The audio device and every playback under way. Every playback mixes on a channel of its own,
// so music and effects play together.
//
// The device opens on first use (SDL_mixer, 44.1 kHz stereo). When it cannot open, the mixer is
// silent: sounds still load, play and report their ends, timed on Clock::monotonicMs by their
// length, and no call fails. Ends of playbacks are handed from the audio thread by an atomic
// flag per channel and reported in the main loop's Io phase.
class SoundMixer {
 public:
  // How the end of a playback is found: by the device (its audio thread reports that the
  // channel stopped), or by the clock (start time plus length). The default is Device when a
  // real device is open, Clock when silent or on SDL's "dummy" driver, so tests under a
  // ManualClock see ends when they move the clock. Device timing needs an open device.
  enum class Timing { Device, Clock };

  SoundMixer() = delete;

  // Whether an audio device is open (tries to open it the first time).
  static bool audible();
  // Stops every playback, newest first, without any "soundComplete".
  static void stopAll();
  // Playbacks under way, those waiting for their sound's data included.
  static std::size_t playingCount();

  static Timing timing();
  static void setTiming(Timing timing);

  // Stops everything and closes the device; the next use opens it again (for the end of the
  // program and for tests that change the audio driver).
  static void shutdown();

 private:
  friend class AudioBuffer;
  friend class SoundChannel;
  friend class Sound;
  struct State;
  static State& state();
  static bool open(State& s);

  static double deviceRate();
  static double deviceFrameBytes();
  static std::uint64_t deviceGeneration();

  // Takes a playback waiting for its sound's data.
  static void addWaiting(const std::shared_ptr<SoundChannel>& channel);
  // Starts a playback of `buffer`. A new playback that finds no free mixer channel fails
  // (false; nothing is recorded); one that waited for its data goes on timed on the clock.
  static bool start(const std::shared_ptr<SoundChannel>& channel,
                    std::shared_ptr<const AudioBuffer> buffer, bool waited);
  // Forgets a playback, stopping it on the device.
  static void remove(SoundChannel& channel);
  static void applyTransform(const SoundChannel& channel);
  // The Io phase: reports the playbacks that ended.
  static void poll();
  // SDL_mixer's channel-finished callback (audio thread).
  static void onChannelFinished(int channel);
  static int freeSlot(State& s);
  static void releaseSlot(State& s, SoundChannel& channel);
  static bool playOnDevice(State& s, SoundChannel& channel);
};

}  // namespace platform
