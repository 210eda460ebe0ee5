/*
 * Gives the store facades a common link to a native add-on, plus helpers for reading its answers.
 * open() finds the add-on and attaches the facade's handler to its status events; call() and
 * login() do nothing until that has succeeded, so facades need no checks of their own. The parsing
 * helpers report bad input as an empty result instead of passing it on.
 */
#include "cc/vyx/velisse/utils/stores/StoreAddon.h"

#include <cmath>
#include <cstdlib>

#include "cc/vyx/velisse/Command.h"
#include "platform/core/StatusEvent.h"
#include "platform/core/Trace.h"
#include "platform/io/Json.h"

namespace cc::vyx::velisse::utils {

bool StoreAddon::open(const std::string& name, const Handler& handler) {
  // Lets go of an earlier add-on first; otherwise its listener would stay attached and could no
  // longer be removed.
  close();
  addon_ = platform::NativeAddon::find(name);
  if (!addon_) {
    trace("store add-on missing: " + name);
    return false;
  }
  if (handler) {
    // The handler is captured by value, so it outlives the caller's argument. The listener itself
    // is kept because close() needs the same object to remove it.
    listener_ = platform::makeListener([handler](platform::Event& event) {
      auto* status = dynamic_cast<platform::StatusEvent*>(&event);
      if (status) handler(status->code(), status->level());
    });
    addon_->addEventListener(platform::StatusEvent::STATUS, listener_);
  }
  return true;
}

platform::Value StoreAddon::call(const std::string& operation,
                                 const std::vector<platform::Value>& args) {
  if (!addon_) return {};
  return addon_->call(operation, args);
}

void StoreAddon::login(const std::string& operation, const std::vector<platform::Value>& args) {
  if (!addon_) return;
  // The bar goes up before the call, so an answer delivered during the call can still take it
  // down.
  busy(true);
  addon_->call(operation, args);
}

void StoreAddon::close() {
  // Must come before the resets, which drop the two pointers it needs. A second close finds both
  // null and does nothing.
  if (addon_ && listener_) addon_->removeEventListener(platform::StatusEvent::STATUS, listener_);
  addon_.reset();
  listener_.reset();
}

void StoreAddon::busy(bool show) {
  if (auto navigator = Command::navigator()) navigator->showProBar(show);
}

void StoreAddon::trace(std::string_view line) {
  platform::Trace::write(line);
}

std::string StoreAddon::setting(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // An unset variable reads as "", because building a string from a null pointer is undefined.
  return value ? value : "";
}

std::optional<std::string> StoreAddon::removeMarker(const std::string& text,
                                                    std::string_view marker) {
  auto at = text.find(marker);
  // Only the first occurrence is cut out, and text before it is kept: "a&k=1" without "k=" gives
  // "a&1". An empty marker would match at 0, so it is refused.
  if (marker.empty() || at == std::string::npos) return std::nullopt;
  return text.substr(0, at) + text.substr(at + marker.size());
}

std::optional<nlohmann::json> StoreAddon::parseObject(const std::string& text) {
  auto json = platform::Json::parse(text);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

std::optional<nlohmann::json> StoreAddon::loginAnswer(const std::string& payload,
                                                      long long success) {
  // Done before any check, so a malformed or refused answer also ends the wait.
  busy(false);
  auto json = parseObject(payload);
  if (!json || numberOf(*json, "resultCode") != success) return std::nullopt;
  return json;
}

std::string StoreAddon::textOf(const nlohmann::json& object, const std::string& key) {
  if (!object.is_object()) return "";
  auto it = object.find(key);
  if (it == object.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number()) {
    double n = it->get<double>();
    // Accepts whole values small enough to be exact in a double and to fit a long long: 7.0 gives
    // "7", while 7.5 and 1e15 give "".
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
      return std::to_string(static_cast<long long>(n));
    }
  }
  return "";
}

// No value is distinct from 0, so callers can tell a missing or malformed field from a real zero.
// 3, 3.0 and "3" all give 3; 3.5, "3a" and "" give nothing.
std::optional<long long> StoreAddon::numberOf(const nlohmann::json& object,
                                              const std::string& key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_float()) {
    double n = it->get<double>();
    if (std::isfinite(n) && n == std::floor(n)) return static_cast<long long>(n);
    return std::nullopt;
  }
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    char* end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (!s.empty() && end && *end == '\0') return n;
  }
  return std::nullopt;
}

}  // namespace cc::vyx::velisse::utils
