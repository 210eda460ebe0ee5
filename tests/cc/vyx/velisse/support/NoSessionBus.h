#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velisse_test {

// Points the session bus at a socket that does not exist for the life of the object, so no
// secret service answers.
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
  NoSessionBus(const NoSessionBus&) = delete;
  NoSessionBus& operator=(const NoSessionBus&) = delete;

 private:
  static constexpr const char* kName = "DBUS_SESSION_BUS_ADDRESS";
  std::optional<std::string> old_;
};

}  // namespace velisse_test
