#include "platform/io/Json.h"

namespace platform {

namespace {

// Whether the lists and objects of the text nest deeper than the bound. The text need not be
// JSON: only brackets outside texts count, which is exact for every document the parser takes.
bool nestsDeeperThan(std::string_view text, std::size_t bound) {
  std::size_t depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > bound) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

nlohmann::json Json::parse(std::string_view text) {
  // Walks over decoded values (writing, comparing, converting) recurse once per level, so a
  // hostile document nested deeply enough would end the process; none is worth decoding.
  if (nestsDeeperThan(text, kMaxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

std::string Json::dump(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
