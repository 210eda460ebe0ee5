#pragma once

#include <string_view>

namespace vorn::net {

// Where the transport and the load queue write their diagnostic lines. Every line of the net
// package passes here, so pointing the package at another channel is a change of one function.
// Callers never hand it a password, a key, a login token or a request signature.
class Diagnostics {
 public:
  static void write(std::string_view line);
};

}  // namespace vorn::net
