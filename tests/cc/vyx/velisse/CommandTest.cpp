/*
 * Checks the outgoing half of the protocol: how Command turns a command and the sender's fields
 * into an ordered, possibly signed form, which address it goes to, and how a request ends. Some
 * tests just read the built form or URL. The others send to a local test server, or to an address
 * that is refused, and run frames until the transport has reported. Server, key and reply limit
 * are static settings, and HttpRequest is a singleton, so tests set what they need before sending
 * and take their listeners off again.
 */
#include "cc/vyx/velisse/Command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/support/Shell.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/MainLoop.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/debug/Debug.h"

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using platform::FormFields;

namespace {

// The fraction is there on purpose: the time goes into the form cut down to whole milliseconds,
// 1700000000123, where rounding would give 1700000000124.
constexpr double kWall = 1700000000123.75;

class CommandTest : public velisse_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    clock_.setWall(kWall);
    // Used for building addresses; tests that send a request put their own server in its place.
    Common::server = "http://127.0.0.1:9/";
    Common::key = "test-sign-key";
  }
  // Logs in without a server: a user with a pid is enough for the form to gain pid and sn.
  void login(const std::string& pid) { user()->parse(cc::vyx::velisse::data::Json{{"pid", pid}}); }
  // Returns a marker for an absent field, so that it can be told from one sent empty. A form is a
  // list and not a map, and the first field of that name counts.
  std::string field(const FormFields& form, const std::string& name) {
    for (const auto& [n, v] : form)
      if (n == name) return v;
    return "<none>";
  }

  // The time sent as t comes from this clock, which moves when a test moves it; this is what makes
  // whole forms comparable.
  platform::ManualClock clock_;
};

}  // namespace

TEST_F(CommandTest, BeforeLoginTheFormIsUnsigned) {
  auto form = Command::formOf(Command::LOGIN_AUTO_KEY, {});
  EXPECT_EQ(form, (FormFields{{"m", "autoReg"}, {"v", "2.0"}, {"t", "1700000000123"}}));
}

TEST_F(CommandTest, AfterLoginEveryRequestIsSignedOverItsOwnTime) {
  login("42");
  auto form = Command::formOf(Command::ACTIVATE_KEY, {});
  // The signed text is the pid, the time and the key run together without separators: "42",
  // "1700000000123" and "test-sign-key". The time in the signature must be the t that is sent, or
  // the two would not match.
  EXPECT_EQ(form, (FormFields{{"m", "show"},
                              {"showId", "1000"},
                              {"v", "2.0"},
                              {"t", "1700000000123"},
                              {"pid", "42"},
                              {"sn", Common::getMD5("421700000000123test-sign-key")}}));
  // The same millisecond signs alike; another one differently.
  EXPECT_EQ(Command::formOf(Command::ACTIVATE_KEY, {}), form);
  // One millisecond later t ends in 124, and the signature changes with it.
  clock_.advance(1);
  EXPECT_NE(field(Command::formOf(Command::ACTIVATE_KEY, {}), "sn"), field(form, "sn"));
}

TEST_F(CommandTest, SenderFieldsKeepTheirOrderButNeverReplaceTheProtocolsOwn) {
  // Of the seven fields, t, pid, sn and v belong to the protocol and are left out, while pos, gfId
  // and nick keep their order between showId and the protocol's own v and t. As nobody is logged
  // in, the result has no pid or sn at all, even though the sender supplied both.
  auto form = Command::formOf(Command::WORK_KEY, {{"pos", 2},
                                                  {"t", "1"},
                                                  {"gfId", "g"},
                                                  {"pid", "spoof"},
                                                  {"sn", "x"},
                                                  {"v", "9"},
                                                  {"nick", 7.5}});
  EXPECT_EQ(form, (FormFields{{"m", "show"},
                              {"showId", "10003"},
                              {"pos", "2"},
                              {"gfId", "g"},
                              {"nick", "7.5"},
                              {"v", "2.0"},
                              {"t", "1700000000123"}}));
}

