/*
 * Layers one text format over another member by member, and fills a format's gaps by merging it
 * over fixed defaults.
 */
#include "platform/text/TextFormat.h"

#include "platform/text/FontLibrary.h"

namespace platform {

TextFormat TextFormat::mergedWith(const TextFormat& over) const {
  TextFormat out = *this;
  // Each test asks whether the member is set, not what it holds, so a bold of false still
  // overrides a true one.
  if (over.font) out.font = over.font;
  if (over.size) out.size = over.size;
  if (over.color) out.color = over.color;
  if (over.bold) out.bold = over.bold;
  if (over.align) out.align = over.align;
  if (over.leading) out.leading = over.leading;
  if (over.letterSpacing) out.letterSpacing = over.letterSpacing;
  return out;
}

TextFormat TextFormat::resolved() const {
  TextFormat defaults(std::string(FontLibrary::DEFAULT_FONT), 12.0, 0u, false);
  defaults.align = LEFT;
  defaults.leading = 0.0;
  defaults.letterSpacing = 0.0;
  return defaults.mergedWith(*this);
}

}  // namespace platform
