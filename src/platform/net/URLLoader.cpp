/*
 * Runs one load at a time from request to final event, by way of the disk for file URLs and
 * HttpTransfers for the rest. Both ways meet in the same dispatch helpers, and a load that cannot
 * start posts its failure to the main loop. A listener may call load() or close() from inside an
 * event, so generation_ is compared again after a dispatch before more state is touched. The HTTP
 * callbacks carry no generation and rely on cancel() to silence them.
 */
#include "platform/net/URLLoader.h"

#include "platform/core/ErrorEvent.h"
#include "platform/core/HTTPStatusEvent.h"
#include "platform/core/MainLoop.h"
#include "platform/core/ProgressEvent.h"
#include "platform/io/Files.h"

namespace platform {

URLLoader::~URLLoader() {
  // Matters for a loader that no shared_ptr owns: its callbacks hold a bare this and would
  // otherwise run on a destroyed object.
  if (transfer_) HttpTransfers::cancel(transfer_);
}

// Gives null, without throwing, when no shared_ptr owns the loader; the life_ checks cover that
// case.
std::shared_ptr<URLLoader> URLLoader::self() {
  return std::static_pointer_cast<URLLoader>(weak_from_this().lock());
}

void URLLoader::load(const URLRequest& request) {
  close();
  // close() has already bumped it once: from 4, it makes 5 and this load runs as 6.
  std::uint64_t generation = ++generation_;
  loading_ = true;
  data_.clear();
  bytesLoaded_ = bytesTotal_ = 0;
  httpStatus_ = 0;
  if (Files::isFileUrl(request.url))
    loadFile(request.url, request.maxBytes, generation);
  else
    loadHttp(request, generation);
}

void URLLoader::close() {
  ++generation_;
  loading_ = false;
  if (transfer_) {
    auto id = transfer_;
    // Cleared before the call, so that if dropping the callbacks releases the last reference, the
    // destructor finds 0 and does not cancel again.
    transfer_ = 0;
    HttpTransfers::cancel(id);
  }
}

void URLLoader::loadFile(const std::string& url, std::uint64_t maxBytes, std::uint64_t generation) {
  if (!Files::pathOf(url)) {
    failLater("Malformed file URL", generation);
    return;
  }
  // The posted read holds the loader, as a transfer would.
  auto keep = self();
  std::weak_ptr<char> life = life_;
  Files::readAsync(url, maxBytes, [this, keep, life, generation](std::optional<Bytes> bytes) {
    // life comes first: with keep null the loader may be gone, and generation_ must not be read
    // then.
    if (life.expired() || generation != generation_) return;
    dispatchSimple(Event::OPEN);
    if (generation != generation_) return;
    if (!bytes) {
      fail("File not found or too large");
      return;
    }
    onProgress(bytes->size(), bytes->size());
    if (generation != generation_) return;
    loading_ = false;
    data_ = std::move(*bytes);
    dispatchSimple(Event::COMPLETE);
  });
}

void URLLoader::loadHttp(const URLRequest& request, std::uint64_t generation) {
  HttpTransfers::Request http;
  http.post = request.method == URLRequest::POST;
  http.timeoutMs = request.timeoutMs;
  http.maxBytes = request.maxBytes;
  std::string fields = UrlEncoding::encodeFields(request.data);
  if (http.post) {
    http.url = request.url;
    http.body = std::move(fields);
  } else {
    http.url = request.url;
    // Fields "a=1" turn "/x" into "/x?a=1" and "/x?b=2" into "/x?b=2&a=1".
    if (!fields.empty())
      http.url += (request.url.find('?') == std::string::npos ? "?" : "&") + fields;
  }
  // The callbacks hold the loader until the transfer ends or is cancelled.
  auto keep = self();
  HttpTransfers::Callbacks callbacks;
  callbacks.open = [this, keep] { dispatchSimple(Event::OPEN); };
  callbacks.progress = [this, keep](std::uint64_t loaded, std::uint64_t total) {
    onProgress(loaded, total);
  };
  callbacks.done = [this, keep](HttpTransfers::Outcome outcome) { onDone(std::move(outcome)); };
  std::string error;
  transfer_ = HttpTransfers::instance().start(http, std::move(callbacks), error);
  if (!transfer_) failLater(error, generation);
}

void URLLoader::failLater(std::string text, std::uint64_t generation) {
  auto keep = self();
  std::weak_ptr<char> life = life_;
  MainLoop::instance().post([this, keep, life, text = std::move(text), generation] {
    if (!life.expired() && generation == generation_) fail(text);
  });
}

void URLLoader::onProgress(std::uint64_t loaded, std::uint64_t total) {
  bytesLoaded_ = loaded;
  bytesTotal_ = total;
  ProgressEvent event(ProgressEvent::PROGRESS, loaded, total);
  dispatchEvent(event);
}

void URLLoader::onDone(HttpTransfers::Outcome outcome) {
  // The transfer is over, so a listener that calls load() or close() below must not cancel its id.
  transfer_ = 0;
  std::uint64_t generation = generation_;
  httpStatus_ = static_cast<int>(outcome.status);
  data_ = std::move(outcome.body);
  // A time-out before any reply has an error and status 0, and skips this; an error after a status
  // arrived still reports that status first.
  if (outcome.error.empty() || outcome.status != 0) {
    HTTPStatusEvent status(HTTPStatusEvent::HTTP_STATUS, httpStatus_);
    dispatchEvent(status);
    if (generation != generation_) return;
  }
  if (!outcome.error.empty()) {
    fail(outcome.error);
  } else if (outcome.status >= 400) {
    fail("HTTP status " + std::to_string(outcome.status));
  } else {
    loading_ = false;
    dispatchSimple(Event::COMPLETE);
  }
}

void URLLoader::fail(const std::string& text) {
  // State is settled before the event, so a listener can start the next load from it.
  loading_ = false;
  transfer_ = 0;
  ErrorEvent event(ErrorEvent::IO_ERROR, text);
  dispatchEvent(event);
}

void URLLoader::dispatchSimple(const char* type) {
  Event event(type);
  dispatchEvent(event);
}

}  // namespace platform
