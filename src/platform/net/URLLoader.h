#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/HttpTransfers.h"
#include "platform/net/URLRequest.h"

namespace platform {

// Loads a URL whole, as text or bytes: http and https through the loop's transfers, file://
// from disk. Every event arrives on a later loop turn, never inside load():
//   "open", then "progress" (ProgressEvent) as bytes arrive, then for HTTP "httpStatus"
//   (HTTPStatusEvent), then "complete", or "ioError" (ErrorEvent) for a transport failure, a
//   time-out, an HTTP status of 400 or more, a missing file, a reply or file past the request's
//   maxBytes, a redirect the transport refuses (see HttpTransfers) or a load that could not
//   start. A reply past its limit and a refused redirect send no "httpStatus".
// close() cancels a load under way; no event of it follows. A loader held by a shared_ptr stays
// alive while its load is under way.
class URLLoader : public EventDispatcher {
 public:
  URLLoader() = default;
  ~URLLoader() override;

  std::string className() const override { return "platform::URLLoader"; }

  // Starts a load, cancelling the one under way.
  void load(const URLRequest& request);
  void close();

  bool loading() const { return loading_; }
  // The reply body once "complete" was dispatched (also the body of an error status).
  const Bytes& bytes() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  std::uint64_t bytesLoaded() const { return bytesLoaded_; }
  std::uint64_t bytesTotal() const { return bytesTotal_; }
  // The HTTP status of the last load, 0 before one is known and for files.
  int httpStatus() const { return httpStatus_; }

 private:
  void loadFile(const std::string& url, std::uint64_t maxBytes, std::uint64_t generation);
  void loadHttp(const URLRequest& request, std::uint64_t generation);
  void failLater(std::string text, std::uint64_t generation);
  void onProgress(std::uint64_t loaded, std::uint64_t total);
  void onDone(HttpTransfers::Outcome outcome);
  void fail(const std::string& text);
  void dispatchSimple(const char* type);
  std::shared_ptr<URLLoader> self();

  Bytes data_;
  std::uint64_t bytesLoaded_ = 0;
  std::uint64_t bytesTotal_ = 0;
  int httpStatus_ = 0;
  bool loading_ = false;
  // Bumped by every load() and close(), so deferred work of an older load does nothing.
  std::uint64_t generation_ = 0;
  HttpTransfers::Id transfer_ = 0;
  // Deferred work checks it, so a loader that is not held by a shared_ptr can still be dropped.
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace platform
