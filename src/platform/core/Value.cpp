/*
 * Converts a Value to and from numbers, text and JSON, and compares values. The conversions test
 * the held type case by case, and what remains at the end is an object. JSON lists and objects are
 * not unpacked: fromJson wraps them whole in a JsonObject, which toJson and toString recognise
 * again. The default property methods of Object are here too, because they need the complete Value
 * type.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/JsonObject.h"

namespace platform {

Value Object::getProperty(const std::string&) const {
  return {};
}
bool Object::setProperty(const std::string&, const Value&) {
  return false;
}
bool Object::hasProperty(const std::string&) const {
  return false;
}

std::string numberToText(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero as well, which would otherwise print as "-0".
  if (n == 0) return "0";
  // Below 1e21 a whole number has at most 21 digits and a sign, which fits the buffer; 1e20 is
  // written out in full, without an exponent.
  if (std::trunc(n) == n && std::fabs(n) < 1e21) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
  }
  char buf[64];
  // Without a format, to_chars writes the shortest text that reads back as the same double, so 0.1
  // stays "0.1".
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

namespace {

double textToNumber(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // Empty or blank text counts as zero, not as NaN.
  if (b == e) return 0;
  std::string t = s.substr(b, e - b);
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be a number: "12px" stops at 'p' and gives NaN.
  if (end != t.c_str() + t.size()) return NAN;
  return d;
}

}  // namespace

bool Value::isEmpty() const {
  if (isNull()) return true;
  if (auto b = std::get_if<bool>(&v_)) return !*b;
  if (auto d = std::get_if<double>(&v_)) return *d == 0 || std::isnan(*d);
  if (auto s = std::get_if<std::string>(&v_)) return s->empty();
  // An object is never empty, even one that wraps an empty JSON list.
  return false;
}

double Value::toNumber() const {
  if (isNull()) return 0;
  if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto d = std::get_if<double>(&v_)) return *d;
  if (auto s = std::get_if<std::string>(&v_)) return textToNumber(*s);
  return NAN;
}

std::string Value::toString() const {
  if (isNull()) return "";
  if (auto b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  if (auto d = std::get_if<double>(&v_)) return numberToText(*d);
  if (auto s = std::get_if<std::string>(&v_)) return *s;
  // Invalid UTF-8 inside the strings becomes U+FFFD; the default handler of dump would throw.
  if (auto j = as<JsonObject>())
    return j->json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "[object " + std::get<ObjectPtr>(v_)->className() + "]";
}

ObjectPtr Value::toObject() const {
  if (auto o = std::get_if<ObjectPtr>(&v_)) return *o;
  return nullptr;
}

bool Value::operator==(const Value& other) const {
  if (v_.index() != other.v_.index()) return false;
  if (isNumber()) return std::get<double>(v_) == std::get<double>(other.v_);
  // Objects are equal only when both values point to the same one; contents are not compared.
  return v_ == other.v_;
}

bool Value::looseEquals(const Value& other) const {
  if (v_.index() == other.v_.index()) return *this == other;
  // Null equals only null here, although toNumber would turn it into 0.
  if (isNull() || other.isNull()) return false;
  if (isObject() || other.isObject()) return false;
  // Mixed types meet as numbers, so "5" equals 5 and true equals "1", while text that is no number
  // gives NaN and equals nothing.
  return toNumber() == other.toNumber();
}

Value Value::fromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      return {};
    case nlohmann::json::value_t::boolean:
      return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
      // Integers beyond 2^53 may be rounded, as a double cannot hold them all.
      return Value(static_cast<double>(j.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
      return Value(static_cast<double>(j.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
      return Value(j.get<double>());
    case nlohmann::json::value_t::string:
      return Value(j.get<std::string>());
    default:
      // Lists and objects are copied, so later changes to the wrapper do not reach j.
      return Value(std::make_shared<JsonObject>(j));
  }
}

nlohmann::json Value::toJson() const {
  if (isNull()) return nullptr;
  if (auto b = std::get_if<bool>(&v_)) return *b;
  if (auto d = std::get_if<double>(&v_)) {
    // Whole numbers are stored as integers, so 3 is written as 3 and not 3.0. The 2^53 limit also
    // keeps the cast in range and leaves infinities as doubles.
    if (std::trunc(*d) == *d && std::fabs(*d) < 9.007199254740992e15)
      return static_cast<std::int64_t>(*d);
    return *d;
  }
  if (auto s = std::get_if<std::string>(&v_)) return *s;
  if (auto j = as<JsonObject>()) return j->json();
  // Other objects have no JSON form and become null.
  return nullptr;
}

}  // namespace platform
