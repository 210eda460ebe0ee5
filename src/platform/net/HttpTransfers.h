#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/core/MainLoop.h"

namespace platform {

// The HTTP transfers in flight, driven without threads: polled once per frame in the loop's Io
// phase, where every callback runs. URLLoader is its user; curl stays inside the source file.
//
// Redirects (301, 302, 303, 307, 308) are followed here, each only to an address that UrlRule
// allows (https, or http on this machine); a form goes on to a 307 or 308 only on its own scheme,
// host and port, since those re-send it whole. 301, 302 and 303 go on as a GET without the form.
// A redirect elsewhere ends the transfer as a failure without a status, as a refused address
// does. A body that grows past its limit ends the transfer at once, as a failure without a
// status or body.
class HttpTransfers {
 public:
  using Id = std::uint64_t;
  static constexpr long kMaxConnectionsPerHost = 6;
  static constexpr int kMaxRedirects = 10;
  static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

  struct Request {
    std::string url;
    bool post = false;
    std::string body;
    double timeoutMs = 0;
    // The most body bytes taken (of each reply on the way, redirects included).
    std::uint64_t maxBytes = kNoLimit;
  };
  struct Outcome {
    long status = 0;    // HTTP status, 0 when none was received
    std::string error;  // transport failure, "" when the exchange completed
    Bytes body;
  };
  struct Callbacks {
    std::function<void()> open;
    std::function<void(std::uint64_t loaded, std::uint64_t total)> progress;
    std::function<void(Outcome)> done;
  };

  static HttpTransfers& instance();
  ~HttpTransfers();
  HttpTransfers(const HttpTransfers&) = delete;
  HttpTransfers& operator=(const HttpTransfers&) = delete;

  // Starts a transfer; 0 with `error` set when it cannot start (malformed URL, a scheme other
  // than http or https). No callback runs inside this call.
  Id start(const Request& request, Callbacks callbacks, std::string& error);
  // No callback of the transfer runs after this. Safe at any time, also during shutdown.
  static void cancel(Id id);
  std::size_t active() const { return transfers_.size(); }

 private:
  struct Transfer;
  struct Multi;
  HttpTransfers();
  static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user);
  void poll();
  void step(const std::shared_ptr<Transfer>& transfer);
  void detach(Transfer& transfer);
  // Starts the next hop of a redirected transfer; false when it ended the transfer instead.
  bool redirect(Transfer& transfer, long status, const std::string& target);
  void aim(Transfer& transfer);
  void drop(Id id);

  std::unique_ptr<Multi> multi_;
  std::map<Id, std::shared_ptr<Transfer>> transfers_;
  Id nextId_ = 1;
  MainLoop::HookId hook_ = 0;
};

}  // namespace platform
