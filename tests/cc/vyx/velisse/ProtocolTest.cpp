// The signed protocol end to end against the local test server on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "cc/vyx/velisse/support/Shell.h"
#include "platform/core/Clock.h"
#include "platform/io/Json.h"
#include "platform/net/URLLoader.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using testsupport::TestServer;

namespace {

// The server's refusal codes (tools/testserver/commands.py).
constexpr int kStale = 302;
constexpr int kSignature = 303;
constexpr int kLoginRequired = 304;
constexpr int kMalformed = 301;
constexpr int kLoginFailed = 101;

// Runs requests of the real client against a server owned by the fixture. A test calls start()
// first, since that fills in the address and key, and then call(), which waits for the answer.
// Replies arrive as events on the shared HttpRequest and are collected here as raw text.
class Protocol : public velisse_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    listener_ = platform::makeListener([this](platform::Event& e) {
      // Events of another type under the same name are passed over, so they cannot end the wait in
      // call().
      if (auto* reply = dynamic_cast<vorn::events::RequestEvent*>(&e))
        replies_.emplace_back(reply->cmd(), reply->data());
    });
    vorn::net::HttpRequest::getInstance()->addEventListener("complete", listener_);
  }
  // The listener holds a pointer to this fixture, so it is taken off the shared HttpRequest while
  // the fixture still exists, before the base teardown.
  void TearDown() override {
    vorn::net::HttpRequest::getInstance()->removeEventListener("complete", listener_);
    ShellTest::TearDown();
  }

  // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this method but not the
  // calling test. It overwrites Common::server and Common::key, so a test that wants other values
  // sets them afterwards.
  void start(TestServer::Options options = {}) {
    server_ = std::make_unique<TestServer>(options);
    ASSERT_TRUE(server_->running());
    Common::server = server_->url("/g1/");
    Common::key = TestServer::kSignKey;
  }

  // Sends and waits for the reply of that command.
  nlohmann::json call(std::int32_t cmd, const Command::Fields& fields = {}) {
    // Dropping older replies makes the first entry the answer to this request.
    replies_.clear();
    Command::send(cmd, fields);
    // Sending does not block; the reply comes in while frames run. On a timeout the test is marked
    // as failed and a null value is returned.
    bool got = testsupport::runFramesUntil([&] { return !replies_.empty(); });
    EXPECT_TRUE(got) << cmd;
    if (!got) return nullptr;
    EXPECT_EQ(replies_[0].first, static_cast<std::uint32_t>(cmd));
    return platform::Json::parse(replies_[0].second);
  }

  // Storing the reply in user() makes the later requests those of this player. A plain call() with
  // the same command registers a guest but leaves user() as it was.
  nlohmann::json registerGuest() {
    auto reply = call(Command::LOGIN_AUTO_KEY);
    user()->parse(reply);
    return reply;
  }

  std::unique_ptr<TestServer> server_;
  platform::Listener listener_;
  std::vector<std::pair<std::uint32_t, std::string>> replies_;
};

// 0 stands for a reply without an error code, which includes values that are no object. The key is
// tested first because reading a missing key of a const JSON object is not allowed.
int errorOf(const nlohmann::json& reply) {
  return reply.is_object() && reply.contains("error_code") ? reply["error_code"].get<int>() : 0;
}

}  // namespace

