#include "vorn/utils/debug/SecretMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vorn::utils::debug {

namespace {

constexpr std::array<std::string_view, 12> kSecretNames = {
    "pwd",   "password", "passwd",       "sn",          "sign",      "signature",
    "token", "key",      "access_token", "accesstoken", "sessionid", "session_id"};

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Where values end: a form field's at the next field, blank or line end; a JSON member's bare
// token also at "," "}" "]", and where a form field begins, so a JSON-looking name never takes
// the next field's value along; a quoted text at its closing quote (escapes skipped). Asked for
// values in order of their start, each answer costs the text one pass at most.
class ValueEnds {
 public:
  explicit ValueEnds(std::string_view text) : text_(text) {}

  std::size_t form(std::size_t from) { return next(from, "& \t\r\n", form_); }
  std::size_t bare(std::size_t from) { return next(from, ",}]& \t\r\n", bare_); }
  std::size_t quoted(std::size_t from) {
    if (closing_.empty()) {
      // From the end back: a quote closes where it stands, a backslash skips what follows it.
      closing_.assign(text_.size() + 2, text_.size());
      for (std::size_t i = text_.size(); i-- > 0;) {
        if (text_[i] == '"')
          closing_[i] = i;
        else if (text_[i] == '\\')
          closing_[i] = closing_[i + 2];
        else
          closing_[i] = closing_[i + 1];
      }
    }
    return closing_[std::min(from, text_.size())];
  }

 private:
  // The first of `stops` at or after `from`; the last answer serves while it lies ahead.
  std::size_t next(std::size_t from, std::string_view stops, std::size_t& last) {
    if (last == std::string_view::npos || last < from) {
      last = text_.find_first_of(stops, from);
      if (last == std::string_view::npos) last = text_.size();
    }
    return last;
  }

  std::string_view text_;
  std::size_t form_ = std::string_view::npos;
  std::size_t bare_ = std::string_view::npos;
  std::vector<std::size_t> closing_;
};

// The value of the secret name that ends at `at` (after `name` starting at `begin`), as a form
// field or a quoted JSON member; an empty span when it has none.
Span valueAfter(std::string_view text, std::size_t begin, std::size_t at, ValueEnds& ends) {
  if (at < text.size() && text[at] == '=') return {at + 1, ends.form(at + 1)};
  // "name" : value, with the name in quotes.
  bool quotedName = begin > 0 && text[begin - 1] == '"' && at < text.size() && text[at] == '"';
  if (!quotedName) return {};
  std::size_t colon = at + 1;
  while (colon < text.size() && (text[colon] == ' ' || text[colon] == '\t')) ++colon;
  if (colon >= text.size() || text[colon] != ':') return {};
  std::size_t value = colon + 1;
  while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
  if (value < text.size() && text[value] == '"') return {value + 1, ends.quoted(value + 1)};
  return {value, ends.bare(value)};
}

// Every secret value of the text, each found on its own (a name inside another value counts
// too), in order of their start.
std::vector<Span> secretValues(std::string_view text) {
  std::vector<Span> spans;
  ValueEnds ends(text);
  for (std::size_t i = 0; i < text.size();) {
    if (!isNameChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && isNameChar(text[nameEnd])) ++nameEnd;
    if (SecretMask::isSecretName(text.substr(i, nameEnd - i))) {
      Span value = valueAfter(text, i, nameEnd, ends);
      if (value.end > value.begin) spans.push_back(value);
    }
    i = nameEnd;
  }
  return spans;
}

}  // namespace

bool SecretMask::isSecretName(std::string_view name) {
  for (std::string_view secret : kSecretNames) {
    if (secret.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == secret[i];
    if (same) return true;
  }
  return false;
}

std::string SecretMask::apply(std::string_view text) {
  // Values that overlap (one secret written inside another's value) are hidden as one.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t hiddenTo = 0;
  for (const Span& value : secretValues(text)) {
    if (value.begin < hiddenTo) {
      copied = hiddenTo = std::max(hiddenTo, value.end);
      continue;
    }
    out.append(text.substr(copied, value.begin - copied));
    out.append(kMask);
    copied = hiddenTo = value.end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace vorn::utils::debug
