/*
 * Turns loosely typed JSON values into the typed fields of records. Each read overload pairs its
 * field type with a converter and goes through assign, which asks get whether the rule takes the
 * key. Texts bound for numbers pass through trim, isDecimal and textToNumber, and doubles bound
 * for integers end in wrapUint, where NaN becomes 0. No state is kept between calls.
 */
#include "cc/vyx/velisse/data/Reply.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/Value.h"

namespace cc::vyx::velisse::data {

namespace {

// 2^32, the modulus of wrapUint; a double holds it exactly.
constexpr double kTwo32 = 4294967296.0;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts [sign] digits [. digits] [e [sign] digits] with at least one digit in the mantissa;
// no hexadecimal, no "Infinity", no "NaN".
bool isDecimal(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    // Digits on either side of the point are enough: "5." and ".5" pass, "." alone does not.
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // One leftover character rejects the whole text: "12px" stops at position 2 of 4.
  return i == s.size();
}

// Everything but a list as toText gives it.
std::string scalarText(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return v.get<std::string>();
    case Json::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return platform::numberToText(v.get<double>());
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::object:
      return "[object Object]";
    // Null ends up here, so toText turns [1,null,2] into "1,,2".
    default:
      return "";
  }
}

}  // namespace

const Json* Reply::find(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool Reply::present(const Json& obj, std::string_view key) {
  const Json* v = find(obj, key);
  return v && !v->is_null();
}

bool Reply::isTrue(const Json& obj, std::string_view key) {
  const Json* v = find(obj, key);
  return v && truthy(*v);
}

const Json* Reply::get(const Json& obj, std::string_view key, Rule rule) {
  const Json* v = find(obj, key);
  if (!v) return nullptr;
  switch (rule) {
    case Rule::True:
      return truthy(*v) ? v : nullptr;
    case Rule::Present:
      return v->is_null() ? nullptr : v;
    case Rule::Always:
      return v;
  }
  return nullptr;
}

bool Reply::truthy(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: {
      double d = v.get<double>();
      // NaN compares unequal to 0, so it needs its own test to count as false.
      return d != 0 && !std::isnan(d);
    }
    case Json::value_t::string:
      return !v.get_ref<const std::string&>().empty();
    default:
      return true;
  }
}

std::int32_t Reply::toInt(const Json& v) {
  // Shares the wrap of toUint and reads the top bit as the sign: 4294967295 becomes -1, and -1
  // survives the round trip.
  return static_cast<std::int32_t>(toUint(v));
}

std::uint32_t Reply::toUint(const Json& v) {
  switch (v.type()) {
    // Integers wrap exactly; going through a double would lose the low bits above 2^53.
    case Json::value_t::number_integer:
      return static_cast<std::uint32_t>(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return wrapUint(v.get<double>());
    case Json::value_t::string:
      // "3.9" gives 3, while "abc" becomes NaN and then 0.
      return wrapUint(textToNumber(v.get_ref<const std::string&>()));
    case Json::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    default:
      return 0;
  }
}

double Reply::toReal(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return static_cast<double>(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<double>(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return v.get<double>();
    case Json::value_t::string: {
      double d = textToNumber(v.get_ref<const std::string&>());
      // The NaN of an unreadable text stops here, so it cannot spread through later sums.
      return std::isnan(d) ? 0 : d;
    }
    case Json::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    default:
      return 0;
  }
}

std::string Reply::toText(const Json& v) {
  if (!v.is_array()) return scalarText(v);
  // Lists inside lists join flat however deep they go. The walk keeps its own stack: a reply
  // nested deeply enough would otherwise end the process.
  std::string out;
  // Each stack item is a list and the index of its next entry. [1,[2,3],[]] writes "1", opens the
  // inner list for ",2,3", then adds a comma for the empty list, giving "1,2,3,".
  std::vector<std::pair<const Json*, std::size_t>> open{{&v, 0}};
  while (!open.empty()) {
    auto& [list, next] = open.back();
    if (next == list->size()) {
      open.pop_back();
      continue;
    }
    if (next > 0) out += ',';
    // The index advances before a nested list is pushed: emplace_back may move the stack's
    // storage, after which list and next would dangle. Neither may be used below the push.
    const Json& entry = (*list)[next++];
    if (entry.is_array())
      open.emplace_back(&entry, 0);
    else
      out += scalarText(entry);
  }
  return out;
}

double Reply::textToNumber(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return 0;
  // The check comes before from_chars, which would take "inf" and "nan" and would read "12px" as
  // 12.
  if (!isDecimal(s)) return NAN;
  // from_chars accepts a leading minus but no plus.
  if (s.front() == '+') s.remove_prefix(1);
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  if (r.ec == std::errc::result_out_of_range) return s.front() == '-' ? -INFINITY : INFINITY;
  return r.ec == std::errc() ? d : NAN;
}

std::int32_t Reply::textToInt(std::string_view text) {
  return wrapInt(textToNumber(text));
}

std::vector<std::string> Reply::split(std::string_view text, char delimiter) {
  std::vector<std::string> out;
  while (true) {
    std::size_t at = text.find(delimiter);
    // Without a further delimiter, at is npos and substr takes the rest. "a,,b" gives "a", "" and
    // "b"; "a," ends with an empty piece; an empty text gives one empty piece.
    out.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

std::int32_t Reply::wrapInt(double value) {
  return static_cast<std::int32_t>(wrapUint(value));
}

std::uint32_t Reply::wrapUint(double value) {
  // Infinity and NaN have no remainder, and casting a NaN to an integer is undefined.
  if (!std::isfinite(value)) return 0;
  double m = std::fmod(std::trunc(value), kTwo32);
  // fmod keeps the sign of its first argument, so negatives are lifted into range before the cast:
  // -1.5 is cut to -1 and becomes 4294967295, which wrapInt turns back into -1.
  if (m < 0) m += kTwo32;
  return static_cast<std::uint32_t>(m);
}

template <class T, class Convert>
bool Reply::assign(const Json& obj, std::string_view key, T& field, Rule rule, Convert convert) {
  // A null pointer means the key is absent or the rule turned its value down. Under Always only
  // absence can cause it, so the zero below never replaces a value that was sent.
  const Json* v = get(obj, key, rule);
  if (v) {
    field = convert(*v);
    return true;
  }
  if (rule == Rule::Always) {
    field = T{};
    return true;
  }
  // The field keeps its earlier value, so a reply that leaves a key out does not wipe it.
  return false;
}

// The field's type picks the converter, so changing a member's type changes how its key is read:
// the text "0" gives 0 here but true for a bool.
bool Reply::read(const Json& obj, std::string_view key, std::int32_t& field, Rule rule) {
  return assign(obj, key, field, rule, [](const Json& v) { return toInt(v); });
}

bool Reply::read(const Json& obj, std::string_view key, std::uint32_t& field, Rule rule) {
  return assign(obj, key, field, rule, [](const Json& v) { return toUint(v); });
}

bool Reply::read(const Json& obj, std::string_view key, double& field, Rule rule) {
  return assign(obj, key, field, rule, [](const Json& v) { return toReal(v); });
}

bool Reply::read(const Json& obj, std::string_view key, bool& field, Rule rule) {
  return assign(obj, key, field, rule, [](const Json& v) { return truthy(v); });
}

bool Reply::read(const Json& obj, std::string_view key, std::string& field, Rule rule) {
  return assign(obj, key, field, rule, [](const Json& v) { return toText(v); });
}

}  // namespace cc::vyx::velisse::data
