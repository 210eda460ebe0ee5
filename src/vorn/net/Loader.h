#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/net/URLLoader.h"
#include "vorn/data/FileData.h"
#include "vorn/events/EventDispatcher.h"

namespace vorn::net {

// Loads one source at a time into bytes: a URL fetched with a GET ("url"), a file read at once
// ("file", whose events are all dispatched inside load()) or a file read asynchronously
// ("fileAsync"). Files are named by an absolute native path or a file:// URL; "url" also takes
// file:// URLs. Events: "progress", "complete" and "ioError", and in "url" mode also "open" and
// "httpStatus". fileData()'s bytes are set only while "complete" is being dispatched.
// A load that cannot start (a missing file, a malformed URL) ends with "ioError" like any other
// failed load.
class Loader : public events::EventDispatcher {
 public:
  static constexpr const char* URL = "url";
  static constexpr const char* FILE = "file";
  static constexpr const char* FILE_ASYNC = "fileAsync";

  // With a source given, starts loading it in "url" mode.
  explicit Loader(const std::string& source = "");
  ~Loader() override;

  std::string className() const override { return "vorn.net::Loader"; }

  // Nothing when the source is empty or is the one being loaded now; a load of another source
  // while one is under way replaces it. A source of more than maxBytes fails with "ioError" as
  // soon as that shows, and so do its repeats.
  void load(const std::string& source, const std::string& type = URL,
            std::uint64_t maxBytes = platform::URLRequest::NO_LIMIT);
  // Starts the load of fileData()'s path again on the stream under way; without one it only
  // writes a line to the developer trace.
  void repeatLoad(const std::string& type = URL);
  // Cancels a load under way; no event of it follows.
  void close();
  // Drops every listener, cancels a load under way and drops the file record with its bytes.
  void dispose() override;

  std::int32_t bytesLoaded() const { return static_cast<std::int32_t>(bytesLoaded_); }
  std::int32_t bytesTotal() const { return static_cast<std::int32_t>(bytesTotal_); }
  // bytesLoaded / bytesTotal; not a number while both are 0.
  double percent() const;
  // Milliseconds of the framework clock since the load started (or its connection opened).
  std::int32_t progressTime() const;
  // The estimated remaining milliseconds; 0 while nothing has arrived.
  std::int32_t progressNeedTime() const;
  // The last load completed.
  bool isLoad() const { return isLoad_; }
  bool loading() const { return stream_ != Stream::None; }
  const data::FileDataPtr& fileData() const { return fileData_; }

 private:
  enum class Stream { None, Url, File };

  void openStream(Stream kind);
  void startUrl();
  void startFile(bool async);
  void onUrlEvent(platform::Event& event);
  void onProgress(std::uint64_t loaded, std::uint64_t total, platform::Event& event);
  void complete(platform::Bytes bytes);
  void fail(platform::Event& error);
  void closeStream();

  std::string source_;
  data::FileDataPtr fileData_ = std::make_shared<data::FileData>();
  std::uint32_t bytesLoaded_ = 0;
  std::uint32_t bytesTotal_ = 0;
  std::uint32_t startTime_ = 0;
  bool isLoad_ = false;
  std::uint64_t maxBytes_ = platform::URLRequest::NO_LIMIT;

  Stream stream_ = Stream::None;
  std::shared_ptr<platform::URLLoader> url_;
  platform::Listener urlListener_;
  // Bumped whenever a load starts or stops, so a file read of an older load is ignored.
  std::uint64_t generation_ = 0;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

using LoaderPtr = std::shared_ptr<Loader>;

}  // namespace vorn::net
