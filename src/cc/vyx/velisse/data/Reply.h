#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace cc::vyx::velisse::data {

using Json = nlohmann::json;

// Reads decoded server replies the way every record's parse does. Replies are loosely typed
// (ids arrive as texts, counts as reals, flags as 0 or 1), so nothing here throws and every value
// converts into the field's type instead of being rejected.
class Reply {
 public:
  // When a key is taken into its field.
  enum class Rule {
    Present,  // the key is there and its value is not null
    True,     // present, and not false, 0, NaN or ""
    Always,   // whether or not the key is there; absent gives the field's zero
  };

  // The value under `key` when `obj` is an object holding it (null included); else nullptr.
  static const Json* find(const Json& obj, std::string_view key);
  static bool present(const Json& obj, std::string_view key);
  static bool isTrue(const Json& obj, std::string_view key);
  // The value under `key` when the rule takes it; nullptr otherwise (and for Always when the
  // key is absent, so callers give their zero).
  static const Json* get(const Json& obj, std::string_view key, Rule rule = Rule::Present);

  // Truthiness: null, false, 0, NaN and "" are false; everything else (the text "0", an empty
  // list or object) is true.
  static bool truthy(const Json& v);
  // Cut toward zero and wrapped to 32 bits; texts read as decimal numbers; true 1; others 0.
  static std::int32_t toInt(const Json& v);
  static std::uint32_t toUint(const Json& v);
  // Numbers as they are, texts as decimal numbers (0 when not one), true 1, others 0.
  static double toReal(const Json& v);
  // Texts as they are, numbers as their decimal digits, booleans "true"/"false", null "",
  // lists as their entries' texts joined by "," (lists inside lists flat, at any depth).
  static std::string toText(const Json& v);
  static bool toBool(const Json& v) { return truthy(v); }

  // A decimal number with surrounding white space; NaN when the text is something else.
  // The empty text (or only white space) reads as 0.
  static double textToNumber(std::string_view text);
  // textToNumber cut toward zero and wrapped to 32 bits; no number gives 0.
  static std::int32_t textToInt(std::string_view text);
  static std::int32_t wrapInt(double value);
  // Splits at every delimiter, empty pieces included; a text without one is its only piece.
  static std::vector<std::string> split(std::string_view text, char delimiter);
  static std::uint32_t wrapUint(double value);

  // Assign the field when the rule takes the key (Always assigns the zero for an absent key).
  // The result tells whether the field was assigned.
  static bool read(const Json& obj, std::string_view key, std::int32_t& field, Rule rule);
  static bool read(const Json& obj, std::string_view key, std::uint32_t& field, Rule rule);
  static bool read(const Json& obj, std::string_view key, double& field, Rule rule);
  static bool read(const Json& obj, std::string_view key, bool& field, Rule rule);
  static bool read(const Json& obj, std::string_view key, std::string& field, Rule rule);

 private:
  template <class T, class Convert>
  static bool assign(const Json& obj, std::string_view key, T& field, Rule rule, Convert convert);
};

}  // namespace cc::vyx::velisse::data
