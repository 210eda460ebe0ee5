/*
 * Breaks text into lines of positioned glyphs and maps between code points and places in them. The
 * constructor resolves the format, gives spans their looks, then wraps each paragraph and emits
 * its lines; finish stacks them and alignIn shifts them sideways. Wrapping and emission both take
 * widths from glyphAdvance, and have to, or emitted lines would not match the measured ones. Glyph
 * positions are relative to their line, so alignIn can run again without a new layout.
 */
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

int pixelsOf(const TextFormat& resolved) {
  return static_cast<int>(std::lround(std::max(1.0, *resolved.size)));
}

}  // namespace

TextLayout::TextLayout(std::u32string text, const TextFormat& format, const Box& box,
                       const std::vector<FormatSpan>& spans)
    : text_(std::move(text)) {
  TextFormat f = format.resolved();
  fonts_ = FontLibrary::instance().fontSet(*f.font, pixelsOf(f), *f.bold);
  // Has to come before any paragraph is laid out, because measuring and emission look up fonts
  // through lookOf_.
  applySpans(f, spans);
  letterSpacing_ = *f.letterSpacing;
  leading_ = *f.leading;
  align_ = *f.align;
  std::size_t start = 0;
  // Runs one step past the last character so that the end of the text closes the last paragraph.
  // Empty text thus gives one empty line, and a break at the very end is followed by an empty
  // line.
  for (std::size_t i = 0; i <= text_.size(); ++i) {
    if (i < text_.size() && !Unicode::isLineBreak(text_[i])) continue;
    layoutParagraph(start, i, box);
    // Skips the second half of a "\r\n" pair, which would otherwise add an empty line.
    if (i + 1 < text_.size() && text_[i] == '\r' && text_[i + 1] == '\n') ++i;
    start = i + 1;
  }
  finish();
  alignIn(box.alignWidth);
}

// Code points covered by the same list of spans share one SpanLook. The lists in seen and the
// entries of looks_ grow together, so a position in one is valid in the other.
void TextLayout::applySpans(const TextFormat& format, const std::vector<FormatSpan>& spans) {
  // The spans over each code point, in order; code points under the same spans share a look.
  std::vector<std::vector<int>> covering(text_.size());
  bool any = false;
  for (std::size_t s = 0; s < spans.size(); ++s) {
    std::size_t end = std::min(spans[s].end, text_.size());
    for (std::size_t i = spans[s].begin; i < end; ++i) {
      covering[i].push_back(static_cast<int>(s));
      any = true;
    }
  }
  // With lookOf_ left empty, fontsAt and colorAt fall back to the text's own look.
  if (!any) return;
  lookOf_.assign(text_.size(), -1);
  std::vector<std::vector<int>> seen;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (covering[i].empty()) continue;
    auto known = std::find(seen.begin(), seen.end(), covering[i]);
    if (known != seen.end()) {
      lookOf_[i] = static_cast<int>(known - seen.begin());
      continue;
    }
    TextFormat own = format;
    // Merging in span order lets the later span win: if spans 0 and 1 both set a size, span 1's
    // stays.
    for (int s : covering[i]) own = own.mergedWith(spans[s].format);
    SpanLook look;
    look.fonts = FontLibrary::instance().fontSet(*own.font, pixelsOf(own), *own.bold);
    // Taken from the spans, not from the merged format, which has a colour in any case from
    // resolved. The look stays without one when no span sets it, and the colour given at drawing
    // time applies.
    for (int s : covering[i])
      if (spans[s].format.color) look.color = *spans[s].format.color;
    lookOf_[i] = static_cast<int>(looks_.size());
    looks_.push_back(std::move(look));
    seen.push_back(covering[i]);
  }
}

const FontSet& TextLayout::fontsAt(std::size_t i) const {
  if (i < lookOf_.size() && lookOf_[i] >= 0) return *looks_[lookOf_[i]].fonts;
  return *fonts_;
}

std::optional<std::uint32_t> TextLayout::colorAt(std::size_t i) const {
  if (i < lookOf_.size() && lookOf_[i] >= 0) return looks_[lookOf_[i]].color;
  return std::nullopt;
}

double TextLayout::glyphAdvance(std::size_t i, std::size_t lineBegin) const {
  char32_t cp = text_[i] == '\t' ? U' ' : text_[i];
  FontFace& face = fontsAt(i).faceFor(cp);
  double advance = face.advance(cp) + letterSpacing_;
  // Kerning needs both characters in the same face and on the same line, so a character's advance
  // can change when it becomes the first of a line.
  if (i > lineBegin && &fontsAt(i - 1).faceFor(text_[i - 1]) == &face)
    advance += face.kerning(text_[i - 1], cp);
  return advance;
}

// The order of the tests matters: the no-break rules come before the CJK rule, which would
// otherwise allow a break before closing punctuation.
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
    // The spacing after the last glyph does not count: three advances of 12 that include a spacing
    // of 2 need 34 pixels, not 36.
    bool overflows = x + advance - letterSpacing_ > box.wrapWidth;
    // Spaces never start a new line but hang over the edge. Requiring i > lineBegin leaves at
    // least one character on each line, so even a box of zero width makes progress.
    if (box.wordWrap && overflows && i > lineBegin && !Unicode::isSpace(text_[i])) {
      // A word wider than the whole line is cut where it overflows.
      std::size_t cut = lastBreak > lineBegin ? lastBreak : i;
      emitLine(lineBegin, cut);
      lineBegin = lastBreak = cut;
      // The loop's increment brings i back to cut. If "ab cd" overflows at index 4 with the last
      // break at 3, the line [0, 3) is emitted and measuring resumes at 3.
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
    g.face = &fontsAt(i).faceFor(g.cp);
    g.color = colorAt(i);
    g.x = x;
    g.advance = glyphAdvance(i, begin);
    g.index = i;
    x += g.advance;
    // Updated at non-space glyphs only, which leaves trailing spaces out of the width.
    if (!Unicode::isSpace(g.cp)) line.width = x - letterSpacing_;
    line.ascent = std::max(line.ascent, g.face->ascent());
    line.descent = std::max(line.descent, g.face->descent());
    line.glyphs.push_back(g);
  }
  // An empty line has no glyphs to take its height from, so it uses the primary face.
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
  // Takes off the leading added after the last line: three lines of 14 with a leading of 2 sum to
  // 48 and give 46.
  textHeight_ = text_.empty() ? 0 : std::max(0.0, y - leading_);
}

void TextLayout::alignIn(double width) {
  double share = align_ == TextFormat::CENTER ? 0.5 : align_ == TextFormat::RIGHT ? 1.0 : 0.0;
  // A line of 41 centred in 100 starts at floor(29.5) = 29; a line wider than the box starts at 0.
  for (auto& line : lines_) line.x = std::max(0.0, std::floor((width - line.width) * share));
}

int TextLayout::lineHeight() const {
  return fonts_ ? fonts_->primary().ascent() + fonts_->primary().descent() : 0;
}

CaretBox TextLayout::caretAt(std::size_t index) const {
  if (lines_.empty()) return {0, 0, static_cast<double>(lineHeight())};
  const LayoutLine* line = &lines_.back();
  // The first line whose end reaches the index is taken, so at a wrap the caret sits at the end of
  // the upper line. An index past the text falls to the last line.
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
  // The left half of a glyph gives its own index, the right half the next one's, and a point past
  // the last glyph the line's end.
  for (auto& g : line->glyphs)
    if (x < line->x + g.x + g.advance / 2) return g.index;
  return line->end;
}

}  // namespace platform
