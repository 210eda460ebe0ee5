/*
 * Creates sounds from bytes, files, URLs or registered names and plays them. Bytes are decoded at
 * once, while files and URLs start out loading and later reach finishLoad(), which decodes the
 * data, settles the state, informs waiting channels and dispatches the outcome. Playing a sound
 * that is still loading returns a channel that waits for that moment. Load outcomes are kept out
 * of the creating call, so the caller has time to add listeners. Registered sounds and the URL
 * fetcher live in one library shared by the whole process.
 */
#include "platform/media/Sound.h"

#include <utility>

#include "platform/core/ErrorEvent.h"
#include "platform/net/URLLoader.h"

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <variant>

#include "platform/core/MainLoop.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/SoundMixer.h"

namespace platform {

struct Sound::Library {
  struct BuiltIn {
    std::variant<Bytes, std::string> source;  // the bytes, or a file path
    // Null until the first builtIn() call that needs it; entries backed by a file path leave it
    // null.
    std::shared_ptr<const AudioBuffer> decoded;
  };
  std::unordered_map<std::string, BuiltIn> builtIns;
  UrlFetcher fetcher;
};

Sound::Library& Sound::library() {
  static Library lib;
  return lib;
}

namespace {

std::optional<Sound::Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sound::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

Sound::Sound(const Private&, std::string url) : url_(std::move(url)) {}

Sound::~Sound() = default;

std::shared_ptr<Sound> Sound::loaded(std::shared_ptr<const AudioBuffer> buffer, std::string url) {
  auto sound = std::make_shared<Sound>(Private{}, std::move(url));
  sound->buffer_ = std::move(buffer);
  // Undecodable bytes still give a Sound, in the Failed state, so play() on it returns null.
  sound->state_ = sound->buffer_ ? State::Loaded : State::Failed;
  return sound;
}

std::shared_ptr<Sound> Sound::fromBytes(const Bytes& bytes) {
  return loaded(AudioBuffer::decode(bytes), {});
}

namespace {

// Without an installed fetcher, URLs (http, https and file://) load through a URLLoader.
void fetchWithLoader(const std::string& url, Sound::FetchDone done) {
  auto loader = std::make_shared<URLLoader>();
  // Both listeners share this one function, and the first to fire takes it out, so `done` runs at
  // most once.
  auto finish = std::make_shared<Sound::FetchDone>(std::move(done));
  // A strong pointer inside the loader's own listener would form a cycle and keep the loader alive
  // for good.
  std::weak_ptr<URLLoader> weak = loader;
  loader->addEventListener(Event::COMPLETE, makeListener([weak, finish](Event&) {
                             if (auto l = weak.lock(); l && *finish) {
                               auto call = std::exchange(*finish, nullptr);
                               call(l->bytes());
                             }
                           }));
  loader->addEventListener(ErrorEvent::IO_ERROR, makeListener([finish](Event&) {
                             if (*finish) std::exchange(*finish, nullptr)(std::nullopt);
                           }));
  loader->load(URLRequest(url));
}

}  // namespace

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
  auto sound = std::make_shared<Sound>(Private{}, path);
  // Read on a later turn, so the outcome never arrives inside this call.
  MainLoop::instance().post([weak = std::weak_ptr<Sound>(sound), path] {
    // A sound released before this turn is skipped, and its file isn't read.
    if (auto s = weak.lock()) s->finishLoad(readFile(path));
  });
  return sound;
}

std::shared_ptr<Sound> Sound::fromUrl(const std::string& url) {
  auto sound = std::make_shared<Sound>(Private{}, url);
  auto fetcher = library().fetcher ? library().fetcher : UrlFetcher(fetchWithLoader);
  std::weak_ptr<Sound> weak = sound;
  // Marks the time spent inside the fetcher. A fetcher that answers at once would otherwise finish
  // the load before the caller has the Sound, so such an answer is posted to the main loop
  // instead.
  sound->starting_ = true;
  fetcher(url, [weak](std::optional<Bytes> bytes) {
    auto s = weak.lock();
    if (!s) return;
    if (!s->starting_) {
      s->finishLoad(bytes);
      return;
    }
    MainLoop::instance().post([weak, bytes = std::move(bytes)] {
      if (auto later = weak.lock()) later->finishLoad(bytes);
    });
  });
  sound->starting_ = false;
  return sound;
}

std::shared_ptr<Sound> Sound::load(const std::string& pathOrUrl) {
  auto scheme = pathOrUrl.find("://");
  bool url = scheme != std::string::npos && scheme > 0 && pathOrUrl.find_first_of("/\\") > scheme;
  return url ? fromUrl(pathOrUrl) : fromFile(pathOrUrl);
}

void Sound::registerBuiltIn(const std::string& name, Bytes bytes) {
  // Registering a name again drops its cached decode, but sounds made earlier keep their own share
  // of the old buffer.
  library().builtIns[name] = Library::BuiltIn{std::move(bytes), nullptr};
}

void Sound::registerBuiltInFile(const std::string& name, const std::string& path) {
  library().builtIns[name] = Library::BuiltIn{path, nullptr};
}

void Sound::unregisterBuiltIn(const std::string& name) {
  library().builtIns.erase(name);
}

bool Sound::isBuiltIn(const std::string& name) {
  return library().builtIns.count(name) > 0;
}

std::shared_ptr<Sound> Sound::builtIn(const std::string& name) {
  auto& builtIns = library().builtIns;
  auto it = builtIns.find(name);
  if (it == builtIns.end()) return nullptr;
  auto& entry = it->second;
  // A file entry is read afresh on each call and starts out loading, unlike one registered as
  // bytes.
  if (auto* path = std::get_if<std::string>(&entry.source)) return fromFile(*path);
  // Decoded once and shared; again only when the device changed since.
  SoundMixer::audible();
  if (!entry.decoded || entry.decoded->deviceGeneration() != SoundMixer::deviceGeneration())
    entry.decoded = AudioBuffer::decode(std::get<Bytes>(entry.source));
  // After a failed decode this is a Failed sound, and the next call tries the decode again.
  return loaded(entry.decoded, {});
}

void Sound::setUrlFetcher(UrlFetcher fetcher) {
  library().fetcher = std::move(fetcher);
}

double Sound::length() const {
  return buffer_ ? buffer_->lengthMs() : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops,
                                          const SoundTransform& transform) {
  // A failed sound gives no channel. A loaded one gives a channel only if the mixer starts it, and
  // a loading one gives a channel that waits.
  if (state_ == State::Failed) return nullptr;
  auto channel = SoundChannel::make(startMs, loops, transform);
  if (state_ == State::Loaded) {
    if (!SoundMixer::start(channel, buffer_, false)) return nullptr;
    return channel;
  }
  channel->waitingFor_ = std::static_pointer_cast<Sound>(shared_from_this());
  // The list doesn't keep the channel alive; finishLoad() passes over one that has gone by then.
  waiting_.push_back(channel);
  SoundMixer::addWaiting(channel);
  return channel;
}

void Sound::finishLoad(const std::optional<Bytes>& bytes) {
  // Only the first outcome counts, so a fetcher that reports twice changes nothing.
  if (state_ != State::Loading) return;
  // A channel or listener called below may drop the last outside reference; this one keeps the
  // object alive to the end.
  auto self = shared_from_this();
  buffer_ = bytes ? AudioBuffer::decode(*bytes) : nullptr;
  state_ = buffer_ ? State::Loaded : State::Failed;
  // The state is already settled and the list detached, so a play() made from a callback takes the
  // loaded or failed path and can't disturb the loop.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& weak : waiting)
    if (auto channel = weak.lock()) channel->dataArrived(buffer_);
  // Channels are told before listeners, and after a failed load they receive a null buffer.
  Event done(buffer_ ? Event::COMPLETE : IO_ERROR);
  dispatchEvent(done);
}

}  // namespace platform
