#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/utils/Observer.h"

namespace vorn::utils {

// A data object with a set of observers, each at most once. The set does not keep its observers
// alive: one that goes away without being removed is simply no longer told.
class Observable : public platform::Object, public core::basic::IObject {
 public:
  Observable() = default;

  std::string className() const override { return "vorn.utils::Observable"; }

  // False for null; true when the observer is in the set afterwards (counted once).
  bool add(const std::shared_ptr<Observer>& observer);
  // True when the observer was in the set and now is not.
  bool remove(const std::shared_ptr<Observer>& observer);
  void notify() { notifyObservers({}); }
  // Calls update(this, value) on every observer, synchronously. An observer removed during the
  // notification is not called later in it; one added is called from the next notification.
  void notifyObservers(const platform::Value& value = {});
  // The observers still alive in the set.
  std::uint32_t length() const;
  void dispose() override;

 private:
  struct Entry {
    std::weak_ptr<Observer> observer;
    const Observer* address;
    bool removed = false;
  };

  void prune();

  std::vector<std::shared_ptr<Entry>> observers_;
};

}  // namespace vorn::utils
