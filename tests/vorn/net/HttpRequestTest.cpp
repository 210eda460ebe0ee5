/*
 * Sends real requests to a local test server and checks which events HttpRequest gives back for
 * them. Replies are delivered as frames run, so a test sends, runs frames until enough outcomes
 * are recorded, and then compares type, command id and text. The fixture listens for completion,
 * time-out and transport error, and record() flattens each event into an Outcome. A single sender
 * serves every test, so its listeners and its reply limit have to be put back and its requests
 * finished before a test ends.
 */
#include "vorn/net/HttpRequest.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/debug/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Json.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"

using platform::ErrorEvent;
using platform::Event;
using platform::FormFields;
using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;
using vorn::events::RequestEvent;
using vorn::net::HttpRequest;
using vorn::utils::debug::Debug;

namespace {

struct Outcome {
  std::string type;
  std::uint32_t cmd = 0;
  std::string data;
  // Tells an event that carries command 0 from one that carries no command at all, since cmd is 0
  // in both cases.
  bool hasCmd = false;
};

// Listens on the one sender for the length of a test.
class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    sender = HttpRequest::getInstance();
    ASSERT_TRUE(sender);
    listener = platform::makeListener([this](Event& e) { record(e); });
    for (const char* type :
         {RequestEvent::COMPLETE, RequestEvent::REQUEST_TIMEOUT, ErrorEvent::IO_ERROR})
      sender->addEventListener(type, listener);
  }
  void TearDown() override {
    // The sender outlives the fixture and the listener captures the fixture's address, so a
    // listener left behind would write into a destroyed object.
    sender->removeAllEventListener();
    // A request still open here could deliver its outcome during the next test, so each test has
    // to see its own requests through.
    EXPECT_EQ(sender->inFlight(), 0u);
  }

  void record(Event& e) {
    Outcome o;
    o.type = e.type();
    // Only a RequestEvent has a command id. An event of neither class, as long as it has one of
    // the three types, is still recorded, with empty text and hasCmd false.
    if (auto* r = dynamic_cast<RequestEvent*>(&e)) {
      o.cmd = r->cmd();
      o.data = r->data();
      o.hasCmd = true;
    } else if (auto* x = dynamic_cast<ErrorEvent*>(&e)) {
      o.data = x->text();
    }
    outcomes.push_back(o);
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(),
                                          [&](const Outcome& o) { return o.type == type; }));
  }
  // Waits for at least n outcomes. Tests that need an exact number run some more frames and
  // compare the size afterwards, so that a surplus event shows up.
  bool waitFor(std::size_t n) {
    return runFramesUntil([&] { return outcomes.size() >= n; });
  }
  bool waitForRequests(std::size_t n) {
    return runFramesUntil([&] { return server.requests().size() >= n; });
  }

  TestServer server;
  std::shared_ptr<HttpRequest> sender;
  platform::Listener listener;
  std::vector<Outcome> outcomes;
};

}  // namespace

TEST_F(HttpRequestTest, RepliesArriveInTheOrderTheyEndEachWithItsOwnCommandId) {
  const FormFields fields = {{"m", "echo"}, {"name", "小明 & co"}};
  // The first request is held back by 300 ms on the server and the second is not, so the replies
  // come back in reverse order. Only the command id shows which reply belongs to which request.
  HttpRequest::send(10001, server.url("/_/delay/300/_/echo"), fields);
  HttpRequest::send(-2, server.url("/_/echo"), fields, true);
  EXPECT_TRUE(outcomes.empty()) << "a reply arrived inside send()";
  ASSERT_TRUE(waitFor(2));
  runFramesFor(100);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].type, RequestEvent::COMPLETE);
  // The id is kept as an unsigned 32-bit number, so -2 comes back as 4294967294.
  EXPECT_EQ(outcomes[0].cmd, static_cast<std::uint32_t>(-2));
  EXPECT_EQ(outcomes[1].type, RequestEvent::COMPLETE);
  EXPECT_EQ(outcomes[1].cmd, 10001u);

  // The reply text is passed on unchanged, and each method carried the fields its own way.
  auto post = platform::Json::parse(outcomes[0].data);
  auto get = platform::Json::parse(outcomes[1].data);
  // The last argument of send chose POST for the second request, whose fields travel in the body
  // and leave the query empty. The GET carries the same fields in its query.
  EXPECT_EQ(post["method"], "POST");
  EXPECT_EQ(post["query"], "");
  EXPECT_EQ(get["method"], "GET");
  EXPECT_EQ(get["query"], platform::UrlEncoding::encodeFields(fields));
  nlohmann::json expected = nlohmann::json::array();
  // As expected is already an array, the braces append a two-element array such as ["m","echo"].
  // The comparison thus covers the order of the fields too.
  for (const auto& [name, value] : fields) expected.push_back({name, value});
  EXPECT_EQ(post["fields"], expected);
  EXPECT_EQ(get["fields"], expected);
}

