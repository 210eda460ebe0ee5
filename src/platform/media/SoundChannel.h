#pragma once

#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class AudioBuffer;
class Sound;

// One playback of a sound. It dispatches "soundComplete" (Event::SOUND_COMPLETE) once, in the
// main loop's Io phase, when it has played to its natural end (every loop included); never after
// stop(). While it plays the mixer holds it, so a caller may drop its reference.
class SoundChannel : public EventDispatcher {
  struct Private {
    explicit Private() = default;
  };

 public:
  SoundChannel(const Private&, double startMs, int loops, const SoundTransform& transform);
  ~SoundChannel() override;

  std::string className() const override { return "platform::SoundChannel"; }

  // Ends the playback at once; nothing is reported. Harmless once ended.
  void stop();
  // Started (or waiting for its sound's data) and neither ended nor stopped.
  bool playing() const { return phase_ == Phase::Waiting || phase_ == Phase::Playing; }
  // Milliseconds into the sound (from the start time, restarting with every loop); it stays
  // where it was after the end or stop().
  double position() const;
  SoundTransform soundTransform() const { return transform_; }
  void setSoundTransform(const SoundTransform& transform);
  // Total plays (see Sound::play).
  int loops() const { return loops_; }

 private:
  friend class Sound;
  friend class SoundMixer;
  enum class Phase { Waiting, Playing, Ended, Stopped };

  // Made by Sound::play.
  static std::shared_ptr<SoundChannel> make(double startMs, int loops,
                                            const SoundTransform& transform);
  // The sound's data arrived (nothing: it failed, and the playback ends at once).
  void dataArrived(std::shared_ptr<const AudioBuffer> buffer);
  // Length of one play from the start time, and of the whole playback (infinite when endless).
  double playMs() const;
  double totalMs() const;
  void reachEnd();

  double startMs_;
  int loops_;
  SoundTransform transform_;
  Phase phase_ = Phase::Waiting;
  std::shared_ptr<Sound> waitingFor_;  // kept alive until its data arrives
  std::shared_ptr<const AudioBuffer> buffer_;
  double lengthMs_ = 0;
  double startedAt_ = 0;  // monotonic ms
  double frozenPosition_ = 0;
  int slot_ = -1;  // mixer channel, -1 when timed on the clock
};

}  // namespace platform
