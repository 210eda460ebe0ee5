/*
 * Redirects the process-wide application folder to a fresh temporary directory for each test, on
 * top of the account fixture. Derived fixtures extend SetUp and TearDown by calling these, and
 * write files only after SetUp has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cc/vyx/velisse/support/Account.h"
#include "platform/io/Files.h"

namespace velisse_test {

// An account test with an application folder of its own too, and helpers to put files in
// either folder.
class FoldersTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // The random suffix keeps test processes running side by side out of each other's files.
    application_ = std::filesystem::temp_directory_path() /
                   ("velisse-app-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(application_);
    platform::Files::setFolder(platform::Files::Folder::Application, application_);
  }

  void TearDown() override {
    platform::Files::setFolder(platform::Files::Folder::Application, {});
    // With an error code, a failed removal does not throw, so the base TearDown still runs.
    std::error_code ec;
    std::filesystem::remove_all(application_, ec);
    AccountTest::TearDown();
  }

  static void put(const std::filesystem::path& file, const std::string& text) {
    // An ofstream makes no folders: for "a/b.txt", "a" must exist first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void putStorage(const std::string& relative, const std::string& text) {
    put(storage_ / relative, text);
  }
  void putApplication(const std::string& relative, const std::string& text) {
    put(application_ / relative, text);
  }

  std::filesystem::path application_;
};

}  // namespace velisse_test
