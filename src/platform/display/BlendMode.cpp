/*
 * Translates blend modes between names and enum values; matching is exact and case-sensitive, and
 * a name outside the three tested ones becomes Normal, which reads back as "normal".
 */
#include "platform/display/BlendMode.h"

namespace platform {

BlendMode blendModeFromName(const std::string& name) {
  if (name == "add") return BlendMode::Add;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  return BlendMode::Normal;
}

const char* blendModeName(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add:
      return "add";
    case BlendMode::Multiply:
      return "multiply";
    case BlendMode::Screen:
      return "screen";
    case BlendMode::Normal:
      break;
  }
  return "normal";
}

}  // namespace platform
