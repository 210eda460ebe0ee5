#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace vorn::events {

// A reply of the HTTP command transport: the command id it was sent with and the reply body.
class RequestEvent : public platform::Event {
 public:
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* REQUEST_TIMEOUT = "request_timeout";

  RequestEvent(std::string type, std::uint32_t cmd, std::string data)
      : Event(std::move(type)), cmd_(cmd), data_(std::move(data)) {}

  std::string className() const override { return "vorn.events::RequestEvent"; }
  std::shared_ptr<platform::Event> clone() const override {
    return std::shared_ptr<platform::Event>(new RequestEvent(*this));
  }

  std::uint32_t cmd() const { return cmd_; }
  const std::string& data() const { return data_; }
  bool isComplete() const { return !data_.empty(); }

 protected:
  RequestEvent(const RequestEvent& other) = default;

 private:
  std::uint32_t cmd_;
  std::string data_;
};

}  // namespace vorn::events
