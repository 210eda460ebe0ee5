/*
 * Converts between form fields and their URL-encoded text. The field functions handle the "&" and
 * "=" separators and leave each name and value to the component functions. Decoding splits the
 * text before it unescapes, so an escaped separator inside a value can't be mistaken for a real
 * one.
 */
#include "platform/io/UrlEncoding.h"

namespace platform {

namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string UrlEncoding::encodeComponent(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // A negative char would make the shift below index before the digit table.
    auto c = static_cast<unsigned char>(ch);
    if (keptAsIs(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // The high four bits come first: byte 0xE9 gives digits 14 and 9, written "%E9".
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0f]);
    }
  }
  return out;
}

std::string UrlEncoding::encodeFields(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every field adds at least its "=", so `out` is empty only before the first one, even when
    // names and values are empty.
    if (!out.empty()) out.push_back('&');
    out += encodeComponent(name);
    out.push_back('=');
    out += encodeComponent(value);
  }
  return out;
}

std::string UrlEncoding::decodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      // With the loop's own step this passes the whole escape: "%4A" yields 4 * 16 + 10 = 74, the
      // letter "J".
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

FormFields UrlEncoding::decodeFields(std::string_view text) {
  FormFields out;
  while (!text.empty()) {
    auto amp = text.find('&');
    auto pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    // Empty stretches make no field, so "a=1&&b" gives a with "1" and b with "".
    if (pair.empty()) continue;
    // Only the first "=" separates, so "a=b=c" is the name "a" with the value "b=c".
    auto eq = pair.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(decodeComponent(pair), "");
    else
      out.emplace_back(decodeComponent(pair.substr(0, eq)), decodeComponent(pair.substr(eq + 1)));
  }
  return out;
}

}  // namespace platform
