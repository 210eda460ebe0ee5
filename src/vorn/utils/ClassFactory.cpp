/*
 * Builds objects on demand from a stored generator. newInstance() and isClass() resolve it through
 * generatorClass(), which replaces a name with the class found, while the static apply() resolves
 * on each call and keeps nothing. Arguments go to Class::construct(), and newInstance() assigns
 * the properties afterwards.
 */
#include "vorn/utils/ClassFactory.h"

#include "vorn/utils/ClassRegistry.h"

namespace vorn::utils {

ClassFactory::ClassFactory(platform::Value generator, std::optional<Properties> properties,
                           std::optional<Params> params)
    : generator_(std::move(generator)),
      properties_(std::move(properties)),
      params_(std::move(params)) {}

ClassPtr ClassFactory::resolve(const platform::Value& generator) {
  if (auto cls = generator.as<Class>()) return cls;
  if (generator.isString()) return ClassRegistry::getDefinition(generator.toString());
  return nullptr;
}

ClassPtr ClassFactory::generatorClass() {
  auto cls = resolve(generator_);
  // Reached only after a successful lookup: a LookupError leaves the name in place for another
  // try.
  if (cls) generator_ = platform::Value(cls);
  return cls;
}

platform::ObjectPtr ClassFactory::apply(const platform::Value& generator,
                                        const std::optional<Params>& params) {
  auto cls = resolve(generator);
  if (!cls) return nullptr;
  return cls->construct(params ? *params : Params{});
}

void ClassFactory::setProperties(const std::string& key, const platform::Value& value) {
  if (!properties_) properties_.emplace();
  (*properties_)[key] = value;
}

platform::ObjectPtr ClassFactory::newInstance() {
  auto cls = generatorClass();
  if (!cls) return nullptr;
  auto obj = cls->construct(params_ && !params_->empty() ? *params_ : Params{});
  // Properties are set in ascending key order, as the map holds them, so height comes before
  // width.
  if (obj && properties_)
    for (const auto& [key, value] : *properties_)
      if (obj->hasProperty(key)) obj->setProperty(key, value);
  return obj;
}

bool ClassFactory::isClass(const platform::Value& obj) {
  auto cls = generatorClass();
  return cls && cls->isInstance(obj);
}

}  // namespace vorn::utils
