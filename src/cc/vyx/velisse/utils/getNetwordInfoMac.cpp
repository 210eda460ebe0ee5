/*
 * Asks the network add-on for its interface list and picks one hardware address out of the JSON
 * answer, turning a missing add-on, an unexpected shape or an exception into "".
 */
#include "cc/vyx/velisse/utils/getNetwordInfoMac.h"

#include "platform/core/JsonObject.h"
#include "platform/core/NativeAddon.h"

namespace cc::vyx::velisse::utils {

namespace {
// The add-on answers a list of interfaces, each an object with "name" and "hardwareAddress".
std::string en0Address(const nlohmann::json& interfaces) {
  if (!interfaces.is_array()) return "";
  for (const auto& entry : interfaces) {
    if (!entry.is_object()) continue;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || *name != "en0") continue;
    auto address = entry.find("hardwareAddress");
    // The first "en0" settles the search: if its address is missing or not a string the result is
    // "", even when a later entry has the same name.
    return address != entry.end() && address->is_string() ? address->get<std::string>() : "";
  }
  return "";
}
}  // namespace

std::string getNetwordInfoMac() {
  auto addon = platform::NativeAddon::find(NETWORK_INFO_ADDON);
  if (!addon) return "";
  try {
    auto answer = addon->call("findInterfaces", {});
    auto list = answer.as<platform::JsonObject>();
    // The cast gives null when the answer is not a JSON object wrapper.
    return list ? en0Address(list->json()) : "";
  } catch (...) {
    return "";
  }
}

}  // namespace cc::vyx::velisse::utils
