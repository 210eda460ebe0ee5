#pragma once

#include "platform/core/Event.h"

namespace platform {

// A failure carried as text: an I/O error of a load, or a security error.
class ErrorEvent : public Event {
 public:
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* SECURITY_ERROR = "securityError";

  ErrorEvent(std::string type, std::string text, int errorId = 0)
      : Event(std::move(type)), text_(std::move(text)), errorId_(errorId) {}
  std::string className() const override { return "platform::ErrorEvent"; }
  std::shared_ptr<Event> clone() const override {
    return std::shared_ptr<Event>(new ErrorEvent(*this));
  }

  const std::string& text() const { return text_; }
  int errorId() const { return errorId_; }

 protected:
  ErrorEvent(const ErrorEvent& other) = default;

 private:
  std::string text_;
  int errorId_;
};

}  // namespace platform
