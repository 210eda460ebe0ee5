#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Unicode.h"
#include "platform/text/FontLibrary.h"

namespace platform {

namespace {

bool isLatinWordChar(char32_t cp) {
  return !Unicode::isSpace(cp) && !Unicode::isLineBreak(cp) && !Unicode::isCjk(cp);
}

}  // namespace

TextLayout::TextLayout(std::u32string text, const TextFormat& format, const Box& box)
    : text_(std::move(text)) {
  TextFormat f = format.resolved();
  int pixels = static_cast<int>(std::lround(std::max(1.0, *f.size)));
  fonts_ = FontLibrary::instance().fontSet(*f.font, pixels, *f.bold);
  letterSpacing_ = *f.letterSpacing;
  leading_ = *f.leading;
  align_ = *f.align;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text_.size(); ++i) {
    if (i < text_.size() && !Unicode::isLineBreak(text_[i])) continue;
    layoutParagraph(start, i, box);
    if (i + 1 < text_.size() && text_[i] == '\r' && text_[i + 1] == '\n') ++i;
    start = i + 1;
  }
  finish();
  alignIn(box.alignWidth);
}

double TextLayout::glyphAdvance(std::size_t i, std::size_t lineBegin) const {
  char32_t cp = text_[i] == '\t' ? U' ' : text_[i];
  FontFace& face = fonts_->faceFor(cp);
  double advance = face.advance(cp) + letterSpacing_;
  if (i > lineBegin && &fonts_->faceFor(text_[i - 1]) == &face)
    advance += face.kerning(text_[i - 1], cp);
  return advance;
}

bool TextLayout::canBreakBefore(std::size_t i, std::size_t lineBegin) const {
  if (i <= lineBegin) return false;
  char32_t before = text_[i - 1], after = text_[i];
  if (Unicode::isSpace(after)) return false;  // spaces stay at the end of the line they follow
  if (Unicode::isSpace(before)) return true;
  if (Unicode::isNoBreakBefore(after) || Unicode::isNoBreakAfter(before)) return false;
  if (Unicode::isCjk(before) || Unicode::isCjk(after)) return true;
  return !isLatinWordChar(before) || !isLatinWordChar(after);
}

void TextLayout::layoutParagraph(std::size_t begin, std::size_t end, const Box& box) {
  std::size_t lineBegin = begin;
  std::size_t lastBreak = begin;
  double x = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (canBreakBefore(i, lineBegin)) lastBreak = i;
    double advance = glyphAdvance(i, lineBegin);
    bool overflows = x + advance - letterSpacing_ > box.wrapWidth;
    if (box.wordWrap && overflows && i > lineBegin && !Unicode::isSpace(text_[i])) {
      // A word wider than the whole line is cut where it overflows.
      std::size_t cut = lastBreak > lineBegin ? lastBreak : i;
      emitLine(lineBegin, cut);
      lineBegin = lastBreak = cut;
      i = cut - 1;  // measure again from the start of the new line
      x = 0;
      continue;
    }
    x += advance;
  }
  emitLine(lineBegin, end);
}

void TextLayout::emitLine(std::size_t begin, std::size_t end) {
  LayoutLine line;
  line.begin = begin;
  line.end = end;
  double x = 0;
  for (std::size_t i = begin; i < end; ++i) {
    LayoutGlyph g;
    g.cp = text_[i] == '\t' ? U' ' : text_[i];
    g.face = &fonts_->faceFor(g.cp);
    g.x = x;
    g.advance = glyphAdvance(i, begin);
    g.index = i;
    x += g.advance;
    if (!Unicode::isSpace(g.cp)) line.width = x - letterSpacing_;
    line.ascent = std::max(line.ascent, g.face->ascent());
    line.descent = std::max(line.descent, g.face->descent());
    line.glyphs.push_back(g);
  }
  if (line.glyphs.empty()) {
    line.ascent = fonts_->primary().ascent();
    line.descent = fonts_->primary().descent();
  }
  line.width = std::max(0.0, line.width);
  lines_.push_back(std::move(line));
}

void TextLayout::finish() {
  double y = 0;
  for (auto& line : lines_) {
    line.y = y;
    y += line.height() + leading_;
    textWidth_ = std::max(textWidth_, line.width);
  }
  textHeight_ = text_.empty() ? 0 : std::max(0.0, y - leading_);
}

void TextLayout::alignIn(double width) {
  double share = align_ == TextFormat::CENTER ? 0.5 : align_ == TextFormat::RIGHT ? 1.0 : 0.0;
  for (auto& line : lines_) line.x = std::max(0.0, std::floor((width - line.width) * share));
}

int TextLayout::lineHeight() const {
  return fonts_ ? fonts_->primary().ascent() + fonts_->primary().descent() : 0;
}

CaretBox TextLayout::caretAt(std::size_t index) const {
  if (lines_.empty()) return {0, 0, static_cast<double>(lineHeight())};
  const LayoutLine* line = &lines_.back();
  for (auto& l : lines_)
    if (index <= l.end) {
      line = &l;
      break;
    }
  double x = line->x;
  if (index > line->begin && !line->glyphs.empty()) {
    std::size_t k = std::min(index, line->end) - line->begin;
    x += k < line->glyphs.size() ? line->glyphs[k].x
                                 : line->glyphs.back().x + line->glyphs.back().advance;
  }
  return {x, line->y, static_cast<double>(line->height())};
}

std::size_t TextLayout::indexAt(double x, double y) const {
  if (lines_.empty()) return 0;
  const LayoutLine* line = &lines_.back();
  for (auto& l : lines_)
    if (y < l.y + l.height()) {
      line = &l;
      break;
    }
  for (auto& g : line->glyphs)
    if (x < line->x + g.x + g.advance / 2) return g.index;
  return line->end;
}

}  // namespace platform
