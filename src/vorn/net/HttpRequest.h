#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/UrlEncoding.h"
#include "vorn/events/EventDispatcher.h"
#include "vorn/net/Request.h"

namespace vorn::net {

// The sender of the game's server commands: one HTTP request per send, each reply delivered once
// as RequestEvent "complete" with the command id it was sent with, in the order the requests
// end. A request that fails in transport is reported as "ioError", one without a reply after
// 30000 ms as "request_timeout"; neither names the command, and a timed-out request is cancelled
// so its late reply never arrives. A reply longer than maxReplyBytes() is cut off as soon as
// that shows and reported as "ioError". Nothing is queued, merged or retried.
class HttpRequest : public events::EventDispatcher {
 public:
  static constexpr std::uint64_t DEFAULT_MAX_REPLY_BYTES = 16u << 20;

  // The one instance; a second construction while it lives throws "HttpRequest only".
  HttpRequest();
  ~HttpRequest() override;

  std::string className() const override { return "vorn.net::HttpRequest"; }

  // How one request ended, told to its own sender after the event of that end was dispatched.
  enum class Ending { Replied, TimedOut, Failed };
  using Ended = std::function<void(Ending)>;

  // The instance, made here when none was constructed yet.
  static std::shared_ptr<HttpRequest> getInstance();

  // GET puts the fields after "?"; POST sends them as the form body. An empty URL (an empty path
  // with a POST, or with neither fields nor a path) sends nothing and no event follows.
  // `hidden` names fields that stay out of the diagnostics line besides "pwd", "sn", "token" and
  // "sessionId" (the account of an app-store login). `ended`, when given, is called once with how
  // this very request ended, after the transport's event for it.
  static void send(std::int32_t cmd, const std::string& path, const platform::FormFields& data = {},
                   bool isPost = false, const std::vector<std::string>& hidden = {},
                   Ended ended = {});

  // The diagnostics line of a send: "POST:", the path and the fields without the secret ones.
  static std::string diagnosticsLine(const std::string& path, const platform::FormFields& data,
                                     const std::vector<std::string>& hidden = {});

  // Requests sent and not yet ended.
  std::size_t inFlight() const { return requests_.size(); }

  // The longest reply taken, for the requests sent from now on.
  std::uint64_t maxReplyBytes() const { return maxReplyBytes_; }
  void setMaxReplyBytes(std::uint64_t bytes) { maxReplyBytes_ = bytes; }

 private:
  void start(std::int32_t cmd, platform::URLRequest request, Ended ended);
  void onComplete(Request* request);
  void onTimeout(Request* request);
  void onIoError(Request* request, platform::Event& event);
  // Removes the sender's handlers and forgets the request; the caller disposes it.
  struct InFlight {
    RequestPtr request;
    platform::Listener complete;
    platform::Listener timeout;
    platform::Listener ioError;
    Ended ended;
  };
  std::optional<InFlight> release(Request* request);
  // A request in flight is held here from its send to its outcome.
  std::unordered_map<Request*, InFlight> requests_;
  std::uint64_t maxReplyBytes_ = DEFAULT_MAX_REPLY_BYTES;
};

}  // namespace vorn::net
