#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An ordered list of form fields (names may repeat; order is kept on the wire).
using FormField = std::pair<std::string, std::string>;
using FormFields = std::vector<FormField>;

// application/x-www-form-urlencoded over UTF-8 bytes.
class UrlEncoding {
 public:
  // Letters, digits and "*-._" stay; a space becomes "+"; every other byte becomes %XX.
  static std::string encodeComponent(std::string_view text);
  // "name=value" pairs joined by "&", in the order given.
  static std::string encodeFields(const FormFields& fields);
  // Reverses both: "+" is a space and %XX a byte; a "%" not followed by two hex digits stays.
  static std::string decodeComponent(std::string_view text);
  static FormFields decodeFields(std::string_view text);
};

}  // namespace platform
