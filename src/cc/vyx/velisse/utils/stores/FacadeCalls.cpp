/*
 * Holds one process-wide hook and passes it the name of each recorded facade call.
 */
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

namespace {

FacadeCalls::Hook& hook() {
  static FacadeCalls::Hook h;
  return h;
}

}  // namespace

void FacadeCalls::setHook(Hook h) {
  hook() = std::move(h);
}

void FacadeCalls::record(std::string_view call) {
  // The hook is copied before the call, so it may replace or clear itself while running.
  if (auto h = hook()) h(call);
}

}  // namespace cc::vyx::velisse::utils
