#include "vorn/utils/design/Singleton.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/core/MainLoop.h"

namespace vorn::utils::design {

namespace {

struct Slot {
  Singleton* instance = nullptr;
  // Set once the instance is handed out through getInstance (or adopted there).
  std::shared_ptr<Singleton> owner;
};

struct Registry {
  std::unordered_map<std::type_index, Slot> slots;
  // At exit the instances still held go first, each freeing its own slot on the way.
  ~Registry() {
    std::vector<std::shared_ptr<Singleton>> owners;
    for (auto& entry : slots) owners.push_back(std::move(entry.second.owner));
    owners.clear();
  }
};

std::unordered_map<std::type_index, Slot>& slots() {
  // Managers unhook themselves from the main loop when they go; make sure the loop outlives
  // this registry at exit.
  platform::MainLoop::instance();
  static Registry registry;
  return registry.slots;
}

}  // namespace

Singleton::Singleton(std::type_index cls, std::string qualifiedName)
    : class_(cls), qualifiedName_(std::move(qualifiedName)) {
  auto& registry = slots();
  if (registry.contains(cls)) throw std::logic_error(qualifiedName_ + "is only");
  registry[cls].instance = this;
}

Singleton::~Singleton() {
  auto& registry = slots();
  auto it = registry.find(class_);
  if (it != registry.end() && it->second.instance == this) registry.erase(it);
}

std::shared_ptr<Singleton> Singleton::instanceOf(std::type_index cls) {
  auto& registry = slots();
  auto it = registry.find(cls);
  if (it == registry.end()) return nullptr;
  Slot& slot = it->second;
  if (!slot.owner) {
    slot.owner = std::static_pointer_cast<Singleton>(slot.instance->weak_from_this().lock());
  }
  return slot.owner;
}

void Singleton::hold(std::type_index cls, std::shared_ptr<Singleton> instance) {
  slots()[cls].owner = std::move(instance);
}

void Singleton::dispose() {
  removeAllEventListener();
  auto& registry = slots();
  auto it = registry.find(class_);
  if (it == registry.end() || it->second.instance != this) return;
  // Keep this object alive until the caller's own reference goes.
  auto self = std::move(it->second.owner);
  registry.erase(it);
}

}  // namespace vorn::utils::design
