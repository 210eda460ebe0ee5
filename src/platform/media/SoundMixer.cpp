/*
 * Keeps the list of playbacks under way and gives those with samples for the open device an
 * SDL_mixer channel, here called a slot. A playback without a slot is timed on the clock. start()
 * fills in the playback and its slot; when a slot stops, the callback raises an atomic flag and
 * touches nothing else. poll() turns flags or elapsed time into reachEnd(), which comes back
 * through remove() to free the slot.
 */
#include "platform/media/SoundMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/MainLoop.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/SoundChannel.h"

namespace platform {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
// Set once the mixer's state is destroyed at exit: singletons torn down later may still stop
// their channels, and must find nothing to do.
bool gone = false;
}  // namespace

struct SoundMixer::State {
  struct Slot {
    // Null marks the slot as free; freeSlot() looks at nothing else.
    SoundChannel* owner = nullptr;
    Mix_Chunk* view = nullptr;  // the samples played, borrowed from the channel's buffer
  };

  ~State() {
    // The audio thread must stop before the flags it writes go away.
    if (open) closeDevice();
    gone = true;
  }

  // The callback goes first so that halting raises no flags, and the channels are halted before
  // their chunks are freed, because the audio thread reads through them.
  void closeDevice() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& slot : slots) {
      if (slot.view) Mix_FreeChunk(slot.view);
      slot = {};
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
    allocated = 0;
  }

  bool tried = false;
  bool open = false;
  // Counts device openings from 1, so the 0 that deviceGeneration() gives for a closed device
  // matches no opening. start() compares it with the buffer's number and keeps samples prepared
  // for another opening off the device.
  std::uint64_t generation = 0;
  int rate = 44100;
  int frameBytes = 4;
  bool timingChosen = false;
  Timing timing = Timing::Clock;
  int allocated = 0;
  std::array<Slot, kMaxChannels> slots{};
  // Set by the audio thread when a channel stops; read and cleared by the main thread.
  std::array<std::atomic<bool>, kMaxChannels> finished{};
  std::vector<std::shared_ptr<SoundChannel>> active;  // in the order they were started
  MainLoop::HookId hook = 0;
};

SoundMixer::State& SoundMixer::state() {
  static State s;
  return s;
}

void SoundMixer::onChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels)
    state().finished[channel].store(true, std::memory_order_release);
}

bool SoundMixer::open(State& s) {
  // Hooked even when the device then fails to open, since silent playbacks also need poll() to
  // report their ends.
  if (!s.hook) s.hook = MainLoop::instance().addHook(MainLoop::Phase::Io, [] { poll(); });
  // One attempt, good or bad, stands until shutdown() clears the mark; a failed device is not
  // retried at every sound.
  if (s.tried) return s.open;
  s.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  s.rate = rate > 0 ? rate : 44100;
  // Bytes of one sample across all output channels: 16-bit stereo gives 16 / 8 * 2 = 4.
  s.frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
  s.allocated = Mix_AllocateChannels(kFirstChannels);
  for (auto& flag : s.finished) flag.store(false);
  Mix_ChannelFinished(onChannelFinished);
  s.open = true;
  ++s.generation;
  if (!s.timingChosen) {
    // The dummy driver consumes samples in real time but nobody hears them: timing its
    // playbacks on the clock lets tests drive them with a ManualClock.
    const char* driver = SDL_GetCurrentAudioDriver();
    bool dummy = driver && std::strcmp(driver, "dummy") == 0;
    s.timing = dummy ? Timing::Clock : Timing::Device;
  }
  return true;
}

bool SoundMixer::audible() {
  return open(state());
}

double SoundMixer::deviceRate() {
  return state().rate;
}
double SoundMixer::deviceFrameBytes() {
  return state().frameBytes;
}
std::uint64_t SoundMixer::deviceGeneration() {
  auto& s = state();
  return s.open ? s.generation : 0;
}

SoundMixer::Timing SoundMixer::timing() {
  auto& s = state();
  open(s);
  return s.open ? s.timing : Timing::Clock;
}

void SoundMixer::setTiming(Timing timing) {
  auto& s = state();
  s.timing = timing;
  s.timingChosen = true;
}

std::size_t SoundMixer::playingCount() {
  return state().active.size();
}

void SoundMixer::stopAll() {
  // A copy, because each stop() erases its channel from the active list.
  auto all = state().active;
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->stop();
}

void SoundMixer::shutdown() {
  auto& s = state();
  // Stopped while the device is still open, so that each slot is released in the normal way. The
  // hook stays installed, and open() does not add a second one.
  stopAll();
  if (s.open) s.closeDevice();
  s.tried = false;
  s.timingChosen = false;
}

void SoundMixer::addWaiting(const std::shared_ptr<SoundChannel>& channel) {
  auto& s = state();
  open(s);
  s.active.push_back(channel);
}

// Needs a buffer that is not null. A false return leaves the phase and the active list untouched;
// a playback that waited keeps slot -1 instead and so ends by the clock.
bool SoundMixer::start(const std::shared_ptr<SoundChannel>& channel,
                       std::shared_ptr<const AudioBuffer> buffer, bool waited) {
  auto& s = state();
  open(s);
  channel->buffer_ = std::move(buffer);
  channel->lengthMs_ = channel->buffer_->lengthMs();
  bool onDevice = s.open && channel->buffer_->deviceGeneration() == s.generation &&
                  !channel->buffer_->samples().empty();
  if (onDevice && !playOnDevice(s, *channel) && !waited) return false;
  channel->phase_ = SoundChannel::Phase::Playing;
  channel->startedAt_ = Clock::monotonicMs();
  // A playback that waited is already listed by addWaiting() and must not be listed twice.
  if (std::find(s.active.begin(), s.active.end(), channel) == s.active.end())
    s.active.push_back(channel);
  return true;
}

