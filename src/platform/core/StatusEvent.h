/*
 * Carries a code and a level as two strings set at construction, and a clone copies both.
 */
#pragma once

#include "platform/core/Event.h"

namespace platform {

// An outcome report: `level` is "status" for success and "error" for failure.
class StatusEvent : public Event {
 public:
  // The event type and the success level share the same text but are separate arguments: one picks
  // the listeners, the other is data for them.
  static constexpr const char* STATUS = "status";
  static constexpr const char* LEVEL_STATUS = "status";
  static constexpr const char* LEVEL_ERROR = "error";

  // Any text is accepted as level, not just the two constants.
  StatusEvent(std::string type, std::string code, std::string level)
      : Event(std::move(type)), code_(std::move(code)), level_(std::move(level)) {}
  std::string className() const override { return "platform::StatusEvent"; }
  std::shared_ptr<Event> clone() const override {
    return std::shared_ptr<Event>(new StatusEvent(*this));
  }

  const std::string& code() const { return code_; }
  const std::string& level() const { return level_; }

 protected:
  StatusEvent(const StatusEvent& other) = default;

 private:
  std::string code_;
  std::string level_;
};

}  // namespace platform
