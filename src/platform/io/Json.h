#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// JSON reading and writing that never throws: server replies are outside input.
class Json {
 public:
  // Lists and objects nested deeper than this make a text undecodable.
  static constexpr std::size_t kMaxDepth = 256;

  // The decoded value, or a discarded value (is_discarded()) when the text is not JSON or nests
  // deeper than kMaxDepth.
  static nlohmann::json parse(std::string_view text);
  // Texts holding invalid UTF-8 are written with U+FFFD in place of the bad bytes.
  static std::string dump(const nlohmann::json& value, int indent = -1);
};

}  // namespace platform
