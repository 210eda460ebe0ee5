#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/io/LocalConnection.h"

namespace testsupport {

// Listens on a local connection's socket, as a developer's monitor would, so tests can read
// what was sent.
class ConnectionMonitor {
 public:
  ConnectionMonitor() = default;
  ConnectionMonitor(const ConnectionMonitor&) = delete;
  ConnectionMonitor& operator=(const ConnectionMonitor&) = delete;
  ~ConnectionMonitor() { close(); }

  // False when the connection has no socket path or it cannot be bound.
  bool listen(const std::string& name) {
    close();
    auto path = platform::LocalConnection::socketPath(name);
    if (!path) return false;
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path->c_str(), sizeof address.sun_path - 1);
    return fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }

  // The next datagram, or "<nothing>" when none is waiting.
  std::string receive() {
    char buffer[4096];
    ssize_t n = fd_ < 0 ? -1 : ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    return n < 0 ? std::string("<nothing>") : std::string(buffer, static_cast<std::size_t>(n));
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace testsupport
