#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "vorn/utils/Handler.h"
#include "vorn/utils/IRunnable.h"

namespace vorn::utils {

// A deferred call that merges the calls made while one is pending: the first call's arguments
// are kept and the later ones dropped. It runs on the next frame (`frame`) or after `inv` ms.
class FunctionCall : public IRunnable, public std::enable_shared_from_this<FunctionCall> {
 public:
  template <class F>
  static std::shared_ptr<FunctionCall> create(F function, bool frame = false,
                                              double inv = std::nan("")) {
    return std::make_shared<FunctionCall>(Handler(std::move(function)), frame, inv);
  }

  FunctionCall(Handler handler, bool frame, double inv);
  ~FunctionCall() override;
  FunctionCall(const FunctionCall&) = delete;
  FunctionCall& operator=(const FunctionCall&) = delete;

  void call(Handler::Arguments arguments = {});
  // The frame pump's tick: leaves the pump, then vaildNow().
  void run(int interval = 0) override;
  // Calls the function with the pending arguments (none when nothing is pending), then returns
  // to idle.
  void vaildNow();

  bool dirty() const { return dirty_; }
  bool frame() const { return frame_; }
  int inv() const { return inv_; }
  Handler& handler() { return handler_; }

 private:
  bool dirty_ = false;
  bool frame_;
  int inv_;
  Handler handler_;
  Handler::Arguments arguments_;
  std::uint64_t timer_ = 0;
};

}  // namespace vorn::utils
