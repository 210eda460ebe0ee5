/*
 * Keeps a list of weakly held observers and calls them synchronously. A notification walks a copy
 * of the list, so observers may add or remove entries while it runs. The entries themselves are
 * shared between list and copy, which is how a removal made halfway through still reaches the
 * loop, by way of the removed flag.
 */
#include "vorn/utils/Observable.h"

#include <algorithm>

namespace vorn::utils {

void Observable::prune() {
  std::erase_if(observers_, [](const auto& e) {
    if (!e->observer.expired()) return false;
    e->removed = true;
    return true;
  });
}

bool Observable::add(const std::shared_ptr<Observer>& observer) {
  if (!observer) return false;
  // A dead observer's address may be reused by the new one; drop the dead first.
  prune();
  for (const auto& e : observers_)
    if (e->address == observer.get()) return true;
  observers_.push_back(std::make_shared<Entry>(Entry{observer, observer.get()}));
  return true;
}

bool Observable::remove(const std::shared_ptr<Observer>& observer) {
  if (!observer) return false;
  prune();
  auto it = std::find_if(observers_.begin(), observers_.end(),
                         [&](const auto& e) { return e->address == observer.get(); });
  if (it == observers_.end()) return false;
  (*it)->removed = true;
  observers_.erase(it);
  return true;
}

void Observable::notifyObservers(const platform::Value& value) {
  if (observers_.empty()) return;
  // Held until the function returns, so an observer that drops the last other reference cannot
  // destroy this object before prune() runs.
  auto self = as<Observable>();
  const auto snapshot = observers_;
  for (const auto& e : snapshot) {
    if (e->removed) continue;
    if (auto observer = e->observer.lock()) observer->update(self, value);
  }
  prune();
}

// Being const, it skips expired entries instead of pruning them.
std::uint32_t Observable::length() const {
  return static_cast<std::uint32_t>(std::count_if(
      observers_.begin(), observers_.end(), [](const auto& e) { return !e->observer.expired(); }));
}

void Observable::dispose() {
  for (auto& e : observers_) e->removed = true;
  observers_.clear();
}

}  // namespace vorn::utils
