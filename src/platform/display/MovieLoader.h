#pragma once

#include <memory>
#include <string>

#include "platform/core/BackgroundTask.h"
#include "platform/core/Bytes.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace platform {

// Loads a `.dbs` movie, from bytes or from a file, reading and decoding it off the main thread.
// The content is a one-frame root MovieClip whose child 0 is the movie, standing playing on its
// frame 1; the root is this loader's one child. Completion comes on a later frame, never inside
// the call: "complete", or "ioError" when the file cannot be read, is damaged, is past a limit
// (MovieFile's, the pixels of all pictures together included, checked before anything is
// decoded) or holds a picture that does not decode (an ErrorEvent with the reason); a failed load
// leaves the previous content as it was. A new load replaces a load under way.
class MovieLoader : public DisplayObjectContainer {
 public:
  static constexpr const char* IO_ERROR = "ioError";

  MovieLoader() = default;
  ~MovieLoader() override;
  std::string className() const override { return "platform::MovieLoader"; }

  void loadBytes(Bytes bytes);
  // A native file path.
  void load(const std::string& path);
  // Cancels a load under way; no event follows.
  void close();
  // Cancels a load under way, stops the movie and drops the content.
  void unload();

  std::shared_ptr<MovieClip> content() const { return content_; }
  // The pixel bytes of the pictures of every movie loaded and still alive in the process,
  // whoever holds them now (the clips keep their pictures after the loader is gone).
  static std::uint64_t pictureBytesAlive();
  bool loading() const { return task_ != nullptr; }

 private:
  struct Outcome;
  void start(std::function<std::optional<Bytes>()> read);
  void finished(Outcome& outcome);

  BackgroundTaskPtr task_;
  std::shared_ptr<MovieClip> content_;
};

using MovieLoaderPtr = std::shared_ptr<MovieLoader>;

}  // namespace platform
