#pragma once

#include <string_view>

namespace platform {

// Which addresses may carry data: anything sent or fetched in the clear could be read or changed
// on its way, so plain http is taken only on this machine. Requests are checked before they
// start; the transport holds the redirects it is sent to the same rule.
class UrlRule {
 public:
  // "localhost", "[::1]" or a dotted 127.x address.
  static bool isLoopbackHost(std::string_view host);
  // https, or http to a loopback host (no user part).
  static bool isSecureOrLoopback(std::string_view url);
};

}  // namespace platform
