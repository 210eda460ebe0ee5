#pragma once

#include <string>

namespace platform {

// How an object's pixels combine with what lies under them.
enum class BlendMode { Normal, Add, Multiply, Screen };

// "normal", "add", "multiply", "screen"; other names ("layer", ...) draw as normal.
BlendMode blendModeFromName(const std::string& name);
const char* blendModeName(BlendMode mode);

}  // namespace platform
