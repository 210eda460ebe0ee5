#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace platform {

// The dynamic "any value": nothing, a boolean, a number, a text or a reference to an object.
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(std::int64_t n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(std::shared_ptr<T> o) {
    if (o) v_ = std::static_pointer_cast<Object>(std::move(o));
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }

  // Empty means nothing, "", 0, NaN or false.
  bool isEmpty() const;
  // Truthiness is the opposite of emptiness (an object is always true).
  bool toBool() const { return !isEmpty(); }
  // Numbers as they are; booleans 0/1; texts parsed as decimal numbers (NaN when not one);
  // nothing 0; an object NaN.
  double toNumber() const;
  // Numbers in their shortest text ("12", "0.5", "NaN"); booleans "true"/"false"; nothing "".
  std::string toString() const;
  ObjectPtr toObject() const;
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(toObject());
  }

  // Strict equality: same kind and same value; objects by identity.
  bool operator==(const Value& other) const;
  // Loose equality: numbers, texts and booleans compare as numbers when their kinds differ;
  // nothing equals only nothing.
  bool looseEquals(const Value& other) const;

  static Value fromJson(const nlohmann::json& j);
  nlohmann::json toJson() const;

 private:
  std::variant<std::monostate, bool, double, std::string, ObjectPtr> v_;
};

// Formats a number the way the runtime prints it: integers without a fraction, others in their
// shortest round-trip form.
std::string numberToText(double n);

}  // namespace platform
