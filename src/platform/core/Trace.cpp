/*
 * Writes the text and a newline, then flushes them at once.
 */
#include "platform/core/Trace.h"

#include <cstdio>

namespace platform {

void Trace::write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace platform
