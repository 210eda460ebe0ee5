/*
 * Turns a family name into an ordered chain of open faces: locate() finds a file through
 * fontconfig, face() opens it at a size, and fontSet() joins the results. Each of these stages
 * keeps its answers by key, failures included, so a repeated request goes back to neither
 * fontconfig nor the disk. Open files are held only weakly here and live as long as something
 * outside files_ uses them. The maps have no lock, so calls must not overlap across threads.
 */
#include "platform/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string_view>

#include "platform/text/SharedFontFile.h"

namespace platform {

namespace {

constexpr const char* SANS_CJK = "Noto Sans CJK SC";
constexpr const char* SERIF_CJK = "Noto Serif CJK SC";

bool oneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the first value and copies it, because the text belongs to the pattern and goes when that
// is destroyed.
std::string patternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return "";
  return reinterpret_cast<const char*>(value);
}

// Asks fontconfig for its best face; `families` are tried in order, `lang` prefers faces that
// cover that language.
FontLocation match(FcConfig* config, std::initializer_list<const char*> families, bool bold,
                   const char* lang) {
  FontLocation found;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return found;
  for (const char* family : families)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch: the first applies the configuration's rules,
  // the second fills in what the pattern leaves unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* best = FcFontMatch(config, pattern, &result);
  if (best) {
    found.path = patternString(best, FC_FILE);
    found.family = patternString(best, FC_FAMILY);
    int index = 0, weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(best, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    // The weight of the face found, not the one asked for; face() compares the two to decide on
    // synthetic bold.
    if (FcPatternGetInteger(best, FC_WEIGHT, 0, &weight) == FcResultMatch)
      found.bold = weight >= FC_WEIGHT_BOLD;
    FcPatternDestroy(best);
  }
  FcPatternDestroy(pattern);
  return found;
}

// Fontconfig answers with a near face when the family is not installed, so the name is compared
// and a substitute becomes an empty location, which lets the caller choose its own fallback.
FontLocation matchFamily(FcConfig* config, const char* family, bool bold) {
  FontLocation found = match(config, {family}, bold, nullptr);
  return found.family == family ? found : FontLocation{};
}

// Without the preferred family, any sans face will do, with "zh-cn" steering the match to one that
// covers Chinese.
FontLocation chineseSans(FcConfig* config, bool bold) {
  FontLocation found = matchFamily(config, SANS_CJK, bold);
  return found.path.empty() ? match(config, {"sans-serif"}, bold, "zh-cn") : found;
}

}  // namespace

// The library's own fontconfig set-up, released with the library.
struct FontLibrary::Fontconfig {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~Fontconfig() {
    if (config) FcConfigDestroy(config);
  }
};

FontLibrary::FontLibrary() : fontconfig_(std::make_unique<Fontconfig>()) {}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

FontLocation FontLibrary::locate(const std::string& family, bool bold) {
  auto key = std::make_pair(family, bold);
  auto it = located_.find(key);
  if (it != located_.end()) return it->second;
  FcConfig* config = fontconfig_->config;
  FontLocation found;
  if (oneOf(family, {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "_sans", ""})) {
    found = chineseSans(config, bold);
  } else if (oneOf(family, {"宋体", "SimSun", "新宋体", "NSimSun", "_serif"})) {
    found = matchFamily(config, SERIF_CJK, bold);
    // Chinese coverage counts for more than serifs here: a sans face that has the characters is
    // preferred to a serif one that may lack them.
    if (found.path.empty()) found = chineseSans(config, bold);
  } else if (family == "_typewriter") {
    found = match(config, {"monospace"}, bold, nullptr);
  } else {
    found = match(config, {family.c_str(), "sans-serif"}, bold, nullptr);
  }
  located_.emplace(key, found);
  return found;
}

std::shared_ptr<FontFace> FontLibrary::face(const FontLocation& where, int pixelSize, bool bold) {
  if (where.path.empty()) return nullptr;
  // Only a face that is not bold already is thickened. The key holds this result rather than the
  // request, so bold and regular requests that land on the same bold file share one face.
  bool emboldened = bold && !where.bold;
  auto key = std::make_tuple(where.path, where.index, pixelSize, emboldened);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  auto opened = std::make_shared<FontFace>(where.path, where.index, pixelSize, emboldened);
  // The null is stored too, so a file that failed to open is not tried again until clear().
  if (!opened->valid()) opened.reset();
  faces_.emplace(key, opened);
  return opened;
}

std::shared_ptr<SharedFontFile> FontLibrary::sharedFile(const std::string& path, int index,
                                                        int pixelSize) {
  // The size is not part of the key: faces at 12 and 40 pixels share one open file, and pixelSize
  // only sets the size it is first opened at. An expired entry is refilled in place through this
  // reference.
  auto& slot = files_[{path, index}];
  if (auto file = slot.lock()) return file;
  // SDL_ttf is started once for the process and never shut down while faces may live.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
  if (!font) return nullptr;
  auto file = std::make_shared<SharedFontFile>(font, pixelSize);
  slot = file;
  return file;
}

std::shared_ptr<FontSet> FontLibrary::fontSet(const std::string& family, int pixelSize, bool bold) {
  // Done before the key is built, so 0 and 1 share a set, as do 1000 and 5000; FontFace opens
  // nothing at a size of 0 or less.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_tuple(family, pixelSize, bold);
  auto it = sets_.find(key);
  if (it != sets_.end()) return it->second;
  std::vector<FontLocation> chain{locate(family, bold), locate("黑体", bold),
                                  locate("sans-serif", bold)};
  std::vector<std::shared_ptr<FontFace>> faces;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // Compares with the earlier entries by file and index. For "SimHei" the first two locations
    // are equal, so the second is skipped and the order of preference stays.
    bool seen = std::any_of(chain.begin(), chain.begin() + i, [&](const FontLocation& l) {
      return l.path == chain[i].path && l.index == chain[i].index;
    });
    if (!seen) faces.push_back(face(chain[i], pixelSize, bold));
  }
  auto set = std::make_shared<FontSet>(std::move(faces));
  sets_.emplace(key, set);
  return set;
}

// The faces stay open and draw again on demand. References handed out by FontFace::glyph() dangle
// after this, so none may be held across the call.
void FontLibrary::clearGlyphCaches() {
  for (auto& [key, face] : faces_)
    if (face) face->clearGlyphs();
}

std::size_t FontLibrary::glyphBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, face] : faces_)
    if (face) bytes += face->glyphBytes();
  return bytes;
}

// Faces still held elsewhere live on, and their files can be shared again through files_. located_
// is kept, so the next fontSet() reopens faces without repeating the font search.
void FontLibrary::clear() {
  sets_.clear();
  faces_.clear();
}

}  // namespace platform
