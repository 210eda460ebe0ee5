#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/io/UrlEncoding.h"

namespace platform {

// What a URLLoader fetches: a URL, a method and, for forms, ordered fields.
class URLRequest {
 public:
  static constexpr const char* GET = "GET";
  static constexpr const char* POST = "POST";
  static constexpr std::uint64_t NO_LIMIT = std::numeric_limits<std::uint64_t>::max();

  URLRequest() = default;
  explicit URLRequest(std::string url) : url(std::move(url)) {}

  std::string url;
  // GET puts the fields after "?" (or "&" when the URL has a query); POST sends them as the
  // URL-encoded body.
  std::string method = GET;
  FormFields data;
  // Milliseconds of the monotonic clock from load() to giving up with "ioError"; 0 waits forever.
  double timeoutMs = 0;
  // The most bytes the reply (or file) may have: a load past it stops as soon as that shows and
  // ends with "ioError", keeping nothing.
  std::uint64_t maxBytes = NO_LIMIT;
};

}  // namespace platform
