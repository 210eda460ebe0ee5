/*
 * Carries one playback from waiting through playing to ended or stopped. The mixer sets it playing
 * and calls reachEnd() when its time is up. Both stop() and reachEnd() freeze the position and
 * leave the mixer, but just reachEnd() dispatches the event. Positions are computed from the
 * monotonic clock, not read from the device.
 */
#include "platform/media/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/SoundMixer.h"

namespace platform {

SoundChannel::SoundChannel(const Private&, double startMs, int loops,
                           const SoundTransform& transform)
    : startMs_(std::isfinite(startMs) ? std::max(0.0, startMs) : 0),
      loops_(loops),
      transform_(transform),
      frozenPosition_(startMs_) {}

SoundChannel::~SoundChannel() = default;

std::shared_ptr<SoundChannel> SoundChannel::make(double startMs, int loops,
                                                 const SoundTransform& transform) {
  return std::make_shared<SoundChannel>(Private{}, startMs, loops, transform);
}

void SoundChannel::stop() {
  if (!playing()) return;
  auto self = weak_from_this().lock();  // the mixer may hold the last reference
  // Read before the phase changes: outside Playing, position() returns the frozen value itself.
  frozenPosition_ = position();
  phase_ = Phase::Stopped;
  waitingFor_.reset();
  SoundMixer::remove(*this);
}

double SoundChannel::position() const {
  if (phase_ != Phase::Playing) return frozenPosition_;
  // A 1000 ms sound started at 200 with three plays has 800 ms per play: after 1000 ms the
  // position is 200 + 200 = 400, and from 2400 ms on it is 1000.
  double play = playMs();
  if (play <= 0) return startMs_;
  double elapsed = Clock::monotonicMs() - startedAt_;
  if (elapsed >= totalMs()) return startMs_ + play;
  return startMs_ + std::fmod(std::max(0.0, elapsed), play);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
  transform_ = transform;
  SoundMixer::applyTransform(*this);
}

void SoundChannel::dataArrived(std::shared_ptr<const AudioBuffer> buffer) {
  auto self = std::static_pointer_cast<SoundChannel>(shared_from_this());
  waitingFor_.reset();
  // stop() may have come during the load; late data must not revive the playback.
  if (phase_ != Phase::Waiting) return;
  if (buffer) {
    SoundMixer::start(self, std::move(buffer), true);
  } else {
    // Nothing to play: the playback is over as soon as it began.
    reachEnd();
  }
}

double SoundChannel::playMs() const {
  return std::max(0.0, lengthMs_ - startMs_);
}

double SoundChannel::totalMs() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return playMs() * std::max(1, loops_);
}

void SoundChannel::reachEnd() {
  // remove() may drop the last other reference, and the event is dispatched after it.
  auto self = weak_from_this().lock();
  frozenPosition_ = phase_ == Phase::Playing ? startMs_ + playMs() : startMs_;
  phase_ = Phase::Ended;
  SoundMixer::remove(*this);
  Event done(Event::SOUND_COMPLETE);
  dispatchEvent(done);
}

}  // namespace platform
