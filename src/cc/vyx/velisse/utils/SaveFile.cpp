/*
 * Hands path and bytes to Files::write and returns its result unchanged.
 */
#include "cc/vyx/velisse/utils/SaveFile.h"

#include "platform/io/Files.h"

namespace cc::vyx::velisse::utils {

bool SaveFile(const std::string& value, const platform::Bytes& bayes) {
  return platform::Files::write(value, bayes);
}

}  // namespace cc::vyx::velisse::utils