TEST_F(Protocol, GuestRegistersThenSignsEveryRequest) {
  start();
  auto guest = registerGuest();
  EXPECT_EQ(errorOf(guest), 0) << guest;
  EXPECT_TRUE(std::regex_match(guest["acct"].get<std::string>(), std::regex("[a-z0-9]{8,16}")));
  EXPECT_TRUE(std::regex_match(guest["pwd"].get<std::string>(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(guest["is_bundle"], false);
  EXPECT_EQ(guest["fun_key"], 0);
  EXPECT_EQ(guest["ap"].size(), 3u);
  EXPECT_EQ(guest["currency"].size(), 5u);
  ASSERT_FALSE(user()->pid().empty());

  auto active = call(Command::ACTIVATE_KEY);
  EXPECT_EQ(errorOf(active), 0) << active;
  // The same player is read back from the server, so the points match those given at registration.
  EXPECT_EQ(active["ap"], guest["ap"]);
  // A second guest is another player with another secret.
  auto other = call(Command::LOGIN_AUTO_KEY);
  // This reply is not put into user(), so the first guest stays the active player.
  EXPECT_NE(other["pid"], guest["pid"]);
  EXPECT_NE(other["pwd"], guest["pwd"]);
}

TEST_F(Protocol, LoginChecksTheAccountsOwnSecret) {
  start();
  auto guest = registerGuest();
  // Clears the player id, so the login has to succeed on account and password alone.
  user()->reset();
  auto ok = call(Command::LOGIN_KEY, {{"acct", guest["acct"].get<std::string>()},
                                      {"pwd", guest["pwd"].get<std::string>()}});
  EXPECT_EQ(errorOf(ok), 0) << ok;
  EXPECT_EQ(ok["pid"], guest["pid"]);
  // The secret is handed out at registration and not repeated at login.
  EXPECT_FALSE(ok.contains("pwd"));
  for (const auto& [acct, pwd] : std::vector<std::pair<std::string, std::string>>{
           {guest["acct"], "0123456789abcdef0123456789abcdef"},
           {guest["acct"], ""},
           {"nobody", ""},
           {"", ""}}) {
    // A wrong password and an unknown account get the same code, so the answer does not tell
    // whether an account exists.
    EXPECT_EQ(errorOf(call(Command::LOGIN_KEY, {{"acct", acct}, {"pwd", pwd}})), kLoginFailed)
        << acct << "/" << pwd;
  }
}

TEST_F(Protocol, RefusesWrongSignaturesUnknownPlayersAndOtherServers) {
  start();
  registerGuest();
  Common::key = "another-key-of-23-chars";
  EXPECT_EQ(errorOf(call(Command::ACTIVATE_KEY)), kSignature);
  Common::key = TestServer::kSignKey;
  // Each base path is a server of its own: the player is unknown on the next one.
  Common::server = server_->url("/g2/");
  // An unknown player is answered with the signature code, not with the one that asks for a login.
  EXPECT_EQ(errorOf(call(Command::ACTIVATE_KEY)), kSignature);
  Common::server = server_->url("/g1/");
  // Back on the first path the player is accepted again: the refusals before have not changed the
  // account.
  EXPECT_EQ(errorOf(call(Command::ACTIVATE_KEY)), 0);
  // Without a player id only registration and login pass.
  user()->reset();
  EXPECT_EQ(errorOf(call(Command::ACTIVATE_KEY)), kLoginRequired);
  EXPECT_EQ(errorOf(call(Command::WORK_KEY, {{"pos", 1}})), kLoginRequired);
}

TEST_F(Protocol, StaleTimeIsRefused) {
  start();
  // Real time is read before the manual clock takes over, since the server compares against its
  // own clock.
  double now = platform::Clock::wallMs();
  platform::ManualClock clock;
  // 400000 ms is 400 s. Being that far off is refused in both directions, while 1 s behind passes,
  // so the permitted lag lies between the two.
  clock.setWall(now - 400000);
  EXPECT_EQ(errorOf(call(Command::LOGIN_AUTO_KEY)), kStale);
  clock.setWall(now + 400000);
  EXPECT_EQ(errorOf(call(Command::LOGIN_AUTO_KEY)), kStale);
  clock.setWall(now - 1000);
  EXPECT_EQ(errorOf(call(Command::LOGIN_AUTO_KEY)), 0);
}

TEST_F(Protocol, ServerWithoutAKeyRefusesEverySignedRequest) {
  TestServer::Options options;
  options.signKey = "";
  start(options);
  registerGuest();
  // Has to follow start(), which sets the client's key to the usual one.
  Common::key = "";
  EXPECT_EQ(errorOf(call(Command::ACTIVATE_KEY)), kSignature);
}

TEST_F(Protocol, ScriptedRepliesComeAfterTheCheck) {
  // The random suffix keeps runs at the same time from sharing a directory.
  auto dir = std::filesystem::temp_directory_path() /
             ("velisse-script-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server starts.
  std::ofstream(dir / "script.json") << R"({"commands": {"show/10003": {"step": 1}}})";
  TestServer::Options options;
  options.script = (dir / "script.json").string();
  start(options);
  // The script has an answer for this command, but without a player the check refuses the request
  // before the script is asked.
  EXPECT_EQ(errorOf(call(Command::WORK_KEY)), kLoginRequired);
  registerGuest();
  EXPECT_EQ(call(Command::WORK_KEY), nlohmann::json({{"step", 1}}));
  std::filesystem::remove_all(dir);
}

TEST_F(Protocol, MalformedFormsGetAnErrorCodeAndTheServerGoesOn) {
  start();
  // Goes around Command::send(), which would build a proper form, and posts the given fields as
  // they are. The listener refers to local variables, so the lambda waits for completion or an
  // error before it returns.
  auto post = [&](const std::string& body) {
    auto loader = std::make_shared<platform::URLLoader>();
    bool done = false;
    int status = 0;
    auto listener = platform::makeListener([&](platform::Event& e) {
      if (e.type() == "httpStatus") status = 1;
      if (e.type() == "complete" || e.type() == "ioError") done = true;
    });
    for (const char* type : {"complete", "ioError", "httpStatus"})
      loader->addEventListener(type, listener);
    platform::URLRequest request(server_->url("/g1/gf.action"));
    request.method = platform::URLRequest::POST;
    request.data = platform::UrlEncoding::decodeFields(body);
    loader->load(request);
    testsupport::runFramesUntil([&] { return done; });
    return platform::Json::parse(loader->text());
  };
  // The forms lack the method, leave it blank or give it twice, or carry a time that is a word, a
  // fraction or a number of 26 digits, too large for 64 bits.
  const char* bodies[] = {"",
                          "x=1",
                          "m=",
                          "m=autoReg&m=login&t=1",
                          "m=autoReg&t=abc",
                          "m=autoReg&t=1.5",
                          "m=show&showId=1000&t=1&pid=1",
                          "m=autoReg&t=99999999999999999999999999"};
  for (const char* body : bodies) {
    auto reply = post(body);
    // A lost or unreadable answer would count as 0 and fail here, so each round also shows that
    // the server survived the form before it.
    EXPECT_GT(errorOf(reply), 0) << body << " " << reply;
  }
  EXPECT_EQ(errorOf(post("x=1")), kMalformed);
  // The clock gives a double; the cast drops the decimals, as a time with a fraction would be
  // refused like the 1.5 above.
  EXPECT_EQ(errorOf(post("m=autoReg&t=" +
                         std::to_string(static_cast<long long>(platform::Clock::wallMs())))),
            0);
}

TEST_F(Protocol, LogLeavesOutSecretsUnlessAskedFor) {
  TestServer::Options options;
  options.logSecrets = false;
  start(options);
  auto guest = registerGuest();
  // Sends the password in the form, so that the log has a secret to leave out; the signed request
  // after it does the same for the signature.
  call(Command::LOGIN_KEY,
       {{"acct", guest["acct"].get<std::string>()}, {"pwd", guest["pwd"].get<std::string>()}});
  call(Command::ACTIVATE_KEY);
  std::string log;
  for (const auto& r : server_->requests()) log += r.dump();
  EXPECT_EQ(log.find(guest["pwd"].get<std::string>()), std::string::npos);
  // Finding the account shows that the requests were logged at all, without which the absence of
  // the password would prove nothing.
  EXPECT_NE(log.find(guest["acct"].get<std::string>()), std::string::npos);
  // Withheld fields keep their names in the log, so it still shows that they were sent.
  EXPECT_NE(log.find(R"(["sn",""])"), std::string::npos) << log;
  EXPECT_NE(log.find(R"(["pwd",""])"), std::string::npos) << log;
}
