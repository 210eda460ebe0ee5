/*
 * Checks the rules behind typed text: which characters a pattern admits, how many UTF-16 units fit
 * and where the caret ends up. Typing goes through these limits and returns whether anything was
 * inserted, while setting the text directly skips the length limit.
 */
#include "platform/text/TextEditBuffer.h"

#include <gtest/gtest.h>

#include "platform/core/Unicode.h"

using platform::TextEditBuffer;
using platform::TextRestriction;
using platform::Unicode;

TEST(TextRestriction, ReadsCharactersRangesExclusionsAndEscapes) {
  struct Case {
    const char* pattern;
    const char32_t* allowed;
    const char32_t* refused;
  };
  // The reversed range + to * (0x2B to 0x2A) must still admit +, - and *. A leading caret admits
  // what the rest does not name, a later one takes characters out again, and an empty pattern
  // admits nothing.
  for (auto c :
       {Case{"A-Za-z0-9_+-*/", U"aZ09_+-*/", U" .中^"}, Case{"0-9a-zA-Z一-龥", U"5q中龥", U"_ ，"},
        Case{"^0-9", U"a中 ", U"09"}, Case{"a-z^q", U"ap", U"qA"}, Case{"\\^\\-", U"^-", U"a\\"},
        Case{"", U"", U"a1"}}) {
    TextRestriction r(c.pattern);
    for (const char32_t* p = c.allowed; *p; ++p)
      EXPECT_TRUE(r.allows(*p)) << c.pattern << " " << static_cast<unsigned>(*p);
    for (const char32_t* p = c.refused; *p; ++p)
      EXPECT_FALSE(r.allows(*p)) << c.pattern << " " << static_cast<unsigned>(*p);
  }
}

TEST(TextEditBuffer, TypingKeepsToMaxCharsInUtf16Units) {
  TextEditBuffer buffer;
  buffer.setMaxChars(4);
  EXPECT_TRUE(buffer.type("中文"));
  // After a, three units are used. Typing stops at the first character that does not fit, so b is
  // left out although it would fit by itself.
  EXPECT_TRUE(
      buffer.type("a\xF0\x9F\x98\x80"
                  "b"));  // the pair would make 5 units
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "中文a");
  EXPECT_TRUE(buffer.type("cd"));
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "中文ac");
  EXPECT_FALSE(buffer.type("e"));
  buffer.setText(U"longer than four");  // code may set more
  EXPECT_FALSE(buffer.type("x"));
}

TEST(TextEditBuffer, TypingDropsRefusedCharactersAndLineBreaksOfSingleLines) {
  TextEditBuffer buffer;
  buffer.setRestriction("A-Za-z0-9_+-*/");
  EXPECT_TRUE(buffer.type("ab 中\n+1"));
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "ab+1");
  EXPECT_FALSE(buffer.type("!!"));
  // No pattern at all lifts the restriction, unlike an empty pattern.
  buffer.setRestriction(std::nullopt);
  buffer.setMultiline(true);
  // A carriage return is stored as a line feed.
  EXPECT_TRUE(buffer.type("\r中"));
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "ab+1\n中");
}

TEST(TextEditBuffer, InsertsAndDeletesAtTheCaret) {
  TextEditBuffer buffer;
  buffer.type("ac");
  buffer.moveCaret(-1);
  buffer.type("b");
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "abc");
  EXPECT_EQ(buffer.caret(), 2u);
  EXPECT_TRUE(buffer.backspace());
  // Backspace took b and left the caret at 1, so this removes c.
  EXPECT_TRUE(buffer.deleteForward());
  EXPECT_EQ(Unicode::encodeUtf8(buffer.text()), "a");
  buffer.caretHome();
  EXPECT_FALSE(buffer.backspace());
  buffer.moveCaret(-5);
  EXPECT_EQ(buffer.caret(), 0u);
}
