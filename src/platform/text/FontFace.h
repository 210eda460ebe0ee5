#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// One glyph as a coverage mask, cropped to its ink. `left` is measured from the pen position and
// `top` from the top of the line box (the ascent above the baseline).
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

// One opened face at one pixel size and weight, with the glyphs it has drawn so far.
class FontFace {
 public:
  // Opens face `index` of the file; a face that cannot be opened has no glyphs and no height.
  FontFace(const std::string& path, int index, int pixelSize, bool syntheticBold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool valid() const;
  const std::string& path() const { return path_; }
  int index() const { return index_; }
  int pixelSize() const { return pixelSize_; }
  std::string familyName() const;

  int ascent() const { return ascent_; }
  // Below the baseline, as a positive distance.
  int descent() const { return descent_; }

  bool hasGlyph(char32_t cp) const;
  int advance(char32_t cp);
  int kerning(char32_t previous, char32_t cp) const;
  // Drawn on first use and kept.
  const Glyph& glyph(char32_t cp);

  // Forgets every drawn glyph and every metric looked up so far.
  void clearGlyphs();
  std::size_t cachedGlyphs() const { return glyphs_.size(); }
  // The coverage bytes of the drawn glyphs kept.
  std::size_t glyphBytes() const;

 private:
  struct Handle;
  std::string path_;
  int index_;
  int pixelSize_;
  std::unique_ptr<Handle> handle_;
  // The line box above and below the baseline, and where the renderer puts the baseline.
  int ascent_ = 0;
  int descent_ = 0;
  int drawnAscent_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<char32_t, int> advances_;
  // Looked up in the font file on first use: the file is read lazily, so each query costs I/O.
  mutable std::unordered_map<char32_t, bool> provided_;
  mutable std::unordered_map<std::uint64_t, int> kerning_;
};

}  // namespace platform
