#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/text/FontSet.h"

namespace platform {

class SharedFontFile;

// Where a font name was found: a file and the face inside it (.ttc collections hold several).
struct FontLocation {
  std::string path;
  int index = 0;
  std::string family;
  // The file's face is bold itself; otherwise bold text is drawn emboldened.
  bool bold = false;
  bool operator==(const FontLocation&) const = default;
};

// Finds fonts through fontconfig and keeps every face opened so far. The Chinese names of the
// content map to the Simplified Chinese Noto faces ("黑体" sans, "宋体" serif when installed);
// other names go through fontconfig's own aliases with a sans face as the fallback.
class FontLibrary {
 public:
  static constexpr const char* DEFAULT_FONT = "_sans";

  static FontLibrary& instance();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FontLocation locate(const std::string& family, bool bold);
  // The face list for a name, size (pixels) and weight, shared by every text that uses it.
  std::shared_ptr<FontSet> fontSet(const std::string& family, int pixelSize, bool bold);

  // Face `index` of the file, opened once for every size and weight drawn from it; nothing when
  // it cannot be opened. Opened at `pixelSize` the first time.
  std::shared_ptr<SharedFontFile> sharedFile(const std::string& path, int index, int pixelSize);

  // Forgets the drawn glyphs of every face (their metrics and files stay open).
  void clearGlyphCaches();
  // The coverage bytes of the glyphs every face keeps.
  std::size_t glyphBytes() const;
  // Closes every face; sets handed out earlier stay usable.
  void clear();

 private:
  struct Fontconfig;
  FontLibrary();
  std::shared_ptr<FontFace> face(const FontLocation& where, int pixelSize, bool bold);

  std::unique_ptr<Fontconfig> fontconfig_;
  std::map<std::pair<std::string, bool>, FontLocation> located_;
  std::map<std::tuple<std::string, int, int, bool>, std::shared_ptr<FontFace>> faces_;
  std::map<std::tuple<std::string, int, bool>, std::shared_ptr<FontSet>> sets_;
  // Held by the faces that use them.
  std::map<std::pair<std::string, int>, std::weak_ptr<SharedFontFile>> files_;
};

}  // namespace platform
