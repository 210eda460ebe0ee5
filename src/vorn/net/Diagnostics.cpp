/*
 * Passes each diagnostic line, unchanged, to the platform's trace output.
 */
#include "vorn/net/Diagnostics.h"

#include "platform/Trace.h"

namespace vorn::net {

void Diagnostics::write(std::string_view line) {
  platform::Trace::write(line);
}

}  // namespace vorn::net
