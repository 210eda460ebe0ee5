#pragma once

#include <string_view>

namespace cc::vyx::velisse::utils {

// Which addresses the game may talk to: anything it sends or fetches in the clear could be read
// or changed on its way, so plain http is taken only on this machine. The rule is the platform's
// (platform::UrlRule), which the transport applies to redirects as well.
class UrlPolicy {
 public:
  // "localhost", "[::1]" or a dotted 127.x address.
  static bool isLoopbackHost(std::string_view host);
  // https, or http to a loopback host (no user part).
  static bool isSecureOrLoopback(std::string_view url);
  // A base that files may be fetched from: as above, or a file URL on this machine.
  static bool isTrustedBase(std::string_view url);
};

}  // namespace cc::vyx::velisse::utils
