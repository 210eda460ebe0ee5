#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "vorn/utils/Class.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

class ReflectUtil;

// The classes known by qualified name, so that skins, factories and paths can name them. The
// framework's own classes are registered when the registry is created; the game registers its
// classes at start-up. Also holds the cache of class digests (ReflectUtil).
class ClassRegistry : public design::Singleton {
 public:
  ClassRegistry();

  static std::shared_ptr<ClassRegistry> getInstance() {
    return Singleton::getInstance<ClassRegistry>();
  }

  // Makes the class known under its name, replacing a class of the same name, and links it to
  // its base when the base is known already (register bases first).
  static void registerClass(const ClassPtr& cls);
  // The class of that name, or null.
  static ClassPtr find(const std::string& name);
  // The class of that name; throws LookupError when there is none.
  static ClassPtr getDefinition(const std::string& name);
  // The registered class an object reports through className(), or null.
  static ClassPtr classOf(const platform::Object& object);

  // Keyed by the class without holding it: an entry never passes to another class made later
  // at the same address.
  using DigestCache =
      std::map<std::weak_ptr<const Class>, std::shared_ptr<ReflectUtil>, std::owner_less<>>;
  DigestCache& digests() { return digests_; }

 private:
  std::unordered_map<std::string, ClassPtr> classes_;
  DigestCache digests_;
};

}  // namespace vorn::utils
