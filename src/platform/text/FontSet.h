#pragma once

#include <memory>
#include <vector>

#include "platform/text/FontFace.h"

namespace platform {

// The faces that draw one font name at one size and weight: the named face first, then faces
// that fill in the glyphs it lacks (Simplified Chinese first).
class FontSet {
 public:
  explicit FontSet(std::vector<std::shared_ptr<FontFace>> faces);

  // The first face that has the glyph; the primary face when none has it.
  FontFace& faceFor(char32_t cp) const;
  FontFace& primary() const { return *faces_.front(); }
  const std::vector<std::shared_ptr<FontFace>>& faces() const { return faces_; }
  // Whether some face of the set has every glyph of the text (spaces and line breaks aside).
  bool covers(std::u32string_view text) const;

 private:
  std::vector<std::shared_ptr<FontFace>> faces_;
};

}  // namespace platform
