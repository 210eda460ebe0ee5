#pragma once

#include <string>

#include "platform/core/Bytes.h"

namespace cc::vyx::velisse::utils {

// Writes the whole file at a place in the storage folder, creating its folders. The bytes go to
// a temporary file that then replaces the old one, so a failed write keeps the old file. False
// when the file could not be written.
bool SaveFile(const std::string& value, const platform::Bytes& bayes);

}  // namespace cc::vyx::velisse::utils
