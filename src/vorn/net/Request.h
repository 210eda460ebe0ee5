#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Timer.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "vorn/events/EventDispatcher.h"

namespace vorn::net {

// One HTTP load tagged with a command id and a time-out. The load's own events ("open",
// "progress", "httpStatus", "complete", "ioError") are dispatched by the request itself; when the
// armed time-out passes first it dispatches "request_timeout" and leaves stopping the load to its
// owner, whose dispose() cancels it. Whoever creates a request disposes it once its load ended.
class Request : public events::EventDispatcher {
 public:
  static constexpr std::int32_t DEFAULT_TIMEOUT = 30000;

  // With a request given, its load starts at once; events still arrive only on later turns.
  explicit Request(std::int32_t cmd, std::optional<platform::URLRequest> request = std::nullopt,
                   std::int32_t t = DEFAULT_TIMEOUT);
  ~Request() override;

  std::string className() const override { return "vorn.net::Request"; }

  // Arms the one-shot time-out of t ms (measured on the monotonic clock) and starts the load
  // when the construction did not; a request is sent once.
  void request();
  // Forgets the request and the reply, cancels a load under way, drops the time-out and every
  // listener. Safe to call more than once and from the request's own handlers.
  void dispose() override;

  std::int32_t cmd() const { return cmd_; }
  // The reply body once "complete" was dispatched.
  const std::string& data() const { return data_; }
  std::int32_t timeout() const { return t_; }
  bool timeoutArmed() const { return time_ != nullptr; }

 private:
  void startLoad();
  void forward(platform::Event& event);
  void onTimeout();
  void stopTimer();
  void stopLoad();

  std::int32_t cmd_;
  std::optional<platform::URLRequest> request_;
  std::int32_t t_;
  std::string data_;
  bool sent_ = false;
  std::shared_ptr<platform::URLLoader> loader_;
  platform::Listener loaderListener_;
  std::shared_ptr<platform::Timer> time_;
  platform::Listener timerListener_;
};

using RequestPtr = std::shared_ptr<Request>;

}  // namespace vorn::net
