/*
 * Parses a pattern into an ordered list of including and excluding ranges; a code point is judged
 * by the last range that holds it.
 */
#include "platform/text/TextRestriction.h"

#include "platform/core/Unicode.h"

namespace platform {

TextRestriction::TextRestriction(const std::string& pattern) : pattern_(pattern) {
  std::u32string p = Unicode::decodeUtf8(pattern);
  bool include = true;
  // A leading "^" starts from everything allowed, so "^a" allows all but "a". The loop still reads
  // that "^" and switches to excluding.
  allowAllFirst_ = !p.empty() && p[0] == '^';
  // Reads one character, honouring the escape; `escaped` tells whether it was literal.
  auto read = [&p](std::size_t& i, bool& escaped) {
    escaped = p[i] == '\\' && i + 1 < p.size();
    if (escaped) ++i;
    return p[i++];
  };
  std::size_t i = 0;
  while (i < p.size()) {
    bool escaped = false;
    char32_t c = read(i, escaped);
    if (c == '^' && !escaped) {
      include = !include;
      continue;
    }
    if (i + 1 < p.size() && p[i] == '-') {
      std::size_t next = i + 1;
      bool endEscaped = false;
      char32_t end = read(next, endEscaped);
      // A falling range such as "z-a" is not joined and ends up as three single characters.
      if (end >= c && (endEscaped || end != '^')) {
        entries_.push_back({c, end, include});
        i = next;
        continue;
      }
    }
    entries_.push_back({c, c, include});
  }
}

bool TextRestriction::allows(char32_t cp) const {
  bool allowed = allowAllFirst_;
  for (const Entry& e : entries_)
    if (cp >= e.low && cp <= e.high) allowed = e.include;
  return allowed;
}

}  // namespace platform
