#include "platform/net/HttpTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Value.h"

namespace platform {

namespace {

// Set while the one instance exists, so a loader released during shutdown cancels nothing.
HttpTransfers* liveInstance = nullptr;

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Bytes*>(user);
  body->insert(body->end(), data, data + size * count);
  return size * count;
}

// Only plain web requests leave the device; other schemes are refused before anything starts.
bool checkUrl(const std::string& url, std::string& error) {
  CURLU* parsed = curl_url();
  if (!parsed) {
    error = "Out of memory";
    return false;
  }
  bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  if (ok) ok = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  std::string name = scheme ? scheme : "";
  curl_free(scheme);
  curl_url_cleanup(parsed);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!ok) {
    error = "Malformed URL";
    return false;
  }
  if (name != "http" && name != "https") {
    error = "Unsupported URL scheme";
    return false;
  }
  return true;
}

}  // namespace

struct HttpTransfers::Multi {
  CURLM* handle = nullptr;
};

struct HttpTransfers::Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Callbacks callbacks;
  Bytes body;
  char errorText[CURL_ERROR_SIZE] = {};
  bool hasDeadline = false;
  double deadline = 0;
  double timeoutMs = 0;
  bool opened = false;
  bool finished = false;
  Outcome outcome;
  std::uint64_t total = 0;
  std::uint64_t reportedLoaded = 0;
  std::uint64_t reportedTotal = 0;
};

HttpTransfers& HttpTransfers::instance() {
  static HttpTransfers transfers;
  return transfers;
}

HttpTransfers::HttpTransfers() : multi_(std::make_unique<Multi>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_->handle = curl_multi_init();
  curl_multi_setopt(multi_->handle, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
  hook_ = MainLoop::instance().addHook(MainLoop::Phase::Io, [this] { poll(); });
  liveInstance = this;
}

HttpTransfers::~HttpTransfers() {
  liveInstance = nullptr;
  MainLoop::instance().removeHook(hook_);
  auto doomed = std::move(transfers_);
  transfers_.clear();
  for (auto& [id, transfer] : doomed) detach(*transfer);
  doomed.clear();
  curl_multi_cleanup(multi_->handle);
  curl_global_cleanup();
}

HttpTransfers::Id HttpTransfers::start(const Request& request, Callbacks callbacks,
                                       std::string& error) {
  if (!checkUrl(request.url, error)) return 0;
  auto transfer = std::make_shared<Transfer>();
  CURL* easy = curl_easy_init();
  if (!easy) {
    error = "Out of memory";
    return 0;
  }
  transfer->easy = easy;
  transfer->callbacks = std::move(callbacks);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // The loop is single-threaded and owns its signals; curl must not raise SIGALRM or SIGPIPE.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "velisse/1.0");
  // Without this curl holds bodies over 1 MB back for a "100 Continue" that servers rarely send.
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  if (request.post) {
    transfer->headers = curl_slist_append(
        transfer->headers, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
    error = "Cannot start the transfer";
    detach(*transfer);
    return 0;
  }
  transfer->id = nextId_++;
  transfer->timeoutMs = request.timeoutMs;
  if (request.timeoutMs > 0) {
    transfer->hasDeadline = true;
    transfer->deadline = Clock::monotonicMs() + request.timeoutMs;
  }
  transfers_.emplace(transfer->id, transfer);
  return transfer->id;
}

void HttpTransfers::cancel(Id id) {
  if (liveInstance) liveInstance->drop(id);
}

void HttpTransfers::detach(Transfer& transfer) {
  if (transfer.easy) {
    curl_multi_remove_handle(multi_->handle, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  curl_slist_free_all(transfer.headers);
  transfer.headers = nullptr;
}

void HttpTransfers::drop(Id id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  auto transfer = it->second;
  transfers_.erase(it);
  detach(*transfer);
}

void HttpTransfers::poll() {
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_->handle, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_->handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    CURLcode result = msg->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer->total = length > 0 ? static_cast<std::uint64_t>(length) : transfer->body.size();
    transfer->finished = true;
    transfer->outcome.status = status;
    if (result != CURLE_OK)
      transfer->outcome.error =
          transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
    detach(*transfer);
  }
  // Callbacks may start and cancel transfers; walk the ones present now.
  std::vector<std::shared_ptr<Transfer>> present;
  present.reserve(transfers_.size());
  for (auto& [id, transfer] : transfers_) present.push_back(transfer);
  for (auto& transfer : present) step(transfer);
}

void HttpTransfers::step(const std::shared_ptr<Transfer>& transfer) {
  auto alive = [&] { return transfers_.count(transfer->id) != 0; };
  if (!alive()) return;
  if (!transfer->opened) {
    transfer->opened = true;
    if (transfer->callbacks.open) transfer->callbacks.open();
    if (!alive()) return;
  }
  if (!transfer->finished && transfer->easy) {
    curl_off_t length = -1;
    curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer->total = length > 0 ? static_cast<std::uint64_t>(length) : 0;
  }
  std::uint64_t loaded = transfer->body.size();
  if (loaded != transfer->reportedLoaded || transfer->total != transfer->reportedTotal) {
    transfer->reportedLoaded = loaded;
    transfer->reportedTotal = transfer->total;
    if (transfer->callbacks.progress) transfer->callbacks.progress(loaded, transfer->total);
    if (!alive()) return;
  }
  if (transfer->finished) {
    drop(transfer->id);
    Outcome outcome = std::move(transfer->outcome);
    outcome.body = std::move(transfer->body);
    auto done = std::move(transfer->callbacks.done);
    transfer->callbacks = {};
    if (done) done(std::move(outcome));
    return;
  }
  if (transfer->hasDeadline && Clock::monotonicMs() >= transfer->deadline) {
    drop(transfer->id);
    Outcome outcome;
    outcome.error = "Timed out after " + numberToText(transfer->timeoutMs) + " ms";
    auto done = std::move(transfer->callbacks.done);
    transfer->callbacks = {};
    if (done) done(std::move(outcome));
  }
}

}  // namespace platform
