#pragma once

#include <string>
#include <string_view>

namespace vorn::utils {

// The language placeholder of asset paths.
class ReplaceUtil {
 public:
  ReplaceUtil() = delete;

  static constexpr std::string_view LANG = "{lang}";

  // Every run of one or more "{lang}" becomes `language` followed by "/". The framework's
  // current language is passed in by its holder.
  static std::string replacePath(std::string_view value, std::string_view language);
  static std::string replaceFilter(std::string value, std::string_view) { return value; }
};

}  // namespace vorn::utils
