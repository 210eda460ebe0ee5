/*
 * Checks where secrets are kept when stores fail, and how the file store guards its folder.
 * SessionFallbackStore takes the lasting store first and the private file second; a write goes to
 * the lasting store, then to the file if that refuses, and stays in memory if both do. Its result
 * says whether the secret will outlast the session, not whether it can be read back now. The file
 * tests work on a real temporary folder, since modes and links are what they examine.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <random>

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/SecretServiceStore.h"
#include "cc/vyx/velisse/data/SessionFallbackStore.h"
#include "cc/vyx/velisse/support/NoSessionBus.h"
#include "platform/io/Files.h"

using namespace cc::vyx::velisse::data;
using velisse_test::NoSessionBus;
namespace fs = std::filesystem;

namespace {

// A lasting store that is not there.
class AbsentStore : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string&) override { return std::nullopt; }
  bool set(const std::string&, const std::string&) override { return false; }
  bool erase(const std::string&) override { return false; }
};

}  // namespace

TEST(CredentialStore, MemoryKeepsOneSecretPerName) {
  MemoryCredentialStore store;
  EXPECT_FALSE(store.get("a"));
  EXPECT_TRUE(store.set("a", "1"));
  EXPECT_TRUE(store.set("a", "2"));
  // An empty secret is still a secret: get() returns an empty text for it, not nullopt.
  EXPECT_TRUE(store.set("b", ""));
  EXPECT_EQ(store.get("a"), "2");
  EXPECT_EQ(store.get("b"), "");
  EXPECT_TRUE(store.erase("a"));
  EXPECT_FALSE(store.get("a"));
}

TEST(CredentialStore, SessionKeepsWhatTheLastingStoresRefuse) {
  SessionFallbackStore store(std::make_shared<AbsentStore>(), std::make_shared<AbsentStore>());
  // Kept, but only for the session.
  EXPECT_FALSE(store.set("save/user.s", "pw"));
  EXPECT_EQ(store.get("save/user.s"), "pw");
  // The lasting store could not be asked to forget, so the result says it may still hold one.
  EXPECT_FALSE(store.erase("save/user.s"));
  EXPECT_FALSE(store.get("save/user.s"));
}

TEST(CredentialStore, LastingStoreIsUsedWhenItAnswers) {
  auto lasting = std::make_shared<MemoryCredentialStore>();
  auto file = std::make_shared<MemoryCredentialStore>();
  // The file starts with an outdated copy. It has to be removed once the lasting store accepts the
  // new password, because a copy in the file is preferred on reading and would hide the new one.
  file->set("save/user.s", "older");
  SessionFallbackStore store(lasting, file);
  EXPECT_TRUE(store.set("save/user.s", "pw"));
  EXPECT_EQ(lasting->get("save/user.s"), "pw");
  EXPECT_FALSE(file->get("save/user.s"));
  EXPECT_TRUE(store.erase("save/user.s"));
  EXPECT_FALSE(lasting->get("save/user.s"));
}

TEST(CredentialStore, ThePrivateFileKeepsWhatTheLastingStoreRefusesAndWinsOverIt) {
  auto lasting = std::make_shared<MemoryCredentialStore>();
  auto file = std::make_shared<MemoryCredentialStore>();
  lasting->set("save/user.s", "from an earlier run");
  SessionFallbackStore refused(std::make_shared<AbsentStore>(), file);
  EXPECT_TRUE(refused.set("save/user.s", "pw"));
  EXPECT_EQ(file->get("save/user.s"), "pw");
  // The file is only written when the lasting store refused, so its copy is the newer one.
  SessionFallbackStore later(lasting, file);
  EXPECT_EQ(later.get("save/user.s"), "pw");
}

namespace {

class PrivateFiles : public ::testing::Test {
 protected:
  // The random suffix gives a run its own storage folder, so leftovers or a parallel run do not
  // disturb the checks on modes and file counts.
  void SetUp() override {
    storage_ =
        fs::temp_directory_path() / ("velisse-private-" + std::to_string(std::random_device{}()));
    fs::create_directories(storage_);
    platform::Files::setFolder(platform::Files::Folder::Storage, storage_);
  }
  void TearDown() override {
    // The setting is cleared before the folder is deleted, so it never points at a folder that is
    // gone. The error code keeps a failed cleanup from throwing.
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
    std::error_code ec;
    fs::remove_all(storage_, ec);
  }
  static unsigned modeOf(const fs::path& path) {
    // lstat describes a link itself and not its target. The mask leaves only the permission bits,
    // and a path that cannot be examined gives 0, which matches none of the expected modes.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  fs::path folder() const { return storage_ / PrivateFileStore::kFolderName; }

  fs::path storage_;
};

}  // namespace

TEST_F(PrivateFiles, OneFilePerNameOnlyTheUserCanRead) {
  PrivateFileStore store;
  EXPECT_FALSE(store.get("save/user.s"));
  ASSERT_TRUE(store.set("save/user.s", "pw"));
  ASSERT_TRUE(store.set("save/user_3.s", "other"));
  ASSERT_TRUE(store.set("save/user.s", "pw2"));
  EXPECT_EQ(modeOf(folder()), 0700u);
  EXPECT_EQ(modeOf(folder() / "save%2Fuser.s"), 0600u);
  // Three writes under two names leave two files, so replacing a secret leaves no extra file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), {}), 2);
  // A new store object reads the secret, which shows that it comes from the disk and not from
  // memory.
  EXPECT_EQ(PrivateFileStore().get("save/user.s"), "pw2");
  EXPECT_EQ(store.get("save/user_3.s"), "other");
  EXPECT_TRUE(store.erase("save/user.s"));
  EXPECT_FALSE(store.get("save/user.s"));
  // Erasing a name that has no file counts as success, since nothing is left to forget.
  EXPECT_TRUE(store.erase("save/none.s"));
  // Names never leave the folder.
  EXPECT_EQ(PrivateFileStore::fileNameOf(".."), "%2E%2E");
  // Once the slash is encoded the leading dots cannot climb to a parent folder, so they stay. Only
  // a name made up of dots, as above, needs them encoded.
  EXPECT_EQ(PrivateFileStore::fileNameOf("../a b"), "..%2Fa%20b");
  EXPECT_FALSE(store.set("", "pw"));
}

TEST_F(PrivateFiles, AFolderThatOthersCanEnterIsMadePrivate) {
  fs::create_directories(folder());
  fs::permissions(folder(), fs::perms::all);
  PrivateFileStore store;
  ASSERT_TRUE(store.set("save/user.s", "pw"));
  EXPECT_EQ(modeOf(folder()), 0700u);
}

TEST_F(PrivateFiles, LinksAreRefused) {
  auto outside = storage_ / "outside";
  fs::create_directories(outside);
  fs::create_symlink(outside, folder());
  PrivateFileStore store;
  EXPECT_FALSE(store.set("save/user.s", "pw"));
  EXPECT_FALSE(store.get("save/user.s"));
  // The store must refuse a linked folder before it writes; an empty target shows that nothing
  // went through the link.
  EXPECT_TRUE(fs::is_empty(outside));
  // This removes the link and not its target, so the next set() can create a real folder.
  fs::remove(folder());

  // A file of the folder that is a link is not read.
  ASSERT_TRUE(store.set("save/user.s", "pw"));
  std::ofstream(outside / "planted") << "planted";
  fs::remove(folder() / "save%2Fuser.s");
  fs::create_symlink(outside / "planted", folder() / "save%2Fuser.s");
  EXPECT_FALSE(store.get("save/user.s"));
}

TEST_F(PrivateFiles, SecretServiceThatDoesNotAnswerFailsAndThePrivateFileKeepsThePassword) {
  // The guard is declared before any store is used and lasts to the end of the test, so both the
  // service and system() run without a session bus.
  NoSessionBus noBus;
  SecretServiceStore service;
  EXPECT_FALSE(service.set("save/user_-7.s", "pw"));
  EXPECT_FALSE(service.get("save/user_-7.s"));
  EXPECT_FALSE(service.erase("save/user_-7.s"));

  auto system = CredentialStore::system();
  EXPECT_TRUE(system->set("save/user_-7.s", "pw"));
  EXPECT_EQ(CredentialStore::system()->get("save/user_-7.s"), "pw");
  // The file on disk shows that the password went to the private file and not just to session
  // memory.
  EXPECT_TRUE(fs::exists(folder() / "save%2Fuser_-7.s"));
}
