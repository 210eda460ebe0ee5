/*
 * One event class serves both single operations and groups, told apart by the type string it is
 * created with. The sender fills the public fields after construction, and clone() carries them
 * along.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace vorn::events {

// Start, end and failure of an operation, or of one child of a group of operations.
class OperationEvent : public platform::Event {
 public:
  // Listeners are matched by these strings, so the child types can be followed without receiving
  // those of the whole operation.
  static constexpr const char* OPERATION_START = "operation_start";
  static constexpr const char* OPERATION_COMPLETE = "operation_complete";
  static constexpr const char* OPERATION_ERROR = "operation_error";
  static constexpr const char* CHILD_OPERATION_START = "child_operation_start";
  static constexpr const char* CHILD_OPERATION_COMPLETE = "child_operation_complete";
  static constexpr const char* CHILD_OPERATION_ERROR = "child_operation_error";

  explicit OperationEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}

  std::string className() const override { return "vorn.events::OperationEvent"; }
  std::shared_ptr<platform::Event> clone() const override {
    // The copy constructor is protected, which std::make_shared could not reach, hence the plain
    // new.
    return std::shared_ptr<platform::Event>(new OperationEvent(*this));
  }

  // The constructor takes no value for these three fields.
  platform::ObjectPtr oper;
  platform::ObjectPtr childOper;
  platform::Value result;

 protected:
  OperationEvent(const OperationEvent& other) = default;
};

}  // namespace vorn::events
