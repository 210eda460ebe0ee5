/*
 * Chains three stores: writes try the most lasting first, reads go the opposite way.
 */
#include "cc/vyx/velisse/data/SessionFallbackStore.h"

namespace cc::vyx::velisse::data {

std::optional<std::string> SessionFallbackStore::get(const std::string& name) {
  if (auto secret = session_.get(name)) return secret;
  if (privateFile_)
    if (auto secret = privateFile_->get(name)) return secret;
  return lasting_ ? lasting_->get(name) : std::nullopt;
}

bool SessionFallbackStore::set(const std::string& name, const std::string& secret) {
  if (lasting_ && lasting_->set(name, secret)) {
    // Older copies must go, since get asks the session and the file first and would return the
    // outdated secret.
    session_.erase(name);
    if (privateFile_) privateFile_->erase(name);
    return true;
  }
  if (privateFile_ && privateFile_->set(name, secret)) {
    session_.erase(name);
    return true;
  }
  session_.set(name, secret);
  return false;
}

bool SessionFallbackStore::erase(const std::string& name) {
  session_.erase(name);
  // Both results are computed before they are combined, so a failure in the file does not skip the
  // lasting store.
  bool fileGone = !privateFile_ || privateFile_->erase(name);
  bool lastingGone = !lasting_ || lasting_->erase(name);
  return fileGone && lastingGone;
}

}  // namespace cc::vyx::velisse::data
