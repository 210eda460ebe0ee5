#include "cc/vyx/velisse/utils/getIDFA.h"

#include "platform/core/NativeAddon.h"

namespace cc::vyx::velisse::utils {

std::string getIDFA() {
  auto addon = platform::NativeAddon::find(IDFA_ADDON);
  if (!addon) return "";
  try {
    auto answer = addon->call("getIDFA", {});
    return answer.isString() ? answer.toString() : "";
  } catch (...) {
    // An add-on's fault must never reach the game: it only loses the identifier.
    return "";
  }
}

}  // namespace cc::vyx::velisse::utils
