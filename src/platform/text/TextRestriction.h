#pragma once

#include <string>
#include <vector>

namespace platform {

// The characters that may be typed into a field, written as single characters and ranges
// ("A-Za-z0-9_", "0-9a-zA-Z一-龥"). A "^" excludes what follows it (up to the next "^"), a
// backslash takes the next character as it is, and a "-" that does not stand between two
// characters in rising order is itself a character. The empty pattern allows nothing.
class TextRestriction {
 public:
  explicit TextRestriction(const std::string& pattern);

  bool allows(char32_t cp) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Entry {
    char32_t low;
    char32_t high;
    bool include;
  };
  std::string pattern_;
  std::vector<Entry> entries_;
  bool allowAllFirst_ = false;
};

}  // namespace platform
