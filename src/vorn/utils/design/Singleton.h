#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "vorn/events/EventDispatcher.h"

namespace vorn::utils::design {

// Base of every one-instance manager. A concrete class has at most one live instance: a second
// construction throws std::logic_error("<package>::<Class>is only"). dispose() frees the slot, so
// the next getInstance() builds a fresh instance.
//
// A subclass passes its own type and qualified name, and does its setting up in its constructor:
//   DataManager() : Singleton(typeid(DataManager), "vorn.data::DataManager") {}
class Singleton : public events::EventDispatcher {
 public:
  ~Singleton() override;

  std::string className() const override { return qualifiedName_; }

  // The class's instance, built at the first call (and again after a dispose).
  template <class T>
  static std::shared_ptr<T> getInstance() {
    if (auto existing = instanceOf(typeid(T))) return std::static_pointer_cast<T>(existing);
    auto created = std::make_shared<T>();
    hold(typeid(T), created);
    return created;
  }

  // Drops every listener and frees the class's slot.
  void dispose() override;

 protected:
  Singleton(std::type_index cls, std::string qualifiedName);

 private:
  // The live instance of a class, or null; an instance built directly is adopted here.
  static std::shared_ptr<Singleton> instanceOf(std::type_index cls);
  static void hold(std::type_index cls, std::shared_ptr<Singleton> instance);

  std::type_index class_;
  std::string qualifiedName_;
};

}  // namespace vorn::utils::design