TEST_F(CommandTest, EndpointsAndMethods) {
  // Several commands share a method, such as the store logins, which all send "login" and differ
  // in the file they go to.
  const struct {
    std::int32_t cmd;
    const char* m;
    const char* file;
  } cases[] = {
      {Command::LOGIN_KEY, "login", "gf.action"},
      {Command::REG_KEY, "reg", "gf.action"},
      {Command::CREATE_KEY, "reg", "gf.action"},
      {Command::CREATE_AUTO_KEY, "autoReg", "gf.action"},
      {Command::LOGIN_AUTO_KEY, "autoReg", "gf.action"},
      {Command::USERS_LOGIN_KEY, "login", "gf.action"},
      {Command::CODE_KEY, "gcode", "gf.action"},
      {Command::IM_KEY, "im", "gf.action"},
      {Command::BUNDLE_KEY, "buldle", "gf.action"},
      {Command::INIT_NAME_KEY, "show", "gf.action"},
      {Command::QH360_LOGIN_KEY, "login", "pay_360.action"},
      {Command::BAIDU_LOGIN_KEY, "login", "pay_baidu.action"},
      {Command::TENCENT_LOGIN_KEY, "login", "pay_qq.action"},
      {Command::NDUO_LOGIN_KEY, "login", "pay_nduo.action"},
      {Command::GFAN_LOGIN_KEY, "login", "pay_gfan.action"},
      {Command::ND91_LOGIN_KEY, "login", "pay_nd91.action"},
      {Command::KY_LOGIN_KEY, "login", "pay_ky.action"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Command::methodOf(c.cmd), c.m) << c.cmd;
    EXPECT_EQ(Command::endpointOf(c.cmd), std::string("http://127.0.0.1:9/") + c.file) << c.cmd;
    auto form = Command::formOf(c.cmd, {});
    // showId goes with the method "show" and carries the command's number; in this table
    // INIT_NAME_KEY is the one case.
    EXPECT_EQ(field(form, "showId"), std::string(c.m) == "show" ? std::to_string(c.cmd) : "<none>")
        << c.cmd;
  }
  // The same fields in the same order as in the posted form, written as a query.
  EXPECT_EQ(Command::getGet(Command::ACTIVATE_KEY),
            "http://127.0.0.1:9/gf.action?m=show&showId=1000&v=2.0&t=1700000000123");
}

TEST_F(CommandTest, RequestReachesTheServerAndTheReplyHidesTheIndicator) {
  // Real time: a test server may check how old `t` is.
  clock_.setWall(
      std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  Common::server = server.url("/g1/");
  // One counter listens to all three ways a request can end, so a count of 1 also shows that it
  // did not end twice.
  int events = 0;
  auto counter = platform::makeListener([&](platform::Event&) { ++events; });
  auto transport = vorn::net::HttpRequest::getInstance();
  for (const char* type : {"complete", "ioError", "request_timeout"})
    transport->addEventListener(type, counter);

  Command::send(Command::LOGIN_AUTO_KEY);
  // The indicator is up as soon as send() returns, before a frame has run.
  EXPECT_TRUE(navigator_->shown);
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return events > 0; }));
  EXPECT_FALSE(navigator_->shown);
  EXPECT_EQ(navigator_->shows, 1);
  EXPECT_EQ(events, 1);
  auto logged = server.requests();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["method"], "POST");
  EXPECT_EQ(logged[0]["path"], "/g1/gf.action");
  EXPECT_EQ(logged[0]["fields"][0], nlohmann::json::array({"m", "autoReg"}));
  // The three are m, v and t: without a login there is no pid and no signature.
  EXPECT_EQ(logged[0]["fields"].size(), 3u);
  // The transport outlives the test, and the listener refers to a local counter, so it has to come
  // off before the test returns.
  for (const char* type : {"complete", "ioError", "request_timeout"})
    transport->removeEventListener(type, counter);
}

