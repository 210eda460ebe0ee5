/*
 * Judges an address by its text alone, without a name lookup: https passes on its scheme, while
 * http must have a loopback host.
 */
#include "platform/net/UrlRule.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The prefix must already be lower case, as only the text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool UrlRule::isLoopbackHost(std::string_view host) {
  std::string h = lower(host);
  if (h == "localhost" || h == "[::1]") return true;
  if (!h.starts_with("127.")) return false;
  // Keeps out names such as "127.example", which only begin like an address.
  return h.find_first_not_of("0123456789.") == std::string::npos;
}

bool UrlRule::isSecureOrLoopback(std::string_view url) {
  if (startsWithNoCase(url, "https://")) return url.size() > 8;
  if (!startsWithNoCase(url, "http://")) return false;
  std::string_view rest = url.substr(7);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // In "localhost:x@other" the host is "other", yet the cut at ':' below would yield "localhost".
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    // The brackets stay, to match "[::1]"; its inner colons are not a port.
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return isLoopbackHost(host);
}

}  // namespace platform
