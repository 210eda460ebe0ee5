/*
 * Keeps one process-wide table that maps a name to a shared add-on, so callers and table own it
 * together.
 */
#include "platform/core/NativeAddon.h"

#include <map>

namespace platform {

namespace {
// Built on first use, which lets other static initializers install add-ons too.
std::map<std::string, std::shared_ptr<NativeAddon>>& installed() {
  static std::map<std::string, std::shared_ptr<NativeAddon>> addons;
  return addons;
}
}  // namespace

std::shared_ptr<NativeAddon> NativeAddon::find(const std::string& name) {
  auto& addons = installed();
  auto it = addons.find(name);
  return it == addons.end() ? nullptr : it->second;
}

void NativeAddon::install(const std::string& name, std::shared_ptr<NativeAddon> addon) {
  if (addon)
    installed()[name] = std::move(addon);
  else
    installed().erase(name);
}

}  // namespace platform
