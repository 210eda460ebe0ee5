#pragma once

#include <string>
#include <string_view>

namespace vorn::utils::debug {

// Hides the values of secret fields in diagnostic text, so that no password, key, login token
// or request signature reaches a trace, the screen or the monitoring tool, whoever wrote the
// line. It recognises form fields ("pwd=...", up to the next "&" or blank) and JSON members
// ("pwd":"..." or "pwd":123, a bare value also ending at the next "&"); each secret's value is
// found on its own, also inside another's, and becomes "***" (values that overlap, one "***").
class SecretMask {
 public:
  SecretMask() = delete;

  static constexpr const char* kMask = "***";

  static std::string apply(std::string_view text);
  // Field names treated as secret (compared without regard to case).
  static bool isSecretName(std::string_view name);
};

}  // namespace vorn::utils::debug
