/*
 * Enforces one live instance per client class through a map keyed by type: the constructor enters
 * the object, and dispose() or the destructor takes it out.
 */
#include "vorn/ad/Ad.h"

#include <stdexcept>
#include <unordered_map>

namespace vorn::ad {

namespace {
// The live instance of each client class; not owned.
std::unordered_map<std::type_index, const Ad*>& liveClients() {
  static std::unordered_map<std::type_index, const Ad*> clients;
  return clients;
}
}  // namespace

Ad::Ad(std::type_index cls, std::string qualifiedName)
    : class_(cls), qualifiedName_(std::move(qualifiedName)) {
  // try_emplace leaves an existing entry alone, so a refused second instance does not displace the
  // first.
  auto [it, inserted] = liveClients().try_emplace(cls, this);
  if (!inserted) throw std::logic_error(qualifiedName_ + "is only");
}

Ad::~Ad() {
  release();
}

void Ad::release() {
  // After dispose() a newer instance may hold the class, so a second release must do nothing.
  if (!live_) return;
  live_ = false;
  auto& clients = liveClients();
  auto it = clients.find(class_);
  if (it != clients.end() && it->second == this) clients.erase(it);
}

void Ad::dispose() {
  removeAllEventListener();
  release();
}

bool Ad::isLive(std::type_index cls) {
  return liveClients().contains(cls);
}

}  // namespace vorn::ad
