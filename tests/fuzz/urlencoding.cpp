// Form fields and URL components, decoded and encoded again.
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "platform/io/UrlEncoding.h"

using platform::UrlEncoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = velisse_fuzz::textOf(data, size);
  auto fields = UrlEncoding::decodeFields(text);
  // What is encoded reads back as it was.
  if (UrlEncoding::decodeFields(UrlEncoding::encodeFields(fields)) != fields && !fields.empty())
    std::abort();
  auto component = UrlEncoding::decodeComponent(text);
  if (UrlEncoding::decodeComponent(UrlEncoding::encodeComponent(component)) != component)
    std::abort();
  return 0;
}
