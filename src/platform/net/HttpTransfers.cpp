/*
 * Runs HTTP transfers on curl's multi interface without threads or blocking. start() checks the
 * URL, sets up a curl handle and files the transfer under an id; a main loop hook then calls
 * poll(), which lets curl move data, settles finished hops and follows redirects itself. After
 * that, step() reports to each transfer in the order open, progress, done. Callbacks run from
 * step(), outside curl's own calls, so they may start or cancel transfers. A cancelled transfer
 * leaves the map and hears nothing more.
 */
#include "platform/net/HttpTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Value.h"
#include "platform/net/UrlRule.h"

namespace platform {

namespace {

// Set while the one instance exists, so a loader released during shutdown cancels nothing.
HttpTransfers* liveInstance = nullptr;

// Takes unsigned char because tolower() is undefined for negative values, which bytes above 127
// can be in a plain char.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The scheme, host and port of a URL as curl reads it; nothing when it is no URL.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

std::optional<Origin> originOf(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return std::nullopt;
  std::optional<Origin> origin;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
      char* text = nullptr;
      if (curl_url_get(parsed, which, &text, flags) != CURLUE_OK) return std::nullopt;
      std::string value = text ? text : "";
      curl_free(text);
      return lower(value);
    };
    auto scheme = part(CURLUPART_SCHEME, 0);
    auto host = part(CURLUPART_HOST, 0);
    auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (scheme && host && port) origin = Origin{*scheme, *host, *port};
  }
  curl_url_cleanup(parsed);
  return origin;
}

// Only plain web requests leave the device; other schemes are refused before anything starts.
bool checkUrl(const std::string& url, std::string& error) {
  auto origin = originOf(url);
  if (!origin) {
    error = "Malformed URL";
    return false;
  }
  if (origin->scheme != "http" && origin->scheme != "https") {
    error = "Unsupported URL scheme";
    return false;
  }
  return true;
}

// Other 3xx replies, such as 304, are not followed and end as ordinary replies with their status.
bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

struct HttpTransfers::Multi {
  CURLM* handle = nullptr;
};

// One request over all its hops. curl holds raw pointers to this object and its error buffer, so
// it must stay at one address until detach() has cleaned up the handle; shared pointers keep it
// alive while callbacks run.
struct HttpTransfers::Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  // curl uses this list without copying it, so it is freed after the handle is cleaned up or when
  // aim() replaces it.
  curl_slist* headers = nullptr;
  Callbacks callbacks;
  // The hop under way: its address, and the form while it is still sent.
  std::string url;
  bool post = false;
  std::string form;
  int redirects = 0;
  std::uint64_t maxBytes = kNoLimit;
  // Raised inside curl's write callback and read by poll(), which would otherwise see just a
  // generic write error.
  bool tooLarge = false;
  Bytes body;
  char errorText[CURL_ERROR_SIZE] = {};
  bool hasDeadline = false;
  double deadline = 0;
  double timeoutMs = 0;
  bool opened = false;
  bool finished = false;
  Outcome outcome;
  std::uint64_t total = 0;
  // The figures last given to the progress callback; step() stays silent while neither changes.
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

// No done callback runs here. Destroying the callbacks may release objects that call cancel(),
// which is why the live pointer is cleared first and the map emptied before the transfers go. The
// easy handles leave the multi handle before it is cleaned up.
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

// A chunk that crosses the limit is dropped whole: with a limit of 100 and 90 bytes held, 11 more
// are refused and 10 accepted. The body therefore never exceeds the limit, and the subtraction
// cannot wrap.
std::size_t HttpTransfers::appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Stopped at the first byte past the limit; curl ends the transfer on a short count.
  if (n > transfer->maxBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.insert(transfer->body.end(), data, data + n);
  return n;
}

// Returns 0 with `error` set when the transfer cannot begin, and then calls no callback. On
// success nothing is sent yet; the first poll() does that.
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
  transfer->url = request.url;
  transfer->post = request.post;
  transfer->form = request.body;
  transfer->maxBytes = request.maxBytes;
  // Lets poll() get from a finished curl handle back to its transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfers::appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // The loop is single-threaded and owns its signals; curl must not raise SIGALRM or SIGPIPE.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are checked and followed by poll(), never by curl on its own.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "velisse/1.0");
  // An announced length past the limit ends the transfer before any of the body arrives.
  if (request.maxBytes < static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max()))
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  aim(*transfer);
  if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
    error = "Cannot start the transfer";
    detach(*transfer);
    return 0;
  }
  transfer->id = nextId_++;
  transfer->timeoutMs = request.timeoutMs;
  // Zero or less means no deadline. The deadline is set once and redirect() leaves it alone, so it
  // covers all hops together: started at 1000 with 5000 ms, the transfer times out at the first
  // poll from 6000 on.
  if (request.timeoutMs > 0) {
    transfer->hasDeadline = true;
    transfer->deadline = Clock::monotonicMs() + request.timeoutMs;
  }
  transfers_.emplace(transfer->id, transfer);
  return transfer->id;
}

