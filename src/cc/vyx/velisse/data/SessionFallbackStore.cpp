#include "cc/vyx/velisse/data/SessionFallbackStore.h"

namespace cc::vyx::velisse::data {

std::optional<std::string> SessionFallbackStore::get(const std::string& name) {
  if (auto secret = session_.get(name)) return secret;
  return lasting_ ? lasting_->get(name) : std::nullopt;
}

bool SessionFallbackStore::set(const std::string& name, const std::string& secret) {
  if (lasting_ && lasting_->set(name, secret)) {
    session_.erase(name);
    return true;
  }
  return session_.set(name, secret);
}

bool SessionFallbackStore::erase(const std::string& name) {
  session_.erase(name);
  return !lasting_ || lasting_->erase(name);
}

}  // namespace cc::vyx::velisse::data
