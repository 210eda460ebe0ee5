/*
 * Sends datagrams over a Unix socket to whoever has bound the named path, and reports each outcome
 * as an event. Both send() overloads reduce their payload to a pointer and a size for deliver(),
 * whose result report() posts to the main loop. One unconnected socket, opened when first needed,
 * serves all destinations until close(); a later send opens a new one.
 */
#include "platform/io/LocalConnection.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/core/StatusEvent.h"
#include "platform/io/Files.h"

namespace platform {

LocalConnection::~LocalConnection() {
  close();
}

void LocalConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<std::filesystem::path> LocalConnection::privateFolder() {
  return Files::privateFolder(kFolderName);
}

std::optional<std::filesystem::path> LocalConnection::socketPath(
    const std::string& connectionName) {
  // The length 3 keeps the NUL in the set of refused characters; without it the string would end
  // after the backslash.
  if (connectionName.empty() || connectionName == "." || connectionName == ".." ||
      connectionName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return std::nullopt;
  auto folder = privateFolder();
  if (!folder) return std::nullopt;
  return *folder / connectionName;
}

void LocalConnection::send(const std::string& connectionName, const std::string& methodName,
                           std::string_view text) {
  report(deliver(connectionName, methodName, text.data(), text.size()));
}

void LocalConnection::send(const std::string& connectionName, const std::string& methodName,
                           const Bytes& payload) {
  report(deliver(connectionName, methodName, payload.data(), payload.size()));
}

bool LocalConnection::deliver(const std::string& connectionName, const std::string& methodName,
                              const void* data, std::size_t size) {
  auto path = socketPath(connectionName);
  if (!path) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& where = path->native();
  // sun_path is a short fixed array, and >= leaves room for the closing NUL copied below.
  if (where.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
  // Non-blocking, so a listener with a full queue makes the send fail instead of stalling the
  // caller.
  if (fd_ < 0) fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return false;
  std::vector<char> datagram(methodName.begin(), methodName.end());
  datagram.push_back('\0');
  const char* bytes = static_cast<const char*>(data);
  datagram.insert(datagram.end(), bytes, bytes + size);
  ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return sent == static_cast<ssize_t>(datagram.size());
}

void LocalConnection::report(bool delivered) {
  // An object not held by a shared_ptr gives nothing here, and its report is dropped. The posted
  // task holds only a weak pointer, so it neither prolongs the object's life nor touches it after
  // destruction.
  auto keep = std::static_pointer_cast<LocalConnection>(weak_from_this().lock());
  if (!keep) return;  // nobody could listen to the report
  std::weak_ptr<LocalConnection> weak = keep;
  MainLoop::instance().post([weak, delivered] {
    auto self = weak.lock();
    if (!self) return;
    StatusEvent event(StatusEvent::STATUS, delivered ? "send.success" : "send.failed",
                      delivered ? StatusEvent::LEVEL_STATUS : StatusEvent::LEVEL_ERROR);
    self->dispatchEvent(event);
  });
}

}  // namespace platform
