#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Conversions and character classes for the text services. Text is held as UTF-8; counts and
// indices shown to callers are UTF-16 code units.
class Unicode {
 public:
  static constexpr char32_t REPLACEMENT = 0xFFFD;

  // Invalid or truncated sequences, surrogates and overlong forms each decode to U+FFFD.
  static std::u32string decodeUtf8(std::string_view text);
  static std::string encodeUtf8(std::u32string_view text);
  static void appendUtf8(std::string& out, char32_t cp);

  static int utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }
  static std::size_t utf16Length(std::u32string_view text);
  static std::size_t utf16Length(std::string_view utf8) { return utf16Length(decodeUtf8(utf8)); }
  // The index of the code point that holds UTF-16 unit `units` (the end when past it). A unit in
  // the middle of a surrogate pair rounds up to the next code point.
  static std::size_t codePointIndexOfUtf16(std::u32string_view text, std::size_t units);
  static std::size_t utf16IndexOfCodePoint(std::u32string_view text, std::size_t index);

  // Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may break on either
  // side of them.
  static bool isCjk(char32_t cp);
  // CJK punctuation that must not start a line (closing marks) or end one (opening marks).
  static bool isNoBreakBefore(char32_t cp);
  static bool isNoBreakAfter(char32_t cp);
  static bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
  static bool isLineBreak(char32_t cp) { return cp == '\n' || cp == '\r' || cp == 0x2028; }
};

}  // namespace platform
