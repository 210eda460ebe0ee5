#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/core/Value.h"

namespace vorn::utils {

// A bound call: a function with arguments fixed in advance, or a plain value handed back as it
// is. The binding to an object is what the function captures.
class Handler {
 public:
  using Arguments = std::vector<platform::Value>;
  using Function = std::function<platform::Value(const Arguments&)>;

  Handler() = default;
  // A function of the arguments, of no arguments, returning a value or nothing.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const Arguments&> ||
                                              std::is_invocable_v<F&>>>
  explicit Handler(F function, std::optional<Arguments> para = std::nullopt)
      : function_(wrap(std::move(function))), para_(std::move(para)) {}
  // Any other value, given back by call().
  explicit Handler(platform::Value value) : value_(std::move(value)) {}

  // The function's result with `arguments` when any are given, else with `para`; for a value
  // handler, the value.
  platform::Value call(const Arguments& arguments = {}) const;
  // A function that calls call() with no arguments, as the handler stands now; the same handle
  // every time until destory().
  const std::shared_ptr<std::function<platform::Value()>>& toFunction();
  void destory() { bound_.reset(); }

  bool isFunction() const { return static_cast<bool>(function_); }
  const std::optional<Arguments>& para() const { return para_; }
  void setPara(std::optional<Arguments> para) { para_ = std::move(para); }

 private:
  template <class F>
  static Function wrap(F function) {
    if constexpr (std::is_invocable_v<F&, const Arguments&>) {
      using R = std::invoke_result_t<F&, const Arguments&>;
      if constexpr (std::is_void_v<R>) {
        return [f = std::move(function)](const Arguments& a) mutable {
          f(a);
          return platform::Value();
        };
      } else {
        return
            [f = std::move(function)](const Arguments& a) mutable { return platform::Value(f(a)); };
      }
    } else {
      using R = std::invoke_result_t<F&>;
      if constexpr (std::is_void_v<R>) {
        return [f = std::move(function)](const Arguments&) mutable {
          f();
          return platform::Value();
        };
      } else {
        return [f = std::move(function)](const Arguments&) mutable { return platform::Value(f()); };
      }
    }
  }

  Function function_;
  std::optional<Arguments> para_;
  platform::Value value_;
  std::shared_ptr<std::function<platform::Value()>> bound_;
};

}  // namespace vorn::utils
