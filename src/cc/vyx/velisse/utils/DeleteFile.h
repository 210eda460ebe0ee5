#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// Deletes the file at a place in the storage folder. True when no file is left there (also when
// there was none); an existing file that was deleted leaves a diagnostics line.
bool DeleteFile(const std::string& value);

}  // namespace cc::vyx::velisse::utils
