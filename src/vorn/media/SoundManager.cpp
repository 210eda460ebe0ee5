/*
 * Starts sounds from several kinds of source and keeps an entry for each playback it started until
 * it ends or is stopped. play turns the source into a sound, starts a channel and records both
 * with the completion function. A natural end comes back through the channel's listener to onEnd,
 * while stop, stopAll and dispose take entries out of the list and silence them without calling
 * that function. The static methods work on the one shared instance.
 */
#include "vorn/media/SoundManager.h"

#include <algorithm>

#include "platform/io/Files.h"

namespace vorn::media {

// Callers may still hold channels, so these are stopped here rather than left to the release of
// the entries.
SoundManager::~SoundManager() {
  for (auto& entry : sounds_) silence(entry);
}

bool SoundManager::isSound() {
  return getInstance()->isSound_;
}

void SoundManager::setIsSound(bool on) {
  getInstance()->isSound_ = on;
}

std::size_t SoundManager::size() {
  return getInstance()->sounds_.size();
}

bool SoundManager::matches(const Source& stored, const Source& given) {
  return stored == given;
}

std::shared_ptr<platform::Sound> SoundManager::soundOf(const Source& source) {
  if (auto* cls = std::get_if<SoundClass>(&source)) return platform::Sound::builtIn(cls->name);
  // A given sound object may be null; play then returns no channel.
  if (auto* sound = std::get_if<std::shared_ptr<platform::Sound>>(&source)) return *sound;
  if (auto* bytes = std::get_if<platform::Bytes>(&source))
    return platform::Sound::fromBytes(*bytes);
  const auto& text = std::get<std::string>(source);
  // A file URL is read from disk directly; other URLs go through the installed URL fetcher.
  if (platform::Files::isFileUrl(text)) {
    if (auto path = platform::Files::pathOf(text)) return platform::Sound::fromFile(path->string());
  }
  return platform::Sound::load(text);
}

std::shared_ptr<platform::SoundChannel> SoundManager::play(const Source& source, int loops,
                                                           double volume, double panning,
                                                           std::function<void()> f) {
  auto self = getInstance();
  if (!self->isSound_) return nullptr;
  Source stored = source;
  if (auto* text = std::get_if<std::string>(&source); text && platform::Sound::isBuiltIn(*text))
    stored = SoundClass{*text};
  auto sound = soundOf(stored);
  if (!sound) return nullptr;
  // A negative count becomes the endless marker, so -1 and -5 behave alike, while 0 and above pass
  // unchanged.
  int plays = loops < 0 ? platform::Sound::LOOP_FOREVER : loops;
  auto channel = sound->play(0, plays, platform::SoundTransform{volume, panning});
  if (!channel) return nullptr;
  // The listener must not keep the manager alive, so it holds it weakly. The raw channel pointer
  // serves as a key that onEnd compares with the entries, which own their channels.
  std::weak_ptr<SoundManager> weak = self;
  platform::SoundChannel* key = channel.get();
  auto listener = platform::makeListener([weak, key](platform::Event&) {
    if (auto manager = weak.lock()) manager->onEnd(key);
  });
  channel->addEventListener(platform::Event::SOUND_COMPLETE, listener);
  self->sounds_.push_back(Entry{std::move(stored), channel, std::move(f), listener});
  return channel;
}

void SoundManager::silence(Entry& entry) {
  entry.obj->removeEventListener(platform::Event::SOUND_COMPLETE, entry.listener);
  entry.obj->stop();
}

void SoundManager::onEnd(platform::SoundChannel* channel) {
  // The completion function may release the manager, so a reference is held until the list has
  // been updated.
  auto hold = weak_from_this().lock();
  auto it = std::find_if(sounds_.rbegin(), sounds_.rend(),
                         [&](const Entry& e) { return e.obj.get() == channel; });
  if (it == sounds_.rend()) return;
  // The function and the channel are copied out because the callback may change the list and
  // invalidate the iterator. The entry itself stays listed while the callback runs, so size()
  // still counts it.
  auto f = it->f;
  auto keep = it->obj;
  silence(*it);
  if (f) f();
  // The function may have started or stopped sounds: find the entry again by its channel.
  auto same = std::find_if(sounds_.begin(), sounds_.end(),
                           [&](const Entry& e) { return e.obj.get() == channel; });
  if (same != sounds_.end()) sounds_.erase(same);
}

void SoundManager::stop(const Source& sound) {
  auto self = getInstance();
  auto& sounds = self->sounds_;
  auto it = std::find_if(sounds.begin(), sounds.end(),
                         [&](const Entry& e) { return matches(e.t, sound); });
  if (it == sounds.end()) return;
  // The entry leaves the list before its channel is stopped, so the list is already up to date if
  // stopping leads back into the manager.
  Entry entry = std::move(*it);
  sounds.erase(it);
  self->silence(entry);
}

void SoundManager::stopAll() {
  auto self = getInstance();
  // The whole list is taken over first, so the loop runs on a local copy that no call into the
  // manager can change.
  auto sounds = std::move(self->sounds_);
  self->sounds_.clear();
  for (auto it = sounds.rbegin(); it != sounds.rend(); ++it) self->silence(*it);
}

bool SoundManager::contains(const Source& sound) {
  const auto& sounds = getInstance()->sounds_;
  return std::any_of(sounds.begin(), sounds.end(),
                     [&](const Entry& e) { return matches(e.t, sound); });
}

void SoundManager::dispose() {
  auto hold = weak_from_this().lock();
  auto sounds = std::move(sounds_);
  sounds_.clear();
  for (auto it = sounds.rbegin(); it != sounds.rend(); ++it) silence(*it);
  Singleton::dispose();
}

}  // namespace vorn::media
