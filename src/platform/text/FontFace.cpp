#include "platform/text/FontFace.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/text/FontLibrary.h"
#include "platform/text/SharedFontFile.h"

namespace platform {

struct FontFace::Handle {
  std::shared_ptr<SharedFontFile> file;
  int size = 0;
  int style = TTF_STYLE_NORMAL;
  // The shared file face at this face's size and weight.
  TTF_Font* font() const { return file ? file->at(size, style) : nullptr; }
};

namespace {

// SDL_ttf is initialised once for the process and never shut down while faces may live.
bool ensureTtf() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

// Big-endian fields of a font file, read in place.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}
int be16s(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}

bool readAt(std::ifstream& in, std::uint32_t offset, std::uint8_t* out, std::size_t n) {
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

// The em box a face's designer gives its type (the OS/2 typographic ascender and descender) as
// fractions of the em, for face `index` of a font file or collection; nothing when the file has
// no such table.
struct EmBox {
  double ascender;
  double descender;  // below the baseline, positive
};

std::optional<EmBox> readEmBox(const std::string& path, int index) {
  std::ifstream in(path, std::ios::binary);
  std::array<std::uint8_t, 16> b{};
  if (!in || !readAt(in, 0, b.data(), 12)) return std::nullopt;
  std::uint32_t face = 0;
  if (std::memcmp(b.data(), "ttcf", 4) == 0) {
    std::uint32_t faces = be32(b.data() + 8);
    if (index < 0 || static_cast<std::uint32_t>(index) >= faces) return std::nullopt;
    if (!readAt(in, 12 + 4 * static_cast<std::uint32_t>(index), b.data(), 4)) return std::nullopt;
    face = be32(b.data());
    if (!readAt(in, face, b.data(), 12)) return std::nullopt;
  }
  int tables = (b[4] << 8) | b[5];
  std::uint32_t os2 = 0, head = 0;
  for (int i = 0; i < tables && i < 256; ++i) {
    if (!readAt(in, face + 12 + 16 * static_cast<std::uint32_t>(i), b.data(), 16))
      return std::nullopt;
    if (std::memcmp(b.data(), "OS/2", 4) == 0) os2 = be32(b.data() + 8);
    if (std::memcmp(b.data(), "head", 4) == 0) head = be32(b.data() + 8);
  }
  if (!os2 || !head || !readAt(in, head + 18, b.data(), 2)) return std::nullopt;
  int unitsPerEm = (b[0] << 8) | b[1];
  if (unitsPerEm <= 0 || !readAt(in, os2 + 68, b.data(), 4)) return std::nullopt;
  return EmBox{be16s(b.data()) / double(unitsPerEm), -be16s(b.data() + 2) / double(unitsPerEm)};
}

Glyph cropGlyph(SDL_Surface* surface, int penOffset, int advance) {
  Glyph g;
  g.advance = advance;
  int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
  auto alphaAt = [surface](int x, int y) {
    auto row = static_cast<const std::uint32_t*>(surface->pixels) + y * (surface->pitch / 4);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alphaAt(x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return g;
  g.left = penOffset + minX;
  g.top = minY;
  g.width = maxX - minX + 1;
  g.height = maxY - minY + 1;
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      g.coverage[static_cast<std::size_t>(y) * g.width + x] = alphaAt(minX + x, minY + y);
  return g;
}

}  // namespace

FontFace::FontFace(const std::string& path, int index, int pixelSize, bool syntheticBold)
    : path_(path), index_(index), pixelSize_(pixelSize), handle_(std::make_unique<Handle>()) {
  if (!ensureTtf() || pixelSize <= 0) return;
  handle_->file = FontLibrary::instance().sharedFile(path, index, pixelSize);
  if (!handle_->file) return;
  handle_->size = pixelSize;
  handle_->style = syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  drawnAscent_ = TTF_FontAscent(handle_->font());
  ascent_ = drawnAscent_;
  descent_ = -TTF_FontDescent(handle_->font());
  // Chinese type is set on its em box, one em a line, as the layouts of the game's screens are
  // measured; the line a face's general metrics ask for is nearly half an em taller, so a
  // one-line field sized for its text would cut the text's lower part.
  if (hasGlyph(U'\u4E00')) {
    auto box = readEmBox(path, index);
    if (box && box->ascender > 0 && box->descender >= 0 &&
        std::abs(box->ascender + box->descender - 1) < 0.1) {
      ascent_ = static_cast<int>(std::lround(box->ascender * pixelSize));
      descent_ = static_cast<int>(std::lround(box->descender * pixelSize));
    }
  }
}

FontFace::~FontFace() = default;

bool FontFace::valid() const {
  return handle_->file != nullptr;
}

std::string FontFace::familyName() const {
  const char* name = valid() ? TTF_FontFaceFamilyName(handle_->font()) : nullptr;
  return name ? name : "";
}

bool FontFace::hasGlyph(char32_t cp) const {
  if (!valid()) return false;
  auto it = provided_.find(cp);
  if (it != provided_.end()) return it->second;
  bool has = TTF_GlyphIsProvided32(handle_->font(), static_cast<Uint32>(cp)) != 0;
  provided_.emplace(cp, has);
  return has;
}

int FontFace::advance(char32_t cp) {
  if (!valid()) return 0;
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, adv = 0;
  if (TTF_GlyphMetrics32(handle_->font(), static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY,
                         &adv) != 0)
    adv = 0;
  advances_.emplace(cp, adv);
  return adv;
}

int FontFace::kerning(char32_t previous, char32_t cp) const {
  if (!valid()) return 0;
  std::uint64_t pair = (static_cast<std::uint64_t>(previous) << 32) | cp;
  auto it = kerning_.find(pair);
  if (it != kerning_.end()) return it->second;
  int k = TTF_GetFontKerningSizeGlyphs32(handle_->font(), static_cast<Uint32>(previous),
                                         static_cast<Uint32>(cp));
  kerning_.emplace(pair, k);
  return k;
}

std::size_t FontFace::glyphBytes() const {
  std::size_t bytes = 0;
  for (const auto& [cp, glyph] : glyphs_) bytes += glyph.coverage.size();
  return bytes;
}

void FontFace::clearGlyphs() {
  glyphs_.clear();
  advances_.clear();
  provided_.clear();
  kerning_.clear();
}

const Glyph& FontFace::glyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  g.advance = advance(cp);
  if (valid() && cp > ' ') {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, adv = 0;
    TTF_GlyphMetrics32(handle_->font(), static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY, &adv);
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(handle_->font(), static_cast<Uint32>(cp),
                                                   SDL_Color{255, 255, 255, 255});
    if (drawn) {
      // The drawn surface starts at the pen, or left of it when the ink reaches back.
      SDL_Surface* argb = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? drawn
                              : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        SDL_LockSurface(argb);
        g = cropGlyph(argb, std::min(0, minX), g.advance);
        // Drawn below the face's own ascent; measured from the line box's top.
        g.top -= drawnAscent_ - ascent_;
        SDL_UnlockSurface(argb);
        if (argb != drawn) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(drawn);
    }
  }
  return glyphs_.emplace(cp, std::move(g)).first->second;
}

}  // namespace platform
