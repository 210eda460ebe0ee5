#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/core/NativeAddon.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::utils {

// One store facade's link to its vendor's add-on: the lookup, the status listener and the
// calls, plus the small readers every facade's status handling shares. Diagnostics lines hold
// status codes and call names only, never a payload.
class StoreAddon {
 public:
  using Handler = std::function<void(const std::string& code, const std::string& payload)>;

  // Looks the add-on up and, with `handler`, listens for its "status" events (code, payload).
  // False, with one diagnostics line, when the build has no such add-on.
  bool open(const std::string& name, const Handler& handler);
  bool found() const { return addon_ != nullptr; }
  // The add-on's answer; null when it is absent.
  platform::Value call(const std::string& operation, const std::vector<platform::Value>& args = {});
  // With the add-on: the busy indicator, then the add-on's login operation.
  void login(const std::string& operation, const std::vector<platform::Value>& args = {});
  // Stops listening and forgets the add-on.
  void close();

  // The navigator's busy indicator, when one is installed.
  static void busy(bool show);
  static void trace(std::string_view line);
  // The environment setting, "" when unset.
  static std::string setting(const std::string& name);
  // The text with the first `marker` cut out ("pre" + marker + "tok" gives "pretok"); nothing
  // when the marker is absent.
  static std::optional<std::string> removeMarker(const std::string& text, std::string_view marker);
  // The JSON object the text holds; nothing for anything else.
  static std::optional<nlohmann::json> parseObject(const std::string& text);
  // A login status in JSON: the busy indicator goes, and the payload's object comes back only
  // when its `resultCode` is the channel's success code.
  static std::optional<nlohmann::json> loginAnswer(const std::string& payload, long long success);
  // A member as text: strings as they stand, numbers without a fraction as integers; "" for
  // anything else or an absent member.
  static std::string textOf(const nlohmann::json& object, const std::string& key);
  // A member as an integer when it is a number or a text holding one.
  static std::optional<long long> numberOf(const nlohmann::json& object, const std::string& key);

 private:
  platform::NativeAddonPtr addon_;
  platform::Listener listener_;
};

}  // namespace cc::vyx::velisse::utils
