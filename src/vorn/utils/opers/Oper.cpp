/*
 * Drives an operation from start to end and announces the stages as events. Both result() and
 * fault() run their hook and then go through finish(), which ends the operation, dispatches the
 * event and sets END last; halt() takes only the end() step. Subclasses change the course by
 * overriding execute(), end() or dispose().
 */
#include "vorn/utils/opers/Oper.h"

#include "vorn/events/OperationEvent.h"
#include "vorn/utils/opers/Queue.h"

namespace vorn::utils::opers {

using events::OperationEvent;

Oper::~Oper() = default;

// An own queue wins over the one committed to; the weak link gives null once that queue is gone.
std::shared_ptr<Queue> Oper::queue() const {
  return queue_ ? queue_ : committedTo_.lock();
}

void Oper::dispatchOperationEvent(platform::EventDispatcher& on, const char* type,
                                  const platform::ObjectPtr& oper, const platform::ObjectPtr& child,
                                  const platform::Value& value) {
  OperationEvent event(type);
  event.oper = oper;
  event.childOper = child;
  event.result = value;
  on.dispatchEvent(event);
}

void Oper::execute() {
  auto hold = self();
  dispatchOperationEvent(*this, OperationEvent::OPERATION_START, hold, nullptr);
  if (auto held = queue())
    dispatchOperationEvent(*held, OperationEvent::CHILD_OPERATION_START, held, hold);
  step_ = RUN;
  if (!immediately_) return;
  dispatchOperationEvent(*this, OperationEvent::OPERATION_COMPLETE, hold, nullptr);
  if (auto held = queue())
    dispatchOperationEvent(*this, OperationEvent::CHILD_OPERATION_COMPLETE, held, hold);
}

void Oper::result(const platform::Value& value) {
  auto hold = self();
  resultFunction(value);
  finish(OperationEvent::OPERATION_COMPLETE, value);
}

void Oper::fault(const platform::Value& value) {
  auto hold = self();
  failFunction(value);
  finish(OperationEvent::OPERATION_ERROR, value);
}

void Oper::finish(const char* type, const platform::Value& value) {
  // Disposal or a listener may drop the last outside reference; this one keeps the object alive
  // until step_ is written.
  auto hold = self();
  end(value);
  // The end disposed any held queue, so no child event follows.
  dispatchOperationEvent(*this, type, hold, nullptr, value);
  step_ = END;
}

void Oper::commit(const std::shared_ptr<Queue>& queue) {
  auto target = queue ? queue : Queue::defaultQueue();
  target->commitChild(self());
}

void Oper::halt() {
  auto hold = self();
  end({});
}

void Oper::dispose() {
  committedTo_.reset();
  if (!queue_) return;
  // Moved out first, so a nested dispose() finds queue_ null and stops there.
  auto held = std::move(queue_);
  queue_.reset();
  held->dispose();
}

void Oper::run(int) {}

void Oper::resultFunction(const platform::Value&) {}

void Oper::failFunction(const platform::Value&) {}

void Oper::end(const platform::Value&) {
  dispose();
}

}  // namespace vorn::utils::opers
