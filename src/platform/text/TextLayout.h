#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/FontSet.h"
#include "platform/text/TextFormat.h"

namespace platform {

struct LayoutGlyph {
  char32_t cp = 0;
  FontFace* face = nullptr;  // owned by one of the layout's font sets
  double x = 0;              // pen position from the line's left edge
  double advance = 0;        // including kerning and letter spacing
  std::size_t index = 0;     // code point index in the laid-out text
  // The colour of a span that sets one; otherwise the text's own.
  std::optional<std::uint32_t> color;
};

// A stretch of the text in a look of its own: code points [begin, end), drawn in the font, size,
// weight and colour that `format` sets, over the text's format. Alignment, leading and letter
// spacing stay the text's.
struct FormatSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  TextFormat format;
};

struct LayoutLine {
  std::vector<LayoutGlyph> glyphs;
  std::size_t begin = 0;  // code point indices; a line break character belongs to no line
  std::size_t end = 0;
  double x = 0;      // left edge after alignment
  double y = 0;      // top of the line box
  double width = 0;  // without trailing spaces
  int ascent = 0;
  int descent = 0;
  int height() const { return ascent + descent; }
};

struct CaretBox {
  double x = 0;
  double y = 0;
  double height = 0;
};

// Text broken into lines in one format, stretches of it in formats of their own. A line may break
// after spaces and on either side of a CJK character (not before closing or after opening CJK
// punctuation), never inside a Latin word unless the word alone is wider than the line.
class TextLayout {
 public:
  struct Box {
    double wrapWidth = 0;   // line width available when wrapping
    double alignWidth = 0;  // width the lines are aligned in
    bool wordWrap = false;
  };

  TextLayout() = default;
  // Later spans win where spans overlap.
  TextLayout(std::u32string text, const TextFormat& format, const Box& box,
             const std::vector<FormatSpan>& spans = {});

  const std::u32string& text() const { return text_; }
  const std::vector<LayoutLine>& lines() const { return lines_; }
  // The text's own font set (spans may draw in others).
  const std::shared_ptr<FontSet>& fonts() const { return fonts_; }
  // The widest line and the lines' total height (0 and 0 for no text).
  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }
  // Height of one line of the primary face, also the height of an empty field's line.
  int lineHeight() const;
  // Where a caret before code point `index` is drawn.
  CaretBox caretAt(std::size_t index) const;
  // The code point index whose caret position is nearest the point.
  std::size_t indexAt(double x, double y) const;
  // Places the lines in a box of this width by the format's alignment.
  void alignIn(double width);

 private:
  void applySpans(const TextFormat& format, const std::vector<FormatSpan>& spans);
  // The faces and colour the code point at `i` is drawn in.
  const FontSet& fontsAt(std::size_t i) const;
  std::optional<std::uint32_t> colorAt(std::size_t i) const;
  void layoutParagraph(std::size_t begin, std::size_t end, const Box& box);
  void emitLine(std::size_t begin, std::size_t end);
  double glyphAdvance(std::size_t i, std::size_t lineBegin) const;
  bool canBreakBefore(std::size_t i, std::size_t lineBegin) const;
  void finish();

  std::u32string text_;
  std::shared_ptr<FontSet> fonts_;
  // The look of each span's stretch, and which look (an index into them, or none) each code
  // point takes; both empty when the text has no spans.
  struct SpanLook {
    std::shared_ptr<FontSet> fonts;
    std::optional<std::uint32_t> color;
  };
  std::vector<SpanLook> looks_;
  std::vector<int> lookOf_;
  double letterSpacing_ = 0;
  double leading_ = 0;
  std::string align_;
  std::vector<LayoutLine> lines_;
  double textWidth_ = 0;
  double textHeight_ = 0;
};

}  // namespace platform
