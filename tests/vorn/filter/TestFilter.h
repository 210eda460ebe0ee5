/*
 * Gives the filter tests a minimal BitmapFilter whose effect and identity are easy to read back. A
 * strength can be written by name, while the tag stays outside the property interface and marks
 * which filter an entry came from.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"

namespace filter_test {

// A filter with one named parameter; applying it paints every pixel with the strength as blue.
class TestFilter : public platform::BitmapFilter {
 public:
  explicit TestFilter(double strength = 0, std::string tag = "") : strength(strength), tag(tag) {}

  std::shared_ptr<platform::BitmapFilter> clone() const override {
    return std::make_shared<TestFilter>(strength, tag);
  }
  bool equals(const platform::BitmapFilter& other) const override {
    auto* o = dynamic_cast<const TestFilter*>(&other);
    return o && o->strength == strength && o->tag == tag;
  }
  void apply(platform::BitmapData& picture) const override {
    // The cast drops any fraction. Strengths from 0 to 255 stay within the blue byte, as 0x42
    // gives 0xFF000042; larger ones spill into green.
    for (auto& p : picture.mutablePixels()) p = 0xFF000000u | static_cast<std::uint32_t>(strength);
    picture.markChanged();
  }
  platform::Value getProperty(const std::string& name) const override {
    if (name == "strength") return strength;
    return {};
  }
  bool setProperty(const std::string& name, const platform::Value& value) override {
    if (name != "strength") return false;
    strength = value.toNumber();
    return true;
  }
  bool hasProperty(const std::string& name) const override { return name == "strength"; }

  double strength;
  std::string tag;
};

inline double strengthOf(const platform::BitmapFilterPtr& f) {
  // A null filter gives -1, which differs from the default strength of 0.
  return f ? f->getProperty("strength").toNumber() : -1;
}
inline std::string tagOf(const platform::BitmapFilterPtr& f) {
  // A null pointer and a filter of another class both end as an empty tag.
  auto* t = dynamic_cast<const TestFilter*>(f.get());
  return t ? t->tag : "";
}

}  // namespace filter_test
