/*
 * Gives each account test its own process-wide state and takes it away again: the shared user, its
 * credential store, the data tables and the Storage folder. The new store is installed before the
 * shared user is disposed, and at the end the user is disposed while that store is still in place.
 * A fixture that overrides either method has to call this one.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "platform/io/Files.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// Every test starts with no account, an in-memory credential store, a test value for the
// automatic-registration password and an empty storage folder of its own.
class AccountTest : public ::testing::Test {
 protected:
  static constexpr const char* kAutoPassword = "auto-test-value";

  void SetUp() override {
    vorn::data::DataManager::dispose(true);
    store_ = std::make_shared<cc::vyx::velisse::data::MemoryCredentialStore>();
    cc::vyx::velisse::data::UserData::setCredentialStore(store_);
    cc::vyx::velisse::data::UserData::setAutoPassword(kAutoPassword);
    cc::vyx::velisse::data::UserData::getInstance()->dispose();
    // The random number keeps test processes running side by side out of each other's folders.
    storage_ = std::filesystem::temp_directory_path() /
               ("velisse-account-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(storage_);
    platform::Files::setFolder(platform::Files::Folder::Storage, storage_);
  }

  void TearDown() override {
    cc::vyx::velisse::data::UserData::getInstance()->dispose();
    cc::vyx::velisse::data::UserData::setCredentialStore(nullptr);
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
    std::error_code ec;
    // With an error code, a failed removal does not throw.
    std::filesystem::remove_all(storage_, ec);
    vorn::data::DataManager::dispose(true);
  }

  static std::shared_ptr<cc::vyx::velisse::data::UserData> user() {
    return cc::vyx::velisse::data::UserData::getInstance();
  }

  std::shared_ptr<cc::vyx::velisse::data::MemoryCredentialStore> store_;
  std::filesystem::path storage_;
};

}  // namespace velisse_test
