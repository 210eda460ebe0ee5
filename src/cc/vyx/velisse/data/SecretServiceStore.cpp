#include "cc/vyx/velisse/data/SecretServiceStore.h"

#include <libsecret/secret.h>

#include <string>

#include "platform/io/Files.h"

namespace cc::vyx::velisse::data {

namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {"cc.vyx.velisse.Password",
                                 SECRET_SCHEMA_NONE,
                                 {{"file", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// Errors are dropped unread: their texts are of no use to the player, and nothing that could
// carry a secret is ever logged.
bool failed(GError* error) {
  if (!error) return false;
  g_error_free(error);
  return true;
}

// Every storage folder has save files of the same names, so an entry names its folder too.
std::string storageFolder() {
  return platform::Files::folder(platform::Files::Folder::Storage).string();
}

}  // namespace

std::optional<std::string> SecretServiceStore::get(const std::string& name) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "file", name.c_str(),
                                              "folder", storageFolder().c_str(), nullptr);
  if (failed(error) || !secret) return std::nullopt;
  std::string out(secret);
  secret_password_free(secret);
  return out;
}

bool SecretServiceStore::set(const std::string& name, const std::string& secret) {
  GError* error = nullptr;
  gboolean stored = secret_password_store_sync(
      schema(), SECRET_COLLECTION_DEFAULT, "Velisse account password", secret.c_str(), nullptr,
      &error, "file", name.c_str(), "folder", storageFolder().c_str(), nullptr);
  return !failed(error) && stored;
}

bool SecretServiceStore::erase(const std::string& name) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "file", name.c_str(), "folder",
                             storageFolder().c_str(), nullptr);
  return !failed(error);
}

}  // namespace cc::vyx::velisse::data
