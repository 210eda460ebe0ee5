#include <gtest/gtest.h>

#include <cstdlib>

#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/SecretServiceStore.h"
#include "cc/vyx/velisse/data/SessionFallbackStore.h"

using namespace cc::vyx::velisse::data;

namespace {

// A lasting store that is not there.
class AbsentStore : public CredentialStore {
 public:
  std::optional<std::string> get(const std::string&) override { return std::nullopt; }
  bool set(const std::string&, const std::string&) override { return false; }
  bool erase(const std::string&) override { return false; }
};

// Points the session bus at nothing for the life of the object.
class NoSessionBus {
 public:
  NoSessionBus() {
    if (const char* old = std::getenv(kName)) old_ = old;
    setenv(kName, "unix:path=/nonexistent/velisse-test-bus", 1);
  }
  ~NoSessionBus() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }

 private:
  static constexpr const char* kName = "DBUS_SESSION_BUS_ADDRESS";
  std::optional<std::string> old_;
};

}  // namespace

TEST(CredentialStore, MemoryKeepsOneSecretPerName) {
  MemoryCredentialStore store;
  EXPECT_FALSE(store.get("a"));
  EXPECT_TRUE(store.set("a", "1"));
  EXPECT_TRUE(store.set("a", "2"));
  EXPECT_TRUE(store.set("b", ""));
  EXPECT_EQ(store.get("a"), "2");
  EXPECT_EQ(store.get("b"), "");
  EXPECT_TRUE(store.erase("a"));
  EXPECT_FALSE(store.get("a"));
}

TEST(CredentialStore, SessionKeepsWhatTheLastingStoreRefuses) {
  SessionFallbackStore store(std::make_shared<AbsentStore>());
  EXPECT_TRUE(store.set("save/user.s", "pw"));
  EXPECT_EQ(store.get("save/user.s"), "pw");
  // The lasting store could not be asked to forget, so the result says it may still hold one.
  EXPECT_FALSE(store.erase("save/user.s"));
  EXPECT_FALSE(store.get("save/user.s"));
}

TEST(CredentialStore, LastingStoreIsUsedWhenItAnswers) {
  auto lasting = std::make_shared<MemoryCredentialStore>();
  SessionFallbackStore store(lasting);
  EXPECT_TRUE(store.set("save/user.s", "pw"));
  EXPECT_EQ(lasting->get("save/user.s"), "pw");
  EXPECT_TRUE(store.erase("save/user.s"));
  EXPECT_FALSE(lasting->get("save/user.s"));
}

TEST(CredentialStore, SecretServiceThatDoesNotAnswerFailsAndTheSessionKeepsThePassword) {
  NoSessionBus noBus;
  SecretServiceStore service;
  EXPECT_FALSE(service.set("save/user_-7.s", "pw"));
  EXPECT_FALSE(service.get("save/user_-7.s"));
  EXPECT_FALSE(service.erase("save/user_-7.s"));

  auto system = CredentialStore::system();
  EXPECT_TRUE(system->set("save/user_-7.s", "pw"));
  EXPECT_EQ(system->get("save/user_-7.s"), "pw");
}
