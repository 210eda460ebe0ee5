#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Bytes.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::media {

// Plays every sound of the application and keeps the playbacks under way, so that a sound can be
// stopped or tested by its source; holds the global sound switch.
//
// Loop counts: 0 plays once, n of 1 and more plays n times in all, a negative count plays until
// stopped. A playback's completion function runs once after its natural end (every loop
// included; also when its file could not be loaded, which ends the playback at once), never
// after stop() or stopAll().
class SoundManager : public utils::design::Singleton {
 public:
  // A sound built into the application, named as it was registered with platform::Sound.
  struct SoundClass {
    std::string name;
    bool operator==(const SoundClass&) const = default;
  };
  // Text: a built-in sound's name (played as its SoundClass), else a file path or a URL.
  using Source =
      std::variant<std::string, SoundClass, std::shared_ptr<platform::Sound>, platform::Bytes>;

  SoundManager() : Singleton(typeid(SoundManager), "vorn.media::SoundManager") {}
  ~SoundManager() override;

  static std::shared_ptr<SoundManager> getInstance() {
    return Singleton::getInstance<SoundManager>();
  }

  // Starts one playback and returns its channel; nothing when the switch is off or no channel
  // can be had. Volume runs from 0 to 1, pan from -1 (left) to 1 (right).
  static std::shared_ptr<platform::SoundChannel> play(const Source& source, int loops = 0,
                                                      double volume = 1, double panning = 0.5,
                                                      std::function<void()> f = {});
  // Stops the oldest playback started from a matching source.
  static void stop(const Source& sound);
  // Stops every playback, newest first.
  static void stopAll();
  static bool contains(const Source& sound);

  // The global switch, on at start; off, nothing new plays (what plays goes on).
  static bool isSound();
  static void setIsSound(bool on);

  // Playbacks under way.
  static std::size_t size();

  void dispose() override;

 private:
  struct Entry {
    Source t;
    std::shared_ptr<platform::SoundChannel> obj;
    std::function<void()> f;
    platform::Listener listener;
  };

  // Sources match by kind and value: texts as text, sound objects by identity.
  static bool matches(const Source& stored, const Source& given);
  static std::shared_ptr<platform::Sound> soundOf(const Source& source);
  void onEnd(platform::SoundChannel* channel);
  void silence(Entry& entry);

  bool isSound_ = true;
  std::vector<Entry> sounds_;
};

}  // namespace vorn::media
