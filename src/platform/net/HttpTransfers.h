#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/core/MainLoop.h"

namespace platform {

// The HTTP transfers in flight, driven without threads: polled once per frame in the loop's Io
// phase, where every callback runs. URLLoader is its user; curl stays inside the source file.
class HttpTransfers {
 public:
  using Id = std::uint64_t;
  static constexpr long kMaxConnectionsPerHost = 6;

  struct Request {
    std::string url;
    bool post = false;
    std::string body;
    double timeoutMs = 0;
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
  void poll();
  void step(const std::shared_ptr<Transfer>& transfer);
  void detach(Transfer& transfer);
  void drop(Id id);

  std::unique_ptr<Multi> multi_;
  std::map<Id, std::shared_ptr<Transfer>> transfers_;
  Id nextId_ = 1;
  MainLoop::HookId hook_ = 0;
};

}  // namespace platform
