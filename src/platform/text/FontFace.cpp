#include "platform/text/FontFace.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace platform {

struct FontFace::Handle {
  TTF_Font* font = nullptr;
  ~Handle() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {

// SDL_ttf is initialised once for the process and never shut down while faces may live.
bool ensureTtf() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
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
  handle_->font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
  if (!handle_->font) return;
  if (syntheticBold) TTF_SetFontStyle(handle_->font, TTF_STYLE_BOLD);
  ascent_ = TTF_FontAscent(handle_->font);
  descent_ = -TTF_FontDescent(handle_->font);
}

FontFace::~FontFace() = default;

bool FontFace::valid() const {
  return handle_->font != nullptr;
}

std::string FontFace::familyName() const {
  const char* name = valid() ? TTF_FontFaceFamilyName(handle_->font) : nullptr;
  return name ? name : "";
}

bool FontFace::hasGlyph(char32_t cp) const {
  if (!valid()) return false;
  auto it = provided_.find(cp);
  if (it != provided_.end()) return it->second;
  bool has = TTF_GlyphIsProvided32(handle_->font, static_cast<Uint32>(cp)) != 0;
  provided_.emplace(cp, has);
  return has;
}

int FontFace::advance(char32_t cp) {
  if (!valid()) return 0;
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, adv = 0;
  if (TTF_GlyphMetrics32(handle_->font, static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY,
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
  int k = TTF_GetFontKerningSizeGlyphs32(handle_->font, static_cast<Uint32>(previous),
                                         static_cast<Uint32>(cp));
  kerning_.emplace(pair, k);
  return k;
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
    TTF_GlyphMetrics32(handle_->font, static_cast<Uint32>(cp), &minX, &maxX, &minY, &maxY, &adv);
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(handle_->font, static_cast<Uint32>(cp),
                                                   SDL_Color{255, 255, 255, 255});
    if (drawn) {
      // The drawn surface starts at the pen, or left of it when the ink reaches back.
      SDL_Surface* argb = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? drawn
                              : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        SDL_LockSurface(argb);
        g = cropGlyph(argb, std::min(0, minX), g.advance);
        SDL_UnlockSurface(argb);
        if (argb != drawn) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(drawn);
    }
  }
  return glyphs_.emplace(cp, std::move(g)).first->second;
}

}  // namespace platform
