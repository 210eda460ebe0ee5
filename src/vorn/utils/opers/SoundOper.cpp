/*
 * Turns a source into a sound and plays it, ending the operation at once or when the load does.
 * execute() asks soundAtHand() first; only a path goes on to loadPath() and, with
 * playWhenComplete_, to watch(). From there a shared Load carries what playback needs and refers
 * to the operation weakly. The URL base is shared by all sound operations and read at execution.
 */
#include "vorn/utils/opers/SoundOper.h"

#include "platform/io/Files.h"

namespace vorn::utils::opers {

namespace {

// Built at first use, so it is ready even for callers that run during static initialisation.
std::string& base() {
  static std::string value;
  return value;
}

// The error event as the operation's result: a copy, since the event belongs to its dispatch.
platform::Value errorValue(const platform::Event& event) {
  platform::ObjectPtr copy = event.clone();
  return platform::Value(copy);
}

}  // namespace

// The listeners of one load and what they need; they hold it, and it holds the sound, until
// the load has ended either way.
struct SoundOper::Load {
  std::shared_ptr<platform::Sound> sound;
  std::weak_ptr<Oper> oper;
  int loops = 1;
  platform::SoundTransform transform;
  platform::Listener onComplete;
  platform::Listener onError;

  // Each listener captures the Load that stores it, a cycle that would never be freed; resetting
  // both here breaks it.
  void stopListening() {
    sound->removeEventListener(platform::Event::COMPLETE, onComplete);
    sound->removeEventListener(platform::Sound::IO_ERROR, onError);
    onComplete.reset();
    onError.reset();
  }
};

SoundOper::SoundOper(Source source, bool playWhenComplete, double startTime, int loops,
                     double volume, double panning)
    : source_(std::move(source)),
      playWhenComplete_(playWhenComplete),
      startTime_(startTime),
      loops_(loops),
      transform_{volume, panning} {}

const std::string& SoundOper::urlBase() {
  return base();
}

void SoundOper::setUrlBase(std::string value) {
  base() = std::move(value);
}

// A null return alone does not mean a path; isPath does, and only then is anything loaded.
std::shared_ptr<platform::Sound> SoundOper::soundAtHand(bool& isPath) const {
  isPath = false;
  if (auto* sound = std::get_if<std::shared_ptr<platform::Sound>>(&source_)) return *sound;
  if (auto* cls = std::get_if<media::SoundManager::SoundClass>(&source_))
    return platform::Sound::builtIn(cls->name);
  if (auto* bytes = std::get_if<platform::Bytes>(&source_))
    return platform::Sound::fromBytes(*bytes);
  const auto& text = std::get<std::string>(source_);
  if (platform::Sound::isBuiltIn(text)) return platform::Sound::builtIn(text);
  isPath = true;
  return nullptr;
}

std::shared_ptr<platform::Sound> SoundOper::loadPath(const std::string& path) {
  // A file URL is read from disk; other URLs go through the URL fetcher.
  if (platform::Files::isFileUrl(path)) {
    // A file URL that yields no native path falls through to the fetcher.
    if (auto native = platform::Files::pathOf(path))
      return platform::Sound::fromFile(native->string());
  }
  return platform::Sound::load(path);
}

void SoundOper::play(const std::shared_ptr<platform::Sound>& sound, int loops,
                     const platform::SoundTransform& transform) {
  if (sound) media::SoundManager::play(sound, loops, transform.volume, transform.pan);
}

void SoundOper::execute() {
  auto hold = self();
  Oper::execute();
  bool isPath = false;
  auto sound = soundAtHand(isPath);
  if (!isPath) {
    play(sound, loops_, transform_);
    result();
    return;
  }
  // The two texts are joined as they stand: "snd/" and "a.mp3" give "snd/a.mp3", while "snd" gives
  // "snda.mp3".
  auto loading = loadPath(urlBase() + std::get<std::string>(source_));
  // The path has to be read before this, since source_ now holds a sound and no longer text.
  source_ = loading;
  if (!playWhenComplete_) {
    play(loading, loops_, transform_);
    result();
    return;
  }
  watch(loading);
}

void SoundOper::watch(const std::shared_ptr<platform::Sound>& loading) {
  auto load = std::make_shared<Load>();
  load->sound = loading;
  load->oper = self();
  load->loops = loops_;
  load->transform = transform_;
  load->onComplete = platform::makeListener([load](platform::Event& event) {
    load->stopListening();
    auto oper = load->oper.lock();
    // Listeners hear the load's event before playback starts and before the operation's own end
    // event.
    if (oper) oper->dispatchEvent(event);
    play(load->sound, load->loops, load->transform);
    if (oper) oper->result();
  });
  load->onError = platform::makeListener([load](platform::Event& event) {
    load->stopListening();
    auto oper = load->oper.lock();
    if (!oper) return;
    oper->result(errorValue(event));
  });
  loading->addEventListener(platform::Event::COMPLETE, load->onComplete);
  loading->addEventListener(platform::Sound::IO_ERROR, load->onError);
}

void SoundOper::dispose() {
  source_ = std::string();
  Oper::dispose();
}

}  // namespace vorn::utils::opers
