#pragma once

#include <string>

#include "platform/io/UrlEncoding.h"

namespace platform {

// What a URLLoader fetches: a URL, a method and, for forms, ordered fields.
class URLRequest {
 public:
  static constexpr const char* GET = "GET";
  static constexpr const char* POST = "POST";

  URLRequest() = default;
  explicit URLRequest(std::string url) : url(std::move(url)) {}

  std::string url;
  // GET puts the fields after "?" (or "&" when the URL has a query); POST sends them as the
  // URL-encoded body.
  std::string method = GET;
  FormFields data;
  // Milliseconds of the monotonic clock from load() to giving up with "ioError"; 0 waits forever.
  double timeoutMs = 0;
};

}  // namespace platform
