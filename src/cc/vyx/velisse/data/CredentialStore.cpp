/*
 * Wraps a new secret service store in a new fallback store and returns the pair as one store.
 */
#include "cc/vyx/velisse/data/CredentialStore.h"

#include "cc/vyx/velisse/data/SecretServiceStore.h"
#include "cc/vyx/velisse/data/SessionFallbackStore.h"

namespace cc::vyx::velisse::data {

std::shared_ptr<CredentialStore> CredentialStore::system() {
  return std::make_shared<SessionFallbackStore>(std::make_shared<SecretServiceStore>());
}

}  // namespace cc::vyx::velisse::data