// Points the handle at the current hop, for the first request and for each redirect. The handle
// must be outside the multi handle meanwhile, since the old header list is freed before the new
// one is set.
void HttpTransfers::aim(Transfer& transfer) {
  CURL* easy = transfer.easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_slist_free_all(transfer.headers);
  transfer.headers = nullptr;
  // Without this curl holds bodies over 1 MB back for a "100 Continue" that servers rarely send.
  transfer.headers = curl_slist_append(transfer.headers, "Expect:");
  if (transfer.post) {
    transfer.headers = curl_slist_append(
        transfer.headers, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size goes first because curl copies the form on the next call and would otherwise
    // measure it up to the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer.form.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, transfer.form.c_str());
  } else {
    // Needed on a reused handle too: a form answered with 303 continues as a GET, and this undoes
    // the POST setting.
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
}

// True means the transfer is back in the multi handle with the new address and is not finished.
// False leaves the reason in the outcome, and poll() ends the transfer with it.
bool HttpTransfers::redirect(Transfer& transfer, long status, const std::string& target) {
  auto refuse = [&](const char* why) {
    transfer.outcome.error = why;
    return false;
  };
  if (++transfer.redirects > kMaxRedirects) return refuse("Too many redirects");
  if (!UrlRule::isSecureOrLoopback(target)) return refuse("Redirect to a refused address");
  // 307 and 308 keep the method and the form; after 301, 302 or 303 the form is dropped and the
  // next hop is a GET.
  bool resendsForm = transfer.post && (status == 307 || status == 308);
  if (resendsForm) {
    auto from = originOf(transfer.url), to = originOf(target);
    // The whole origin must match, so a form is not resent even from http to https on the same
    // host.
    if (!from || !to || !(*from == *to)) return refuse("Redirect of a form to another host");
  } else {
    transfer.post = false;
    transfer.form.clear();
  }
  // A finished handle has to be removed and added again before curl will run it a second time.
  curl_multi_remove_handle(multi_->handle, transfer.easy);
  transfer.url = target;
  // Drops the redirect page, so the size limit counts each hop's body afresh; the swap also gives
  // the memory back.
  Bytes().swap(transfer.body);
  aim(transfer);
  if (curl_multi_add_handle(multi_->handle, transfer.easy) != CURLM_OK)
    return refuse("Cannot follow the redirect");
  return true;
}

void HttpTransfers::cancel(Id id) {
  if (liveInstance) liveInstance->drop(id);
}

// May run twice on one transfer: poll() calls it at the end of the transfer and drop() again
// later, when the null pointers make it do nothing.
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
  // Keeps the transfer alive past the erase. Callbacks released afterwards may cancel the same id,
  // which is then no longer found.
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
    // Copied out now because the message is no longer valid once the handle leaves the multi
    // handle, which both redirect() and detach() cause.
    CURL* easy = msg->easy_handle;
    CURLcode result = msg->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    if (result == CURLE_OK && isRedirect(status))
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (location && redirect(*transfer, status, location)) continue;
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Without an announced length the bytes received serve as the total: a 500-byte reply of
    // unknown length ends at 500 of 500.
    transfer->total = length > 0 ? static_cast<std::uint64_t>(length) : transfer->body.size();
    transfer->finished = true;
    transfer->outcome.status = status;
    // A redirect that redirect() declined, or a body past its limit, ends without a status and
    // keeps nothing.
    bool refused = location != nullptr;
    bool tooLarge = transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED;
    if (tooLarge)
      transfer->outcome.error =
          "Reply larger than " + std::to_string(transfer->maxBytes) + " bytes";
    else if (!refused && result != CURLE_OK)
      transfer->outcome.error =
          transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
    if (refused || tooLarge) {
      transfer->outcome.status = 0;
      Bytes().swap(transfer->body);
    }
    // Frees curl's side just now; the transfer stays in the map until step() has delivered its
    // result.
    detach(*transfer);
  }
  // Callbacks may start and cancel transfers; walk the ones present now.
  std::vector<std::shared_ptr<Transfer>> present;
  present.reserve(transfers_.size());
  for (auto& [id, transfer] : transfers_) present.push_back(transfer);
  for (auto& transfer : present) step(transfer);
}

// Any callback may cancel this very transfer, so the map is checked again after open and progress.
// Open is reported once, before anything else, even when the transfer has already finished or
// failed.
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
  // Tested before the deadline, so a reply completed in the same pass wins over a timeout.
  if (transfer->finished) {
    // Taken out of the map before done runs, so that done may start a new transfer or cancel this
    // id without effect on the result, which is moved into locals first.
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
