/*
 * Polls a check from run() and ends the operation once met() differs from invent_; the inherited
 * timeout can end it sooner.
 */
#include "vorn/utils/opers/WaitOper.h"

namespace vorn::utils::opers {

WaitOper::WaitOper(Handler checkHandler, platform::Value value, TypeTest type, bool invent)
    : checkHandler_(std::move(checkHandler)),
      value_(std::move(value)),
      type_(std::move(type)),
      invent_(invent) {}

WaitOper::WaitOper(Handler checkHandler, Handler value, TypeTest type, bool invent)
    : checkHandler_(std::move(checkHandler)),
      valueHandler_(std::move(value)),
      type_(std::move(type)),
      invent_(invent) {}

bool WaitOper::met() const {
  // Copies: a check may end this operation, which drops its functions.
  Handler check = checkHandler_;
  platform::Value actual = check.call();
  platform::Value expected;
  if (valueHandler_) {
    Handler value = *valueHandler_;
    // A 0 or false returned here stays a real expected value to be matched; only null falls back
    // to the non-empty test.
    expected = value.call();
  } else if (!value_.isEmpty()) {
    expected = value_;
  }
  bool holds = expected.isNull() ? !actual.isEmpty() : expected.looseEquals(actual);
  // With invent_ set, an actual value of the wrong type therefore ends the wait.
  if (type_ && !type_(actual)) holds = false;
  return holds;
}

void WaitOper::run(int) {
  if (step() != RUN) return;
  auto hold = self();
  if (met() != invent_) result();
}

void WaitOper::dispose() {
  checkHandler_ = Handler();
  valueHandler_.reset();
  value_ = {};
  type_ = nullptr;
  TimeoutOper::dispose();
}

}  // namespace vorn::utils::opers
