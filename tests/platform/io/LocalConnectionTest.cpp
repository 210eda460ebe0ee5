/*
 * Checks that calls sent over a LocalConnection reach a socket listener in a private folder, and
 * that failures come back as status events and nothing else. The fixture points the Storage folder
 * at a fresh temporary directory, so the sockets land there and not in a real store. A
 * ConnectionMonitor plays the receiving end, while `levels` gathers the level of each status
 * event. Those events are delivered by the main loop, so a test has to run a frame before it looks
 * at `levels`.
 */
#include "platform/io/LocalConnection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include "support/ConnectionMonitor.h"

#include <cstring>

#include "platform/core/MainLoop.h"
#include "platform/core/StatusEvent.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;
using platform::Files;
using platform::LocalConnection;
using platform::StatusEvent;

namespace {

class LocalConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = (fs::temp_directory_path() / "velisse-lc-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `base` holds the real folder name only after this
    // call.
    ASSERT_TRUE(::mkdtemp(base.data()));
    root = base;
    Files::setFolder(Files::Folder::Storage, root);
    connection = std::make_shared<LocalConnection>();
    connection->addEventListener(StatusEvent::STATUS, platform::makeListener([this](auto& e) {
                                   levels.push_back(static_cast<StatusEvent&>(e).level());
                                 }));
  }
  void TearDown() override {
    // The monitor lets go of its socket before the folder around it is deleted.
    monitor.close();
    Files::setFolder(Files::Folder::Storage, {});
    fs::remove_all(root);
  }

  // A monitor listening on the connection's socket.
  void listen(const std::string& name) { ASSERT_TRUE(monitor.listen(name)); }
  std::string receive() { return monitor.receive(); }

  fs::path root;
  testsupport::ConnectionMonitor monitor;
  std::shared_ptr<LocalConnection> connection;
  std::vector<std::string> levels;
};

}  // namespace

TEST_F(LocalConnectionTest, CallsReachTheListenerInThePrivateFolder) {
  listen("_debug");
  struct stat info {};
  ASSERT_EQ(::stat((root / LocalConnection::kFolderName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  connection->send("_debug", "sendServerString", std::string_view("POST:http://x/gf.action"));
  connection->send("_debug", "sendServerByteArray", platform::Bytes{0, 1, 0xff});
  // A message is the method name, a zero byte and the raw argument: 16 + 1 + 23 = 40 bytes. The
  // length is passed because a plain C string would end at the zero.
  EXPECT_EQ(receive(), std::string("sendServerString\0POST:http://x/gf.action", 40));
  // 19 + 1 + 3 = 23 bytes. The argument's own leading zero follows the separator unescaped.
  EXPECT_EQ(receive(), std::string("sendServerByteArray\0\0\1\xff", 23));
  EXPECT_TRUE(levels.empty());  // reports come on a later turn
  platform::MainLoop::instance().runFrame();
  EXPECT_EQ(levels, (std::vector<std::string>{"status", "status"}));
}

TEST_F(LocalConnectionTest, SendingWithNobodyListeningIsSilent) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  connection->send("_debug", "sendServerString", std::string_view("lost"));
  connection->send("../escape", "sendServerString", std::string_view("refused"));
  platform::MainLoop::instance().runFrame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(levels, (std::vector<std::string>{"error", "error"}));
  // Joined to the private folder unchecked, "../escape" would name this path.
  EXPECT_FALSE(fs::exists(root / "escape"));
}

TEST_F(LocalConnectionTest, FolderIsMadePrivateAndNamesStayInsideIt) {
  fs::create_directories(root / LocalConnection::kFolderName);
  ::chmod((root / LocalConnection::kFolderName).c_str(), 0755);
  // Asking for a path is enough to tighten the existing folder from 0755 to 0700; no send or
  // listen is involved.
  auto path = LocalConnection::socketPath("_debug");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, root / LocalConnection::kFolderName / "_debug");
  struct stat info {};
  ASSERT_EQ(::stat((root / LocalConnection::kFolderName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  for (const char* bad : {"", ".", "..", "a/b", "..\\x"})
    EXPECT_FALSE(LocalConnection::socketPath(bad)) << bad;

  // A link in place of the folder is not trusted.
  fs::remove_all(root / LocalConnection::kFolderName);
  // The link leads to a real directory, so the refusal comes from the link itself and not from a
  // missing target.
  fs::create_directories(root / "other");
  fs::create_directory_symlink(root / "other", root / LocalConnection::kFolderName);
  EXPECT_FALSE(LocalConnection::socketPath("_debug"));
}
