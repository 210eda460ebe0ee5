#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Bytes.h"
#include "vorn/data/FileData.h"

namespace cc::vyx::velisse::utils {

using BytesPtr = std::shared_ptr<platform::Bytes>;
// The file that was read (its path and extension) and its bytes.
using LoadFileCallback = std::function<void(const vorn::data::FileData& file, const BytesPtr&)>;

// The whole file at a place (a native path or a file:// URL). Null, and no call, when the file
// does not exist. Read at once: the bytes, handed to the callback before they are returned.
// Read asynchronously: a new empty buffer at once; the callback gets the bytes on a later frame,
// never inside this call, and is not called when the read fails.
BytesPtr LoadFile(const std::string& value, bool isAsync = false, LoadFileCallback callback = {});

}  // namespace cc::vyx::velisse::utils
