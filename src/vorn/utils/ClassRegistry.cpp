/*
 * Maps qualified names to shared Class objects and links a class to its base, if that is known, as
 * it is added.
 */
#include "vorn/utils/ClassRegistry.h"

#include "vorn/utils/FrameworkClasses.h"
#include "vorn/utils/LookupError.h"
#include "vorn/utils/ReflectUtil.h"

namespace vorn::utils {

ClassRegistry::ClassRegistry() : Singleton(typeid(ClassRegistry), "vorn.utils::ClassRegistry") {
  // Stores directly: registerClass() would call getInstance() while this instance is still being
  // built.
  registerFrameworkClasses([this](const ClassPtr& cls) {
    if (!cls) return;
    if (!cls->baseName().empty()) {
      auto base = classes_.find(cls->baseName());
      if (base != classes_.end()) cls->setBase(base->second);
    }
    classes_[cls->name()] = cls;
  });
}

void ClassRegistry::registerClass(const ClassPtr& cls) {
  if (!cls) return;
  auto self = getInstance();
  // Only this class is linked; classes derived from one being replaced keep their weak link to the
  // old one.
  if (!cls->baseName().empty())
    if (auto base = find(cls->baseName())) cls->setBase(base);
  self->classes_[cls->name()] = cls;
}

ClassPtr ClassRegistry::find(const std::string& name) {
  auto self = getInstance();
  auto it = self->classes_.find(name);
  return it == self->classes_.end() ? nullptr : it->second;
}

ClassPtr ClassRegistry::getDefinition(const std::string& name) {
  auto cls = find(name);
  if (!cls) throw LookupError(name);
  return cls;
}

ClassPtr ClassRegistry::classOf(const platform::Object& object) {
  return find(object.className());
}

}  // namespace vorn::utils
