// The platform facts' capability text, and the DPI read back from it.
#include <cstdint>

#include "FuzzInput.h"
#include "vorn/system/System.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorn::system::System::dpiOf(velisse_fuzz::textOf(data, size));
  return 0;
}
