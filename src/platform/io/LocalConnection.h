#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Bytes.h"
#include "platform/core/EventDispatcher.h"

namespace platform {

// Sends calls to a listening tool on the same machine (the diagnostics monitor). A connection
// name is a Unix datagram socket in a private (0700) folder of the storage area; each datagram
// holds the method name, a NUL byte and the payload.
//
// Sending never fails loudly: when nobody listens the call is dropped. A "status" StatusEvent
// (level "status" when delivered, "error" when not) reports each send on a later loop turn.
class LocalConnection : public EventDispatcher {
 public:
  static constexpr const char* kFolderName = "connections";

  LocalConnection() = default;
  ~LocalConnection() override;

  std::string className() const override { return "platform::LocalConnection"; }

  void send(const std::string& connectionName, const std::string& methodName,
            std::string_view text);
  void send(const std::string& connectionName, const std::string& methodName, const Bytes& payload);
  void close();

  // The private folder, created with mode 0700 when missing; nothing when it cannot be made
  // private (it is a link, or belongs to another user).
  static std::optional<std::filesystem::path> privateFolder();
  // Where the listener of a connection binds; nothing for names that are not one plain word.
  static std::optional<std::filesystem::path> socketPath(const std::string& connectionName);

 private:
  bool deliver(const std::string& connectionName, const std::string& methodName, const void* data,
               std::size_t size);
  void report(bool delivered);

  int fd_ = -1;
};

}  // namespace platform
