/*
 * Sends commands as separate HTTP requests through one shared instance and reports how they end.
 * send builds the request and start registers it with its listeners before launching it. The
 * listeners lead to onComplete, onTimeout or onIoError, which first take the entry out of the map
 * through release, so a request has one outcome at most. Each outcome dispatches its event before
 * it calls the sender's own callback.
 */
#include "vorn/net/HttpRequest.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/core/ErrorEvent.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/Diagnostics.h"

namespace vorn::net {

namespace {

// Tracks the one instance: live points to whichever exists, and owner is set once getInstance has
// made or adopted it.
struct Slot {
  HttpRequest* live = nullptr;
  std::shared_ptr<HttpRequest> owner;
  ~Slot() {
    // Releasing the owner in the body lets ~HttpRequest, which reads and clears live through
    // slot(), run while both members still exist.
    auto last = std::move(owner);
    last.reset();
  }
};

Slot& slot() {
  static Slot s;
  return s;
}

// Fields whose values must never reach a log: the password, the request signature, login
// tokens and session ids.
bool isSecret(const std::string& name) {
  static constexpr std::array<const char*, 4> kSecret = {"pwd", "sn", "token", "sessionId"};
  return std::any_of(kSecret.begin(), kSecret.end(), [&](const char* s) { return name == s; });
}

}  // namespace

HttpRequest::HttpRequest() {
  // The check comes before live is set, so a refused construction leaves the existing instance
  // registered.
  if (slot().live) throw std::logic_error("HttpRequest only");
  slot().live = this;
}

HttpRequest::~HttpRequest() {
  if (slot().live == this) slot().live = nullptr;
}

std::shared_ptr<HttpRequest> HttpRequest::getInstance() {
  Slot& s = slot();
  if (!s.live) {
    s.owner = std::make_shared<HttpRequest>();
  } else if (!s.owner) {
    // Constructed by its user: adopt it so that it lives for the process.
    s.owner = std::static_pointer_cast<HttpRequest>(s.live->weak_from_this().lock());
  }
  return s.owner;
}

// The prefix is "POST:" for a GET too. Path "/a" with the fields id=7 and pwd=x gives
// "POST:/a?id=7".
std::string HttpRequest::diagnosticsLine(const std::string& path, const platform::FormFields& data,
                                         const std::vector<std::string>& hidden) {
  std::string line = "POST:" + path;
  if (data.empty()) return line;
  platform::FormFields shown;
  std::copy_if(data.begin(), data.end(), std::back_inserter(shown),
               [&](const platform::FormField& f) {
                 return !isSecret(f.first) &&
                        std::find(hidden.begin(), hidden.end(), f.first) == hidden.end();
               });
  return line + "?" + platform::UrlEncoding::encodeFields(shown);
}

void HttpRequest::send(std::int32_t cmd, const std::string& path, const platform::FormFields& data,
                       bool isPost, const std::vector<std::string>& hidden, Ended ended) {
  platform::URLRequest request(path);
  request.method = isPost ? platform::URLRequest::POST : platform::URLRequest::GET;
  request.data = data;
  bool empty = path.empty() && (isPost || data.empty());
  if (!empty) {
    if (auto sender = getInstance()) sender->start(cmd, std::move(request), std::move(ended));
  }
  // The line is written even when the URL was empty and nothing was sent.
  Diagnostics::write(diagnosticsLine(path, data, hidden));
}

void HttpRequest::start(std::int32_t cmd, platform::URLRequest urlRequest, Ended ended) {
  urlRequest.maxBytes = maxReplyBytes_;
  auto request = std::make_shared<Request>(cmd, std::move(urlRequest));
  // The listeners get a raw key instead of the shared pointer, since a request whose own listeners
  // owned it would never be freed.
  Request* key = request.get();
  // The handlers live on the request and are removed at its outcome; the sender outlives it.
  InFlight entry{request,
                 platform::makeListener([this, key](platform::Event&) { onComplete(key); }),
                 platform::makeListener([this, key](platform::Event&) { onTimeout(key); }),
                 platform::makeListener([this, key](platform::Event& e) { onIoError(key, e); }),
                 std::move(ended)};
  request->addEventListener(platform::Event::COMPLETE, entry.complete);
  request->addEventListener(events::RequestEvent::REQUEST_TIMEOUT, entry.timeout);
  request->addEventListener(platform::ErrorEvent::IO_ERROR, entry.ioError);
  // The entry must be in the map before the request starts, or an outcome reported during the call
  // would find no entry and be dropped.
  requests_.emplace(key, std::move(entry));
  request->request();
}

// The entry is moved out to the caller, which keeps the request alive while its outcome is
// handled. A second outcome for the same key finds nothing and gets nullopt.
std::optional<HttpRequest::InFlight> HttpRequest::release(Request* key) {
  auto it = requests_.find(key);
  if (it == requests_.end()) return std::nullopt;
  InFlight entry = std::move(it->second);
  requests_.erase(it);
  entry.request->removeEventListener(platform::Event::COMPLETE, entry.complete);
  entry.request->removeEventListener(events::RequestEvent::REQUEST_TIMEOUT, entry.timeout);
  entry.request->removeEventListener(platform::ErrorEvent::IO_ERROR, entry.ioError);
  return entry;
}

void HttpRequest::onComplete(Request* key) {
  auto entry = release(key);
  if (!entry) return;
  // A listener may drop the last reference to the sender, so one is held until the callback has
  // returned.
  auto hold = weak_from_this().lock();
  events::RequestEvent reply(events::RequestEvent::COMPLETE,
                             static_cast<std::uint32_t>(entry->request->cmd()),
                             entry->request->data());
  dispatchEvent(reply);
  entry->request->dispose();
  if (entry->ended) entry->ended(Ending::Replied);
}

void HttpRequest::onTimeout(Request* key) {
  auto entry = release(key);
  if (!entry) return;
  auto hold = weak_from_this().lock();
  // The request is disposed before the event goes out, so it is already cancelled when listeners
  // hear of the timeout.
  entry->request->dispose();
  platform::Event timeout(events::RequestEvent::REQUEST_TIMEOUT);
  dispatchEvent(timeout);
  if (entry->ended) entry->ended(Ending::TimedOut);
}

void HttpRequest::onIoError(Request* key, platform::Event& event) {
  auto entry = release(key);
  if (!entry) return;
  auto hold = weak_from_this().lock();
  // The request's own error event is passed on as it is, so the request is disposed after the
  // listeners have seen it.
  dispatchEvent(event);
  entry->request->dispose();
  if (entry->ended) entry->ended(Ending::Failed);
}

}  // namespace vorn::net