TEST_F(HttpRequestTest, AnEmptyReplyBodyIsDeliveredAsEmptyText) {
  HttpRequest::send(7, server.url("/_/bytes/0"));
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(outcomes[0].type, RequestEvent::COMPLETE);
  EXPECT_EQ(outcomes[0].cmd, 7u);
  EXPECT_EQ(outcomes[0].data, "");
}

TEST_F(HttpRequestTest, AReplyLaterThanThirtySecondsIsNeverDelivered) {
  platform::ManualClock clock;
  HttpRequest::send(1, server.url("/_/delay/300/_/echo"));
  // The request must have reached the server before the clock jumps, so that the time-out hits one
  // that is really waiting for its reply.
  ASSERT_TRUE(waitForRequests(1));
  // At 29,999 ms nothing may happen yet; one more millisecond makes exactly 30,000, and the
  // time-out is due in that frame.
  clock.advance(29999);
  platform::MainLoop::instance().runFrame();
  EXPECT_TRUE(outcomes.empty());
  clock.advance(1);
  platform::MainLoop::instance().runFrame();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].type, RequestEvent::REQUEST_TIMEOUT);
  // A time-out names no command, so a listener cannot tell from the event which request it was
  // for.
  EXPECT_FALSE(outcomes[0].hasCmd);
  runFramesFor(600);  // the server's reply comes and goes
  EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(HttpRequestTest, AReplyBeforeTheTimeOutIsNotFollowedByOne) {
  platform::ManualClock clock;
  HttpRequest::send(2, server.url("/_/echo"));
  ASSERT_TRUE(waitFor(1));
  // This is twice the time limit, so a timer that was still running after the reply would fire
  // here.
  clock.advance(60000);
  runFramesFor(50);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].type, RequestEvent::COMPLETE);
}

TEST_F(HttpRequestTest, TransportFailuresGiveOneIoErrorWithoutCommandId) {
  // The cases are an error status, a connection closed by the server, a port where nothing
  // listens, and text that is no address. All must look alike to a listener: one IO_ERROR with a
  // message.
  const std::vector<std::string> urls = {
      server.url("/_/status/500"), server.url("/_/close"),
      "http://127.0.0.1:" + std::to_string(TestServer::closedPort()) + "/gf.action",
      "not a url",  // cannot even start
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    outcomes.clear();
    HttpRequest::send(3, url, {{"m", "echo"}}, true);
    ASSERT_TRUE(waitFor(1));
    // The extra frames would reveal a second event for the same failure, which waitFor alone would
    // not.
    runFramesFor(100);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, ErrorEvent::IO_ERROR);
    EXPECT_FALSE(outcomes[0].hasCmd);
    EXPECT_FALSE(outcomes[0].data.empty());
  }
}

TEST_F(HttpRequestTest, AReplyLongerThanTheLimitIsATransportFailure) {
  // The default limit is 16 times 2 to the power of 20, or 16,777,216 bytes.
  EXPECT_EQ(sender->maxReplyBytes(), 16u << 20);
  sender->setMaxReplyBytes(1000);
  // A reply of exactly 1000 bytes still passes, so the limit itself is allowed. The streamed one
  // of 50,000,000 bytes goes over it and fails.
  HttpRequest::send(8, server.url("/_/bytes/1000"));
  HttpRequest::send(9, server.url("/_/stream/50000000"));
  ASSERT_TRUE(waitFor(2));
  // The limit belongs to the shared sender and would otherwise hold for later tests. It is put
  // back only after both requests have ended.
  sender->setMaxReplyBytes(HttpRequest::DEFAULT_MAX_REPLY_BYTES);
  ASSERT_EQ(outcomes.size(), 2u);
  // The two run side by side: either may end first. A failure names no command, so the
  // complete one sorts first.
  if (outcomes[0].type != RequestEvent::COMPLETE) std::swap(outcomes[0], outcomes[1]);
  EXPECT_EQ(outcomes[0].type, RequestEvent::COMPLETE);
  EXPECT_EQ(outcomes[0].data.size(), 1000u);
  EXPECT_EQ(outcomes[1].type, ErrorEvent::IO_ERROR);
  EXPECT_FALSE(outcomes[1].hasCmd);
}

