#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class AudioBuffer;

// A sound: compressed data (MP3, WAV and what else SDL_mixer decodes), decoded whole.
//
// Sounds from a file or a URL load on a later turn of the main loop and then dispatch
// "complete", or "ioError" when the data cannot be read or decoded; they can be played while
// they load (the playback starts when the data arrives; when the data cannot be had, the
// playback reports its end at once, so nothing waits for it forever). Sounds from bytes and
// built-in sounds given as bytes are ready at once and dispatch nothing.
class Sound : public EventDispatcher {
  struct Private {
    explicit Private() = default;
  };

 public:
  static constexpr const char* IO_ERROR = "ioError";
  // Plays so often that it never ends by itself in practice (loops < 0 means the same).
  static constexpr int LOOP_FOREVER = -1;

  using Bytes = std::vector<std::uint8_t>;
  using FetchDone = std::function<void(std::optional<Bytes>)>;
  // Fetches a URL and calls `done` once on the main thread with the body, or nothing on failure.
  using UrlFetcher = std::function<void(const std::string& url, FetchDone done)>;

  enum class State { Loading, Loaded, Failed };

  explicit Sound(const Private&, std::string url = {});
  ~Sound() override;

  std::string className() const override { return "platform::Sound"; }

  static std::shared_ptr<Sound> fromFile(const std::string& path);
  // Through the installed URL fetcher, else through a URLLoader.
  static std::shared_ptr<Sound> fromUrl(const std::string& url);
  // A URL when the text has a scheme ("scheme://"), else a file path.
  static std::shared_ptr<Sound> load(const std::string& pathOrUrl);
  // Decoded now: State::Failed (and nothing to play) when the bytes are no sound.
  static std::shared_ptr<Sound> fromBytes(const Bytes& bytes);

  // Sounds built into the application, by name.
  static void registerBuiltIn(const std::string& name, Bytes bytes);
  static void registerBuiltInFile(const std::string& name, const std::string& path);
  static void unregisterBuiltIn(const std::string& name);
  static bool isBuiltIn(const std::string& name);
  // A new sound of the built-in name; nothing when no such sound is registered.
  static std::shared_ptr<Sound> builtIn(const std::string& name);

  // Installs how URLs are fetched (the URL loader); an empty function removes it.
  static void setUrlFetcher(UrlFetcher fetcher);

  // Starts a playback `startMs` into the sound. `loops` is the total number of plays: 0 and 1
  // both play once, n plays n times (each play from startMs), and a negative count plays until
  // stopped. Nothing when the sound failed to load or no mixer channel is free.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1,
                                     const SoundTransform& transform = {});

  State state() const { return state_; }
  // Milliseconds of sound; 0 until loaded.
  double length() const;
  // The path or URL it was loaded from ("" for bytes).
  const std::string& url() const { return url_; }

 private:
  struct Library;
  static Library& library();
  static std::shared_ptr<Sound> loaded(std::shared_ptr<const AudioBuffer> buffer, std::string url);
  // The data arrived (nothing: it could not be had).
  void finishLoad(const std::optional<Bytes>& bytes);

  std::string url_;
  State state_ = State::Loading;
  std::shared_ptr<const AudioBuffer> buffer_;
  std::vector<std::weak_ptr<SoundChannel>> waiting_;
  bool starting_ = false;  // inside fromUrl: a fetcher answering at once is deferred
};

}  // namespace platform