TEST_F(CommandTest, NoFormTravelsInTheClearToAnotherMachine) {
  int ioErrors = 0;
  auto counter = platform::makeListener([&](platform::Event&) { ++ioErrors; });
  auto transport = vorn::net::HttpRequest::getInstance();
  transport->addEventListener(platform::ErrorEvent::IO_ERROR, counter);
  // Plain HTTP is accepted for this machine alone. In the second address the part before the @ is
  // a user name and the host is example.com; the last one merely begins like the loopback address.
  // The others have a different scheme, or no host at all.
  for (const char* base : {"http://example.com/", "http://127.0.0.1@example.com/",
                           "ftp://127.0.0.1/", "", "gf/", "http://127.0.0.1.example.com/"}) {
    ioErrors = 0;
    Common::server = base;
    Command::send(Command::ACTIVATE_KEY);
    // The refusal is not reported from within send(): nothing is in flight and no event has come
    // yet. The error follows in a later frame, so a sender can rely on send() returning first.
    EXPECT_EQ(ioErrors, 0) << base;
    EXPECT_EQ(transport->inFlight(), 0u) << base;
    testsupport::runFramesFor(20);
    EXPECT_EQ(ioErrors, 1) << base;
    EXPECT_FALSE(navigator_->shown) << base;
  }
  transport->removeEventListener(platform::ErrorEvent::IO_ERROR, counter);
}

TEST_F(CommandTest, AReplyPastTheReplySettingEndsAsATransportFailure) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  auto folder =
      std::filesystem::temp_directory_path() / ("velisse-reply-limit-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The body is 3010 bytes long: 3000 of padding and 10 for the rest of the object.
  nlohmann::json script = {
      {"routes",
       {{{"path", "/g1/gf.action"}, {"body", "{\"pad\":\"" + std::string(3000, 'x') + "\"}"}}}}};
  std::ofstream(folder / "script.json") << script.dump();
  testsupport::TestServer::Options options;
  options.script = (folder / "script.json").string();
  testsupport::TestServer server(options);
  ASSERT_TRUE(server.running());
  vorn::test::Environment env;
  std::vector<std::string> seen;
  auto record = platform::makeListener([&](platform::Event& e) { seen.push_back(e.type()); });
  auto transport = vorn::net::HttpRequest::getInstance();
  for (const char* type : {"complete", "ioError", "request_timeout"})
    transport->addEventListener(type, record);
  // The setting is read at start; the default takes the reply, 2000 bytes do not.
  for (const char* limit : {"", "2000"}) {
    SCOPED_TRACE(limit);
    // Has to come before initialize(), which copies the setting into Common.
    env.set(Common::MAX_REPLY_SETTING, limit);
    Common::initialize();
    Common::server = server.url("/g1/");
    seen.clear();
    Command::send(Command::LOGIN_AUTO_KEY);
    ASSERT_TRUE(testsupport::runFramesUntil([&] { return !seen.empty(); }));
    // An empty setting means the default, which lets the 3010 bytes through; with 2000 the same
    // reply ends as an ioError, like a broken connection.
    EXPECT_EQ(seen, std::vector<std::string>{*limit ? "ioError" : "complete"});
    EXPECT_FALSE(navigator_->shown);
  }
  for (const char* type : {"complete", "ioError", "request_timeout"})
    transport->removeEventListener(type, record);
  std::filesystem::remove_all(folder);
}

TEST(CommonSettings, TheReplyLimitIsAWholeNumberOfBytesOrTheDefault) {
  vorn::test::Environment env;
  const std::uint64_t fallback = vorn::net::HttpRequest::DEFAULT_MAX_REPLY_BYTES;
  // Zero, a sign, trailing letters, a leading space and a number too large for 64 bits fall back
  // to the default; the text is not read as far as it makes sense, so "12x" does not become 12.
  const std::pair<const char*, std::uint64_t> cases[] = {{"", fallback},
                                                         {"1048576", 1048576},
                                                         {"0", fallback},
                                                         {"-5", fallback},
                                                         {"12x", fallback},
                                                         {" 12", fallback},
                                                         {"99999999999999999999999", fallback}};
  for (const auto& [text, expected] : cases) {
    env.set(Common::MAX_REPLY_SETTING, text);
    Common::initialize();
    EXPECT_EQ(Common::maxReplyBytes, expected) << text;
  }
  // The settings are static, so the default is put back for the tests that follow.
  Common::resetSettings();
  EXPECT_EQ(Common::maxReplyBytes, fallback);
}