int SoundMixer::freeSlot(State& s) {
  for (int i = 0; i < s.allocated; ++i)
    if (!s.slots[i].owner) return i;
  if (s.allocated >= kMaxChannels) return -1;
  // Growth doubles the channels, 16 to 32 and on to 256, and the first new one is returned: with
  // 16 taken, slot 16.
  int first = s.allocated;
  s.allocated = Mix_AllocateChannels(std::min(kMaxChannels, s.allocated * 2));
  return first < s.allocated ? first : -1;
}

bool SoundMixer::playOnDevice(State& s, SoundChannel& channel) {
  int slot = freeSlot(s);
  if (slot < 0) return false;
  const auto& samples = channel.buffer_->samples();
  // Rounded down to a whole frame, so playback cannot begin in the middle of a sample or on the
  // wrong side. At 44100 Hz and 4 bytes a frame, 250 ms is frame 11025, byte 44100.
  double startFrames = std::floor(std::max(0.0, channel.startMs_) * s.rate / 1000);
  std::size_t offset = static_cast<std::size_t>(
      std::min<double>(startFrames * s.frameBytes, static_cast<double>(samples.size())));
  std::size_t length = samples.size() - offset;
  length -= length % s.frameBytes;
  if (length == 0) return true;  // starts at or past the end: timed on the clock, ends at once
  // The chunk points into the samples without copying them; the channel's buffer_ must live until
  // the slot is released.
  Mix_Chunk* view =
      Mix_QuickLoad_RAW(const_cast<Uint8*>(samples.data() + offset), static_cast<Uint32>(length));
  if (!view) return false;
  // Cleared before playing: clearing afterwards could wipe out the end of a very short sound.
  s.finished[slot].store(false);
  Mix_UnregisterAllEffects(slot);
  // SDL_mixer counts the repeats after the first play, so 3 loops become 2, 0 and 1 become 0, and
  // -1 is endless.
  int repeats = channel.loops_ < 0 ? -1 : std::max(1, channel.loops_) - 1;
  if (Mix_PlayChannel(slot, view, repeats) < 0) {
    Mix_FreeChunk(view);
    return false;
  }
  s.slots[slot] = {&channel, view};
  channel.slot_ = slot;
  applyTransform(channel);
  return true;
}

void SoundMixer::applyTransform(const SoundChannel& channel) {
  if (channel.slot_ < 0) return;
  double volume = std::clamp(channel.transform_.volume, 0.0, 1.0);
  double pan = std::clamp(channel.transform_.pan, -1.0, 1.0);
  // NaN passes through the clamps, as every comparison with it is false, and has no defined
  // rounding to an integer.
  if (std::isnan(volume)) volume = 1;
  if (std::isnan(pan)) pan = 0;
  Mix_Volume(channel.slot_, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  auto side = [](double share) {
    return static_cast<Uint8>(std::lround(255 * std::min(1.0, share)));
  };
  // The side panned away from fades and the other stays full: pan 0.5 gives left 128 and right
  // 255, pan 0 gives 255 for both.
  Mix_SetPanning(channel.slot_, side(1 - pan), side(1 + pan));
}

void SoundMixer::releaseSlot(State& s, SoundChannel& channel) {
  int slot = channel.slot_;
  if (slot < 0) return;
  channel.slot_ = -1;
  // After the device closes, or once another playback owns the slot, there is nothing of this
  // channel's left to halt or free.
  if (!s.open || s.slots[slot].owner != &channel) return;
  Mix_HaltChannel(slot);  // calls back at once; the flag is cleared below
  s.finished[slot].store(false);
  Mix_FreeChunk(s.slots[slot].view);
  s.slots[slot] = {};
}

void SoundMixer::remove(SoundChannel& channel) {
  if (gone) return;
  auto& s = state();
  releaseSlot(s, channel);
  auto it = std::find_if(s.active.begin(), s.active.end(),
                         [&](const auto& c) { return c.get() == &channel; });
  if (it != s.active.end()) s.active.erase(it);
}

void SoundMixer::poll() {
  auto& s = state();
  if (s.active.empty()) return;
  double now = Clock::monotonicMs();
  bool byDevice = s.open && s.timing == Timing::Device;
  // Listeners called from reachEnd() may start or stop playbacks, so the loop walks a copy. The
  // phase test then skips those stopped earlier in the same pass, and those still waiting.
  auto pass = s.active;
  for (auto& channel : pass) {
    if (channel->phase_ != SoundChannel::Phase::Playing) continue;
    bool ended;
    if (byDevice && channel->slot_ >= 0) {
      ended = s.finished[channel->slot_].exchange(false, std::memory_order_acquire);
    } else {
      // Also covers playbacks without a slot while the device is open. An endless one has an
      // infinite total and never gets there.
      ended = now - channel->startedAt_ >= channel->totalMs();
    }
    if (ended) channel->reachEnd();
  }
}

}  // namespace platform
