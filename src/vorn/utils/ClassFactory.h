#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/utils/Class.h"

namespace vorn::utils {

// A recipe for making an object later: a class (or the qualified name of one, resolved and kept
// at first use), constructor arguments and properties to set on the new object.
class ClassFactory : public platform::Object {
 public:
  using Properties = std::map<std::string, platform::Value>;
  using Params = std::vector<platform::Value>;

  explicit ClassFactory(platform::Value generator = {},
                        std::optional<Properties> properties = std::nullopt,
                        std::optional<Params> params = std::nullopt);

  std::string className() const override { return "vorn.utils::ClassFactory"; }

  // A new instance of the class (a Class or a name), constructed with exactly the given arguments,
  // or with none; null for more than Class::MAX_ARGUMENTS. Throws LookupError for an unknown name.
  static platform::ObjectPtr apply(const platform::Value& generator,
                                   const std::optional<Params>& params = std::nullopt);

  void setProperties(const std::string& key, const platform::Value& value);
  // Null without a generator. Constructs with `params` when it holds at least one entry, then
  // assigns every property the new object has; the others are skipped. Throws LookupError when
  // the generator names no class (the name is kept).
  platform::ObjectPtr newInstance();
  // False without a generator; true for instances of the class or of one derived from it.
  // Throws LookupError as newInstance() does.
  bool isClass(const platform::Value& obj);

  const platform::Value& generator() const { return generator_; }
  void setGenerator(platform::Value generator) { generator_ = std::move(generator); }
  const std::optional<Properties>& properties() const { return properties_; }
  void setPropertyMap(std::optional<Properties> properties) { properties_ = std::move(properties); }
  const std::optional<Params>& params() const { return params_; }
  void setParams(std::optional<Params> params) { params_ = std::move(params); }

 private:
  static ClassPtr resolve(const platform::Value& generator);
  // The generator as a class, resolving and keeping a name; null without a generator.
  ClassPtr generatorClass();

  platform::Value generator_;
  std::optional<Properties> properties_;
  std::optional<Params> params_;
};

}  // namespace vorn::utils
