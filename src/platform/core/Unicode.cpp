/*
 * Converts between UTF-8 bytes and code points, maps code point indices to UTF-16 units and back,
 * and classifies characters for line breaking. Decoding and encoding both put U+FFFD in place of
 * what is not a valid code point, so neither fails on bad input. The index functions work on
 * decoded text and count units with utf16Units.
 */
#include "platform/core/Unicode.h"

#include <algorithm>

namespace platform {

namespace {

// Length of a sequence from its lead byte, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool inRanges(char32_t cp, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [cp](auto r) { return cp >= r.first && cp <= r.second; });
}

}  // namespace

std::u32string Unicode::decodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point takes at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int len = sequenceLength(lead);
    if (len == 0 || i + len > text.size()) {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    if (len == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E4 BD
    // A0 cp goes 0x4, 0x13D, 0x4F60.
    char32_t cp = lead & (0x7F >> len);
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Two-byte forms need no test, as their lowest lead, 0xC2, already gives 0x80.
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(REPLACEMENT);
      // Only the lead is skipped and the next byte is tried as a new start, so the encoded
      // surrogate ED A0 80 gives three replacements.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

void Unicode::appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // For example, 0x1F600 becomes F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Unicode::encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) appendUtf8(out, cp);
  return out;
}

std::size_t Unicode::utf16Length(std::u32string_view text) {
  std::size_t n = 0;
  for (char32_t cp : text) n += utf16Units(cp);
  return n;
}

std::size_t Unicode::codePointIndexOfUtf16(std::u32string_view text, std::size_t units) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For U+1F600 followed by 'a', units 1 and 2 both give index 1, since the first character adds
    // 2 to seen.
    if (seen >= units) return i;
    seen += utf16Units(text[i]);
  }
  return text.size();
}

std::size_t Unicode::utf16IndexOfCodePoint(std::u32string_view text, std::size_t index) {
  // An index past the end is clamped and gives the full length.
  return utf16Length(text.substr(0, std::min(index, text.size())));
}

bool Unicode::isCjk(char32_t cp) {
  // Both ends of a range count as inside. The one from 0xFF00 also takes in half-width kana.
  return inRanges(cp, {{0x1100, 0x11FF},
                       {0x2E80, 0x2FDF},
                       {0x3000, 0x303F},
                       {0x3040, 0x30FF},
                       {0x3100, 0x31FF},
                       {0x3200, 0x33FF},
                       {0x3400, 0x4DBF},
                       {0x4E00, 0x9FFF},
                       {0xA960, 0xA97F},
                       {0xAC00, 0xD7AF},
                       {0xF900, 0xFAFF},
                       {0xFE30, 0xFE4F},
                       {0xFF00, 0xFFEF},
                       {0x20000, 0x3FFFF}});
}

bool Unicode::isNoBreakBefore(char32_t cp) {
  // Besides closing marks the list holds signs that belong to the character before them, such as
  // the long vowel and repeat marks.
  static constexpr std::u32string_view closing =
      U"，。、；：？！）」』】》〉〕］｝〗〙”’…—～·．｡､ー々ゝゞ";
  return closing.find(cp) != std::u32string_view::npos;
}

bool Unicode::isNoBreakAfter(char32_t cp) {
  static constexpr std::u32string_view opening = U"（「『【《〈〔［｛〖〘“‘";
  return opening.find(cp) != std::u32string_view::npos;
}

}  // namespace platform
