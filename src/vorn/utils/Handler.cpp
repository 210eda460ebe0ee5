#include "vorn/utils/Handler.h"

namespace vorn::utils {

platform::Value Handler::call(const Arguments& arguments) const {
  if (!function_) return value_;
  if (!arguments.empty()) return function_(arguments);
  return function_(para_ ? *para_ : Arguments{});
}

const std::shared_ptr<std::function<platform::Value()>>& Handler::toFunction() {
  if (!bound_) {
    // The function holds its own copy, so it stays valid when this handler goes.
    bound_ = std::make_shared<std::function<platform::Value()>>(
        [copy = Handler(*this)] { return copy.call(); });
  }
  return bound_;
}

}  // namespace vorn::utils
