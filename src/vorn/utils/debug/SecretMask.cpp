#include "vorn/utils/debug/SecretMask.h"

#include <array>
#include <cctype>

namespace vorn::utils::debug {

namespace {

constexpr std::array<std::string_view, 12> kSecretNames = {
    "pwd",   "password", "passwd",       "sn",          "sign",      "signature",
    "token", "key",      "access_token", "accesstoken", "sessionid", "session_id"};

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A form field's value runs to the next field, blank or line end.
std::size_t formValueEnd(std::string_view text, std::size_t from) {
  std::size_t end = text.find_first_of("& \t\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// A JSON member's value: a quoted text (with escapes) or a bare token.
std::size_t jsonValueEnd(std::string_view text, std::size_t from, bool quoted) {
  if (!quoted) {
    std::size_t end = text.find_first_of(",}] \t\r\n", from);
    return end == std::string_view::npos ? text.size() : end;
  }
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return text.size();
}

}  // namespace

bool SecretMask::isSecretName(std::string_view name) {
  for (std::string_view secret : kSecretNames) {
    if (secret.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == secret[i];
    if (same) return true;
  }
  return false;
}

std::string SecretMask::apply(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isNameChar(text[i]) || (i > 0 && isNameChar(text[i - 1]))) {
      out.push_back(text[i++]);
      continue;
    }
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && isNameChar(text[nameEnd])) ++nameEnd;
    std::string_view name = text.substr(i, nameEnd - i);
    out.append(name);
    std::size_t at = nameEnd;
    if (!isSecretName(name)) {
      i = at;
      continue;
    }
    if (at < text.size() && text[at] == '=') {
      out.push_back('=');
      std::size_t end = formValueEnd(text, at + 1);
      if (end > at + 1) out.append(kMask);
      i = end;
      continue;
    }
    // "name" : value, with the name in quotes.
    bool quotedName = i > 0 && text[i - 1] == '"' && at < text.size() && text[at] == '"';
    if (!quotedName) {
      i = at;
      continue;
    }
    std::size_t colon = at + 1;
    while (colon < text.size() && (text[colon] == ' ' || text[colon] == '\t')) ++colon;
    if (colon >= text.size() || text[colon] != ':') {
      i = at;
      continue;
    }
    std::size_t value = colon + 1;
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
    out.append(text.substr(at, value - at));
    bool quoted = value < text.size() && text[value] == '"';
    if (quoted) out.push_back('"');
    std::size_t start = value + (quoted ? 1 : 0);
    std::size_t end = jsonValueEnd(text, start, quoted);
    if (end > start) out.append(kMask);
    i = end;
  }
  return out;
}

}  // namespace vorn::utils::debug
