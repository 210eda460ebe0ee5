// Two starts of the game as separate processes, built as the executable is (the accounts driver
// runs the executable's own start-up), against one fresh test server and one fresh storage area:
// the first start registers a guest with one tap, the second logs that guest in with its own
// secret, which only the private credential file keeps.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::TestServer;

struct GameRun {
  int status = -1;
  std::string out;
};

class AccountsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = fs::temp_directory_path() / ("velisse-e2e-" + std::to_string(std::random_device{}()));
    for (const char* d : {"data", "cache", "config", "home"}) fs::create_directories(area_ / d);
    server_ = std::make_unique<TestServer>();
    ASSERT_TRUE(server_->running());
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(area_, ec);
  }

  // One start of the game, within the driver's real-time bound.
  GameRun start() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry(*e);
      if (entry.starts_with("VELISSE_") || entry.starts_with("XDG_") ||
          entry.starts_with("HOME=") || entry.starts_with("DBUS_SESSION_BUS_ADDRESS="))
        continue;
      env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + (area_ / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (area_ / "cache").string());
    env.push_back("XDG_CONFIG_HOME=" + (area_ / "config").string());
    env.push_back("HOME=" + (area_ / "home").string());
    // No desktop keyring is reachable: the secret falls to the private credential file.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (area_ / "no-bus").string());
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("VELISSE_SERVER_URL=" + server_->url("/g1/"));
    env.push_back(std::string("VELISSE_SIGN_KEY=") + TestServer::kSignKey);
    env.push_back("VELISSE_DRIVER_LIMIT_MS=60000");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VELISSE_ACCOUNTS_DRIVER;
    std::string headless = "--headless";
    std::vector<char*> argv{program.data(), headless.data(), nullptr};

    fs::path out = area_ / "driver.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    GameRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
      waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    fs::remove(out);
    return run;
  }

  // The requests of a command `m`, with their fields by name.
  std::vector<json> sent(const std::string& m) const {
    std::vector<json> found;
    for (const auto& r : server_->requests()) {
      json fields = json::object();
      for (const auto& f : r["fields"]) fields[f[0].get<std::string>()] = f[1];
      if (fields.value("m", "") == m) found.push_back(fields);
    }
    return found;
  }

  // Every file of the storage area that holds the text.
  std::vector<fs::path> filesHolding(const std::string& text) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(area_)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.find(text) != std::string::npos) found.push_back(entry.path());
    }
    return found;
  }

  fs::path area_;
  std::unique_ptr<TestServer> server_;
};

// The account name and the password field of a user file.
std::pair<std::string, std::string> readUserFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto text = [&](std::size_t& at) {
    if (at + 2 > bytes.size()) return std::string("<cut>");
    std::size_t n =
        (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    at += 2;
    if (at + n > bytes.size()) return std::string("<cut>");
    std::string value = bytes.substr(at, n);
    at += n;
    return value;
  };
  std::size_t at = 0;
  std::string acct = text(at);
  std::string pass = text(at);
  return {acct, pass};
}

}  // namespace

TEST_F(AccountsEndToEnd, GuestRegistersOnceThenLogsInWithItsOwnSecretAfterARestart) {
  GameRun first = start();
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.out;
  ASSERT_EQ(first.out.rfind("logged-in ", 0), 0u) << first.out;
  std::string acct = first.out.substr(10, first.out.find('\n') - 10);
  EXPECT_EQ(sent("autoReg").size(), 1u);
  EXPECT_TRUE(sent("login").empty());

  GameRun second = start();
  ASSERT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.out;
  EXPECT_EQ(second.out, "logged-in " + acct + "\n");
  EXPECT_EQ(sent("autoReg").size(), 1u) << "the second start registers nobody";
  auto logins = sent("login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["acct"], acct);
  std::string secret = logins[0]["pwd"];
  EXPECT_EQ(secret.size(), 32u) << "the guest's own secret, not a shared password";

  // The user file holds the name and an empty password field.
  std::vector<fs::path> users;
  for (const auto& entry : fs::recursive_directory_iterator(area_))
    if (entry.path().filename().string().starts_with("user")) users.push_back(entry.path());
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(readUserFile(users[0]), std::make_pair(acct, std::string()));
  // No file but the private credential file holds the secret.
  auto holding = filesHolding(secret);
  ASSERT_EQ(holding.size(), 1u);
  EXPECT_EQ(holding[0].parent_path().filename(), "credentials");
  EXPECT_EQ(fs::status(holding[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}
