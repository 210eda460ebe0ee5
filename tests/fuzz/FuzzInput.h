#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace velisse_fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at its first NUL byte: targets that take two texts read them so.
inline std::pair<std::string_view, std::string_view> split(std::string_view input) {
  auto at = input.find('\0');
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + 1)};
}

}  // namespace velisse_fuzz
