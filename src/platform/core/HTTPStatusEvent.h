/*
 * Carries the status number set at construction to listeners; a clone keeps the same number.
 */
#pragma once

#include "platform/core/Event.h"

namespace platform {

// The HTTP status code of a finished load.
class HTTPStatusEvent : public Event {
 public:
  static constexpr const char* HTTP_STATUS = "httpStatus";

  HTTPStatusEvent(std::string type, int status) : Event(std::move(type)), status_(status) {}
  std::string className() const override { return "platform::HTTPStatusEvent"; }
  std::shared_ptr<Event> clone() const override {
    // The copy constructor is protected, so std::make_shared could not call it, but a member can.
    return std::shared_ptr<Event>(new HTTPStatusEvent(*this));
  }

  int status() const { return status_; }

 protected:
  HTTPStatusEvent(const HTTPStatusEvent& other) = default;

 private:
  int status_;
};

}  // namespace platform
