#pragma once

#include <SDL2/SDL_ttf.h>

namespace platform {

// One face of a font file, opened once and shared by the faces of every size and weight drawn
// from it: opening a large face (a Chinese one holds tens of thousands of glyphs) costs
// megabytes each time. Each use sets the size and style it needs, so users never see another's.
class SharedFontFile {
 public:
  SharedFontFile(TTF_Font* font, int pixelSize) : font_(font), size_(pixelSize) {}
  ~SharedFontFile() {
    if (font_) TTF_CloseFont(font_);
  }
  SharedFontFile(const SharedFontFile&) = delete;
  SharedFontFile& operator=(const SharedFontFile&) = delete;

  // The face at this pixel size and style.
  TTF_Font* at(int pixelSize, int style) {
    if (pixelSize != size_ && TTF_SetFontSize(font_, pixelSize) == 0) size_ = pixelSize;
    if (style != style_) {
      TTF_SetFontStyle(font_, style);
      style_ = style;
    }
    return font_;
  }

 private:
  TTF_Font* font_;
  int size_;
  int style_ = TTF_STYLE_NORMAL;
};

}  // namespace platform
