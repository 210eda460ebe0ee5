/*
 * Picks a face for each character from an ordered fallback list. The constructor drops null faces
 * and adds a placeholder when none remain, so faces_ always has a front element.
 */
#include "platform/text/FontSet.h"

#include <algorithm>

#include "platform/core/Unicode.h"

namespace platform {

FontSet::FontSet(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {
  faces_.erase(std::remove_if(faces_.begin(), faces_.end(), [](auto& f) { return !f; }),
               faces_.end());
  if (faces_.empty()) faces_.push_back(std::make_shared<FontFace>("", 0, 0, false));
}

FontFace& FontSet::faceFor(char32_t cp) const {
  for (auto& face : faces_)
    if (face->hasGlyph(cp)) return *face;
  return *faces_.front();
}

// Characters are checked one by one, so different faces may supply them; empty text counts as
// covered.
bool FontSet::covers(std::u32string_view text) const {
  return std::all_of(text.begin(), text.end(), [this](char32_t cp) {
    if (Unicode::isSpace(cp) || Unicode::isLineBreak(cp)) return true;
    return std::any_of(faces_.begin(), faces_.end(), [cp](auto& f) { return f->hasGlyph(cp); });
  });
}

}  // namespace platform