TEST_F(CommandTest, DiagnosticsLineShowsNoSecretAndNoStoreAccount) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  Common::server = server.url("/");
  // With a pid the forms are signed, which gives the check for "sn=" something to find if the
  // signature were printed.
  login("42");
  vorn::test::Environment env;
  env.set("VELISSE_DEBUGGER", "1");
  vorn::utils::debug::Debug::setFlags(vorn::utils::debug::Debug::TRACE);
  ::testing::internal::CaptureStderr();
  // The account of a plain login may appear in the diagnostics, its password may not. For the
  // store login below the account is held back as well.
  Command::send(Command::LOGIN_KEY, {{"acct", "player"}, {"pwd", "hunter2"}});
  Command::send(Command::KY_LOGIN_KEY, {{"acct", "store-user"}});
  platform::MainLoop::instance().runFrame();
  std::string err = ::testing::internal::GetCapturedStderr();
  // Switched off before the checks, so that a failing one does not leave tracing on for other
  // tests.
  vorn::utils::debug::Debug::setFlags(0);
  EXPECT_NE(err.find("acct=player"), std::string::npos) << err;
  for (const char* secret : {"hunter2", "store-user", "sn=", "test-sign-key"})
    EXPECT_EQ(err.find(secret), std::string::npos) << secret;
  // Lets both requests end while their server still exists.
  testsupport::runFramesUntil(
      [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
}

TEST_F(CommandTest, WithoutANavigatorNothingIsShown) {
  Command::setNavigator({});
  Common::server = "http://example.com/";
  Command::send(Command::ACTIVATE_KEY);
  testsupport::runFramesFor(10);
  // The fixture's navigator was replaced by none, so it must not hear of the request.
  EXPECT_EQ(navigator_->shows, 0);
  auto gone = std::make_shared<velisse_test::FakeNavigator>();
  Command::setNavigator(gone);
  // Command does not keep its navigator alive: once the last owner lets go, navigator() is empty,
  // and sending must cope with that as it does with none set.
  gone.reset();
  EXPECT_FALSE(Command::navigator());
  Command::send(Command::ACTIVATE_KEY, {}, "POST", false);
  testsupport::runFramesFor(10);
}

// A sender's failure function runs once for a request that ends without a reply the game could
// take, and never for one it took.
TEST_F(CommandTest, TheSendersFailureFunctionRunsOnceWhenItsRequestFails) {
  // Real time again, since these requests reach a test server.
  clock_.setWall(
      std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  auto script = std::filesystem::path(::testing::TempDir()) / "failures.json";
  nlohmann::json routes = nlohmann::json::array();
  auto route = [&](const std::string& base, nlohmann::json reply) {
    reply["path"] = "/" + base + "/gf.action";
    routes.push_back(reply);
  };
  // Each route stands for one ending: an error code, an alert code, a body that is no JSON, a
  // usable reply, and a connection closed without one.
  route("error", {{"json", {{"error_code", 7}}}});
  route("alert", {{"json", {{"alert_code", 7}}}});
  route("garbled", {{"body", "no json"}});
  route("good", {{"json", {{"list", nlohmann::json::array()}}}});
  route("closed", {{"close", true}});
  std::ofstream(script) << nlohmann::json{{"routes", routes}}.dump();
  testsupport::TestServer::Options options;
  options.script = script.string();
  testsupport::TestServer server(options);
  ASSERT_TRUE(server.running());

  struct Case {
    std::string base;
    int failures;
  };
  std::vector<Case> cases = {{server.url("/error/"), 1},   {server.url("/alert/"), 1},
                             {server.url("/garbled/"), 1}, {server.url("/closed/"), 1},
                             {server.url("/good/"), 0},    {"http://example.com/", 1}};
  auto transport = vorn::net::HttpRequest::getInstance();
  for (const auto& c : cases) {
    Common::server = c.base;
    int failures = 0;
    // The counter belongs to this round, and the frames run below give the function time to be
    // called before it goes out of scope.
    Command::send(Command::JOB_RANK_KEY, {}, "POST", true, [&] { ++failures; });
    EXPECT_TRUE(testsupport::runFramesUntil([&] { return transport->inFlight() == 0; })) << c.base;
    // The refused address is never in flight, so the wait above ends at once and its failure
    // arrives during these frames. They would also reveal a second call.
    testsupport::runFramesFor(30);
    EXPECT_EQ(failures, c.failures) << c.base;
  }
}
