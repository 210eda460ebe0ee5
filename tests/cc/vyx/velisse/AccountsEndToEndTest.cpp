// Two starts of the game as separate processes, built as the executable is (the accounts driver
// runs the executable's own start-up), against one fresh test server and one fresh storage area:
// the first start registers a guest with one tap, the second logs that guest in with its own
// secret, which only the private credential file keeps. Both hold the start screen and the main
// screen to the screen checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/support/GameProcess.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::TestServer;

class AccountsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = fs::temp_directory_path() / ("velisse-e2e-" + std::to_string(std::random_device{}()));
    server_ = std::make_unique<TestServer>();
    ASSERT_TRUE(server_->running());
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(area_, ec);
  }

  // One start of the game, within the driver's real-time bound; its contact sheet goes beside
  // the walks' dumps under the start's name.
  velisse_test::GameRun start(const std::string& name) {
    fs::path output = VELISSE_TEST_OUTPUT;
    fs::create_directories(output);
    fs::path sheet = output / ("accounts-" + name + "-sheet.png");
    fs::remove(sheet);
    auto run = velisse_test::runGame(
        area_, *server_, {VELISSE_ACCOUNTS_DRIVER, "--headless"},
        {"VELISSE_DRIVER_LIMIT_MS=60000", "VELISSE_DRIVER_SHEET=" + sheet.string()});
    EXPECT_TRUE(fs::exists(sheet)) << name;
    return run;
  }

  // What the screen checks found on the screens the start reached.
  static std::vector<std::string> findings(const velisse_test::GameRun& run) {
    std::vector<std::string> found;
    std::stringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("driver: finding ")) found.push_back(line);
    return found;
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
  auto first = start("first");
  ASSERT_TRUE(first.exitedWith(0)) << first.out << first.err;
  EXPECT_EQ(findings(first), std::vector<std::string>{});
  ASSERT_EQ(first.out.rfind("logged-in ", 0), 0u) << first.out;
  std::string acct = first.out.substr(10, first.out.find('\n') - 10);
  EXPECT_EQ(sent("autoReg").size(), 1u);
  EXPECT_TRUE(sent("login").empty());

  auto second = start("second");
  ASSERT_TRUE(second.exitedWith(0)) << second.out << second.err;
  EXPECT_EQ(findings(second), std::vector<std::string>{});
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
