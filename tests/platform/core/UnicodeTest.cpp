/*
 * Checks conversion between UTF-8, code points and UTF-16 units, including malformed input and
 * characters that take two units.
 */
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

using platform::Unicode;

TEST(Unicode, CountsUtf16UnitsNotBytes) {
  struct Case {
    const char* text;
    std::size_t units;
  };
  // In the last case the four-byte emoji is a surrogate pair, giving 1 + 1 + 2 = 4 units.
  for (auto c : {Case{"", 0}, Case{"abc", 3}, Case{"中文", 2}, Case{"a中\xF0\x9F\x98\x80", 4}})
    EXPECT_EQ(Unicode::utf16Length(std::string_view(c.text)), c.units) << c.text;
}

TEST(Unicode, InvalidBytesBecomeReplacementCharacters) {
  // A stray continuation byte, a truncated sequence, an overlong slash and an encoded surrogate.
  std::u32string decoded = Unicode::decodeUtf8(
      "\x80"
      "a\xE4\xB8"
      "\xC0\xAF"
      "\xED\xA0\x80");
  // Leaves open how many replacement characters a bad sequence yields; what matters is that
  // everything after the 'a' is one.
  ASSERT_GE(decoded.size(), 3u);
  EXPECT_EQ(decoded[0], Unicode::REPLACEMENT);
  EXPECT_EQ(decoded[1], U'a');
  for (std::size_t i = 2; i < decoded.size(); ++i) EXPECT_EQ(decoded[i], Unicode::REPLACEMENT);
  EXPECT_EQ(Unicode::encodeUtf8(Unicode::decodeUtf8("中文 ok \xF0\x9F\x98\x80")),
            "中文 ok \xF0\x9F\x98\x80");
}

TEST(Unicode, MapsUtf16IndicesToCodePoints) {
  std::u32string text = U"a\U0001F600b";
  EXPECT_EQ(Unicode::codePointIndexOfUtf16(text, 1), 1u);
  // The emoji takes units 1 and 2, so unit 3 is 'b', code point 2. Index 9 lies past the end and
  // gives the length, 3.
  EXPECT_EQ(Unicode::codePointIndexOfUtf16(text, 3), 2u);
  EXPECT_EQ(Unicode::codePointIndexOfUtf16(text, 9), 3u);
  EXPECT_EQ(Unicode::utf16IndexOfCodePoint(text, 2), 3u);
}
