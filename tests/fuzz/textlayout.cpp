// Laying out arbitrary UTF-8, as player names and server texts are.
#include <cstdint>

#include "FuzzInput.h"
#include "platform/core/Unicode.h"
#include "platform/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The cap keeps the cost of one input bounded.
  if (size > 4096) return 0;
  auto text = platform::Unicode::decodeUtf8(velisse_fuzz::textOf(data, size));
  platform::TextFormat format("黑体", 20, 0u, false);
  // The first byte sets a width from 0 to 510, so a width of zero is laid out too; empty input has
  // no first byte and takes 100.
  double width = size ? data[0] * 2.0 : 100.0;
  platform::TextLayout layout(text, format, {width, width, size % 2 == 0});
  for (std::size_t i = 0; i <= text.size(); i += 7) layout.caretAt(i);
  layout.indexAt(width / 2, 10);
  platform::Unicode::encodeUtf8(text);
  return 0;
}
