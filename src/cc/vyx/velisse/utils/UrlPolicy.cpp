/*
 * Decides which addresses are acceptable by handing the question to the platform's rule; a base
 * for files may also use the file scheme, in either letter case.
 */
#include "cc/vyx/velisse/utils/UrlPolicy.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/net/UrlRule.h"

namespace cc::vyx::velisse::utils {

bool UrlPolicy::isLoopbackHost(std::string_view host) {
  return platform::UrlRule::isLoopbackHost(host);
}

bool UrlPolicy::isSecureOrLoopback(std::string_view url) {
  return platform::UrlRule::isSecureOrLoopback(url);
}

bool UrlPolicy::isTrustedBase(std::string_view url) {
  if (isSecureOrLoopback(url)) return true;
  return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace cc::vyx::velisse::utils