TEST_F(HttpRequestTest, AnEmptyUrlSendsNothing) {
  HttpRequest::send(4, "", {{"m", "echo"}}, true);
  HttpRequest::send(5, "");
  EXPECT_EQ(sender->inFlight(), 0u);
  runFramesFor(100);
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(HttpRequestTest, DiagnosticsLineLeavesOutSecretValues) {
  const FormFields fields = {{"m", "login"},      {"acct", "player one"}, {"pwd", "hunter2"},
                             {"sn", "s1gn4ture"}, {"token", "t0ken"},     {"sessionId", "5e55"},
                             {"v", "2.0"}};
  // The line reaches the developer trace through the diagnostics channel.
  vorn::test::Environment env;
  env.set("VELISSE_DEBUGGER", "1");
  // The trace flag must be set before send, since the line checked here is produced by that call.
  Debug::setFlags(Debug::TRACE);
  ::testing::internal::CaptureStderr();
  HttpRequest::send(6, server.url("/gf.action"), fields, true);
  // The frame runs while stderr is still captured, so a line that is written only once a frame
  // runs is caught as well.
  platform::MainLoop::instance().runFrame();
  std::string err = ::testing::internal::GetCapturedStderr();
  Debug::setFlags(0);
  // Four of the seven fields are missing from the line, names included. The others keep their
  // order, and the space in the account name is written as a plus sign.
  EXPECT_NE(err.find("POST:" + server.url("/gf.action") + "?m=login&acct=player+one&v=2.0"),
            std::string::npos)
      << err;
  for (const char* secret : {"hunter2", "s1gn4ture", "t0ken", "5e55", "pwd", "sessionId"})
    EXPECT_EQ(err.find(secret), std::string::npos) << secret;

  // The prefix is the same for a GET; the request itself still carries every field.
  EXPECT_EQ(HttpRequest::diagnosticsLine("http://h/x", {{"pwd", "p"}, {"a", "1"}}),
            "POST:http://h/x?a=1");
  EXPECT_EQ(HttpRequest::diagnosticsLine("http://h/x", {}), "POST:http://h/x");
  // The third argument names further fields to leave out: acct appears in the line above but is
  // dropped here.
  EXPECT_EQ(HttpRequest::diagnosticsLine("http://h/pay_360.action",
                                         {{"m", "login"}, {"acct", "store-token"}}, {"acct"}),
            "POST:http://h/pay_360.action?m=login");
  ASSERT_TRUE(waitFor(1));
  auto logged = server.requests();
  ASSERT_EQ(logged.size(), 1u);
  nlohmann::json expected = nlohmann::json::array();
  for (const auto& [name, value] : fields) expected.push_back({name, value});
  // Leaving fields out concerns the diagnostics line alone; the server must receive all seven with
  // their values.
  EXPECT_EQ(logged[0]["fields"], expected);
}

TEST_F(HttpRequestTest, ASecondSenderIsRefusedAndTheFirstKeepsItsListeners) {
  try {
    // The fixture's sender already exists, so the constructor has to throw. Reaching the next
    // statement fails the test.
    auto second = std::make_shared<HttpRequest>();
    FAIL() << "a second sender was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "HttpRequest only");
  }
  EXPECT_EQ(HttpRequest::getInstance(), sender);
  // A normal round trip shows that the refused construction did not disturb the first sender: the
  // outcome arrives through the listener added in SetUp.
  HttpRequest::send(8, server.url("/_/echo"));
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(outcomes[0].cmd, 8u);
}
