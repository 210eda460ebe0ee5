#pragma once

#include <optional>
#include <type_traits>

#include "vorn/utils/Handler.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Calls a function when started, then ends with result() at once (two passes in a queue).
class FunctionOper : public Oper {
 public:
  explicit FunctionOper(Handler handler = Handler()) : cmd_(std::move(handler)) {}
  // Any callable, bound to `para`; the object it acts on is what it captures.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Handler>>>
  explicit FunctionOper(F function, std::optional<Handler::Arguments> para = std::nullopt)
      : cmd_(std::move(function), std::move(para)) {}

  std::string className() const override { return "vorn.utils.opers::FunctionOper"; }

  void execute() override;
  void dispose() override;

  const Handler& cmd() const { return cmd_; }

 private:
  Handler cmd_;
};

}  // namespace vorn::utils::opers
