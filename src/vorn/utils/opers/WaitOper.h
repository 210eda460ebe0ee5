#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Value.h"
#include "vorn/utils/Handler.h"
#include "vorn/utils/opers/TimeoutOper.h"

namespace vorn::utils::opers {

// Waits, polled once per pass of its queue, until a check gives the expected value:
//   actual   = the check's result;
//   expected = nothing when the value is empty (nothing, 0, false, ""), else the value (a
//              function value is called each pass);
//   met      = expected is nothing and actual is not empty, or expected loosely equals actual
//              (the number 1 equals "1" and true); false when a type is given and actual is
//              not of it.
// It ends with result() on the first pass where met differs from invent(): by default when
// the condition holds, with invent() when it stops holding. The timeout of TimeoutOper also
// applies.
class WaitOper : public TimeoutOper {
 public:
  // Whether a value is of the awaited kind.
  using TypeTest = std::function<bool(const platform::Value&)>;

  explicit WaitOper(Handler checkHandler = Handler(), platform::Value value = {},
                    TypeTest type = {}, bool invent = false);
  WaitOper(Handler checkHandler, Handler value, TypeTest type = {}, bool invent = false);

  // A type test for values holding an object of class T.
  template <class T>
  static TypeTest instanceOf() {
    return [](const platform::Value& v) { return v.as<T>() != nullptr; };
  }

  std::string className() const override { return "vorn.utils.opers::WaitOper"; }

  void run(int interval = 0) override;
  void dispose() override;

  bool invent() const { return invent_; }
  // Whether the condition holds now.
  bool met() const;

 private:
  Handler checkHandler_;
  std::optional<Handler> valueHandler_;
  platform::Value value_;
  TypeTest type_;
  bool invent_;
};

}  // namespace vorn::utils::opers
