/*
 * Checks how a text layout breaks lines, measures, aligns and places the caret, given UTF-32 text,
 * a format and a box. Expected widths are built from the resolved font size or from a prefix the
 * layout measured itself, so the tests need a font whose ideographs are exactly one size unit
 * wide. Lines are compared as UTF-8 text cut out by each line's begin and end.
 */
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/core/Unicode.h"

using platform::TextFormat;
using platform::TextLayout;
using platform::Unicode;

namespace {

TextFormat format(double size = 20, std::string font = "黑体") {
  TextFormat f(font, size, 0u, false);
  return f;
}

std::vector<std::string> lineTexts(const TextLayout& layout) {
  std::vector<std::string> out;
  for (auto& line : layout.lines())
    out.push_back(Unicode::encodeUtf8(
        std::u32string_view(layout.text()).substr(line.begin, line.end - line.begin)));
  return out;
}

TextLayout wrapped(const std::string& text, double width, const TextFormat& f = format()) {
  return TextLayout(Unicode::decodeUtf8(text), f, {width, width, true});
}

// Width of one full-width ideograph in the test format.
double ideograph() {
  return format().resolved().size.value();
}

}  // namespace

TEST(TextLayout, BreaksBetweenAnyTwoChineseCharacters) {
  // At a resolved size of 20 the line is 65 wide: three characters take 60 and a fourth would need
  // 80.
  auto layout = wrapped("中文字符测试", ideograph() * 3 + 5);
  EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"中文字", "符测试"}));
}

TEST(TextLayout, NeverBreaksInsideALatinWord) {
  struct Case {
    const char* text;
    const char32_t* fits;  // the line is as wide as this, so a break inside the word would fit
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"hello world", U"hello wo", {"hello ", "world"}},
                        Case{"中文hello world", U"中文hello wo", {"中文hello ", "world"}},
                        Case{"中文hello", U"中文hel", {"中文", "hello"}},
                        Case{"hello中文字", U"hello中", {"hello中", "文字"}}}) {
    double width = TextLayout(c.fits, format(), {}).textWidth() + 1;
    EXPECT_EQ(lineTexts(wrapped(c.text, width)), c.lines) << c.text;
  }
}

TEST(TextLayout, KeepsClosingPunctuationOffTheStartOfALine) {
  auto layout = wrapped("中文，字", ideograph() * 2 + 5);
  // Two ideographs would fit, but then the comma would open the next line, so 文 moves down with
  // it.
  EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"中", "文，", "字"}));
}

TEST(TextLayout, CutsAWordWiderThanTheWholeLine) {
  auto layout = wrapped("abcdefghijklmnop", ideograph() * 2);
  ASSERT_GT(layout.lines().size(), 1u);
  for (auto& line : layout.lines()) EXPECT_LE(line.width, ideograph() * 2);
}

TEST(TextLayout, LineBreakCharactersStartNewLinesEvenWithoutWrapping) {
  TextLayout layout(U"一\r\n二\n三\r四", format(), {100, 100, false});
  // "\r\n" counts as one break; as two it would leave an empty line after 一.
  EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"一", "二", "三", "四"}));
}

TEST(TextLayout, MeasuresWidthWithLetterSpacingAndHeightWithLeading) {
  TextFormat f = format();
  TextLayout plain(U"中中中", f, {});
  EXPECT_DOUBLE_EQ(plain.textWidth(), ideograph() * 3);
  f.letterSpacing = 2;
  f.leading = 5;
  TextLayout spaced(U"中中中\n中", f, {});
  // Spacing counts only between characters: three of them have two gaps of 2, hence 4.
  EXPECT_DOUBLE_EQ(spaced.textWidth(), ideograph() * 3 + 4);
  int line = plain.lineHeight();
  EXPECT_DOUBLE_EQ(plain.textHeight(), line);
  EXPECT_DOUBLE_EQ(spaced.textHeight(), line * 2 + 5);
  EXPECT_EQ(TextLayout(U"", f, {}).textHeight(), 0);
}

TEST(TextLayout, AlignsLinesInTheBox) {
  struct Case {
    const char* align;
    double x;
  };
  // At size 20 the text is 40 wide, and the offsets come from the box's second number: 120 - 40 =
  // 80 on the right, half of that in the center.
  for (auto c :
       {Case{TextFormat::LEFT, 0}, Case{TextFormat::CENTER, 40}, Case{TextFormat::RIGHT, 80}}) {
    TextFormat f = format();
    f.align = c.align;
    TextLayout layout(U"中中", f, {200, 120, true});
    EXPECT_DOUBLE_EQ(layout.lines()[0].x, c.x) << c.align;
  }
}

TEST(TextLayout, PlacesTheCaretBetweenCharacters) {
  TextLayout layout(U"中文\nab", format(), {});
  EXPECT_DOUBLE_EQ(layout.caretAt(0).x, 0);
  EXPECT_DOUBLE_EQ(layout.caretAt(1).x, ideograph());
  EXPECT_DOUBLE_EQ(layout.caretAt(2).x, ideograph() * 2);
  EXPECT_GT(layout.caretAt(3).y, 0);
  // 1.6 characters is past the middle of the second one, so the nearest caret place is after it.
  EXPECT_EQ(layout.indexAt(ideograph() * 1.6, 1), 2u);
}
