#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform {
class EventDispatcher;
}

namespace vorn::events {

// The listeners registered through one object, by type, so that they can be dropped by type or
// all at once. Each registration keeps its capture flag and is unregistered with it, so nothing
// booked can stay behind in either phase once the book lets it go.
//
// An owner books after registering on its platform dispatcher and hands the book a function
// that unregisters on that dispatcher without passing through the owner's own override.
class ListenerBook {
 public:
  using Unregister =
      std::function<void(const std::string& type, const platform::Listener&, bool useCapture)>;

  // Records a registration; the same listener with the same flag is booked once per type.
  void book(const std::string& type, const platform::Listener& listener, bool useCapture);
  // Forgets one registration; a type left without registrations leaves the book.
  void unbook(const std::string& type, const platform::Listener& listener, bool useCapture);

  // Unregisters the type's booked listeners that carry `useCapture`, the last booked first, and
  // forgets them. Nothing when the owner has no listener of the type.
  void removeType(const platform::EventDispatcher& owner, const std::string& type, bool useCapture,
                  const Unregister& unregister);
  // Unregisters every booked listener with its own flag, the last booked first, for each type
  // the owner still listens to; then empties the book.
  void removeAll(const platform::EventDispatcher& owner, const Unregister& unregister);

  bool empty() const { return types_.empty(); }
  bool contains(const std::string& type) const;
  bool contains(const std::string& type, const platform::Listener& listener, bool useCapture) const;
  // Booked registrations of the type.
  std::size_t count(const std::string& type) const;

 private:
  struct Entry {
    platform::Listener listener;
    bool useCapture;
  };
  struct Type {
    std::string type;
    std::vector<Entry> entries;
  };

  Type* find(const std::string& type);
  const Type* find(const std::string& type) const;
  void erase(const std::string& type);

  // Few types per object: a vector in booking order beats a hash map here.
  std::vector<Type> types_;
};

}  // namespace vorn::events
