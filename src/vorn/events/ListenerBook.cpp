/*
 * Registrations are grouped by type, each entry pairing a listener with its capture flag. A type
 * is present only while it has entries, which lets empty() and contains() look at types alone.
 * Bulk removals detach the entries from the book before calling the owner's unregister function,
 * so the book is consistent if that call leads back into it.
 */
#include "vorn/events/ListenerBook.h"

#include <algorithm>

#include "platform/core/EventDispatcher.h"

namespace vorn::events {

// The pointer refers into types_ and is valid only until a type is added or erased.
ListenerBook::Type* ListenerBook::find(const std::string& type) {
  auto it =
      std::find_if(types_.begin(), types_.end(), [&](const Type& t) { return t.type == type; });
  return it == types_.end() ? nullptr : &*it;
}

const ListenerBook::Type* ListenerBook::find(const std::string& type) const {
  return const_cast<ListenerBook*>(this)->find(type);
}

void ListenerBook::erase(const std::string& type) {
  std::erase_if(types_, [&](const Type& t) { return t.type == type; });
}

void ListenerBook::book(const std::string& type, const platform::Listener& listener,
                        bool useCapture) {
  if (!listener) return;
  // The capture flag is part of the identity: one listener booked with true and with false makes
  // two entries, while repeating either adds nothing.
  if (contains(type, listener, useCapture)) return;
  Type* t = find(type);
  if (!t) t = &types_.emplace_back(Type{type, {}});
  t->entries.push_back(Entry{listener, useCapture});
}

void ListenerBook::unbook(const std::string& type, const platform::Listener& listener,
                          bool useCapture) {
  Type* t = find(type);
  if (!t) return;
  std::erase_if(t->entries, [&](const Entry& e) {
    return e.listener == listener && e.useCapture == useCapture;
  });
  // Erasing the emptied type keeps the rule that a booked type has at least one entry; `t` dangles
  // afterwards.
  if (t->entries.empty()) erase(type);
}

void ListenerBook::removeType(const platform::EventDispatcher& owner, const std::string& type,
                              bool useCapture, const Unregister& unregister) {
  Type* t = find(type);
  // If the owner reports no listener of the type, the booked entries stay as they are.
  if (!t || !owner.hasEventListener(type)) return;
  // Take the matching entries out first: unregistering may run code that books again.
  std::vector<Entry> going;
  std::vector<Entry> staying;
  for (auto& e : t->entries) (e.useCapture == useCapture ? going : staying).push_back(e);
  if (staying.empty())
    erase(type);
  else
    t->entries = std::move(staying);
  // For A and C booked without capture and B with it, removing with useCapture false unregisters
  // C, then A, and leaves B booked.
  for (auto e = going.rbegin(); e != going.rend(); ++e) unregister(type, e->listener, useCapture);
}

void ListenerBook::removeAll(const platform::EventDispatcher& owner, const Unregister& unregister) {
  // Moving the list out means listeners booked while this runs go into the fresh list and survive.
  // The clear() is needed because a moved-from vector has no guaranteed content.
  auto types = std::move(types_);
  types_.clear();
  for (const auto& t : types) {
    // Types the owner no longer listens to are forgotten without a call.
    if (!owner.hasEventListener(t.type)) continue;
    for (auto e = t.entries.rbegin(); e != t.entries.rend(); ++e)
      unregister(t.type, e->listener, e->useCapture);
  }
}

bool ListenerBook::contains(const std::string& type) const {
  return find(type) != nullptr;
}

bool ListenerBook::contains(const std::string& type, const platform::Listener& listener,
                            bool useCapture) const {
  const Type* t = find(type);
  if (!t) return false;
  return std::any_of(t->entries.begin(), t->entries.end(), [&](const Entry& e) {
    return e.listener == listener && e.useCapture == useCapture;
  });
}

std::size_t ListenerBook::count(const std::string& type) const {
  const Type* t = find(type);
  return t ? t->entries.size() : 0;
}

}  // namespace vorn::events
