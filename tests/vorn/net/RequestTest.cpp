/*
 * Follows a Request from construction to dispose(): the sending of its URLRequest, the event that
 * ends it and the time-out. Construction with a URLRequest starts the load, and a later request()
 * arms the time-out without sending again. The time-out follows a ManualClock while the server
 * answers in real time, so a test can let either one happen first. A Recorder keeps the event
 * types in order.
 */
#include "vorn/net/Request.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/MainLoop.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"

using platform::Event;
using platform::URLRequest;
using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;
using vorn::events::RequestEvent;
using vorn::net::Request;

namespace {

struct Recorder {
  std::vector<std::string> types;
  // The listener captures this, so a Recorder has to stay where it was created.
  platform::Listener listener =
      platform::makeListener([this](Event& e) { types.push_back(e.type()); });
  void attach(Request& r) {
    for (const char* type : {Event::COMPLETE, platform::ErrorEvent::IO_ERROR,
                             RequestEvent::REQUEST_TIMEOUT, "progress"})
      r.addEventListener(type, listener);
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
};

class RequestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }
  TestServer server;
};

}  // namespace

TEST_F(RequestTest, LoadStartsAtConstructionAndIsSentOnce) {
  auto request = std::make_shared<Request>(42, URLRequest(server.url("/_/echo")));
  Recorder rec;
  rec.attach(*request);
  // The server sees the request before request() is called, which shows that construction alone
  // sends it.
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  request->request();
  ASSERT_TRUE(runFramesUntil([&] { return rec.count(Event::COMPLETE) == 1; }));
  runFramesFor(100);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(request->cmd(), 42);
  EXPECT_NE(request->data().find("\"method\": \"GET\""), std::string::npos) << request->data();
  request->dispose();
  // dispose() empties the text, so an owner must read data() before it.
  EXPECT_EQ(request->data(), "");
}

TEST_F(RequestTest, WithoutARequestNothingLoadsAndTheTimeOutStillFires) {
  platform::ManualClock clock;
  auto request = std::make_shared<Request>(1, std::nullopt, 5000);
  Recorder rec;
  rec.attach(*request);
  EXPECT_FALSE(request->timeoutArmed());
  request->request();
  // The time-out runs from request() and not from construction, and it does so even with nothing
  // to load.
  EXPECT_TRUE(request->timeoutArmed());
  clock.advance(4999);
  platform::MainLoop::instance().runFrame();
  EXPECT_TRUE(rec.types.empty());
  // 4999 + 1 reaches the limit of 5000 exactly, and that is enough; the event goes out on the next
  // frame.
  clock.advance(1);
  platform::MainLoop::instance().runFrame();
  EXPECT_EQ(rec.types, std::vector<std::string>{RequestEvent::REQUEST_TIMEOUT});
  EXPECT_FALSE(request->timeoutArmed());
  // Twice the limit passes again without a second event, so the time-out fires once for one
  // request().
  clock.advance(10000);
  runFramesFor(30);
  EXPECT_EQ(rec.types.size(), 1u);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(RequestTest, TheTimeOutLeavesStoppingTheLoadToItsOwner) {
  platform::ManualClock clock;
  // The limit of 100 is on the manual clock and the delay of 200 is the server's, so the time-out
  // comes first.
  auto request = std::make_shared<Request>(1, URLRequest(server.url("/_/delay/200/_/echo")), 100);
  Recorder rec;
  rec.attach(*request);
  request->request();
  clock.advance(100);
  platform::MainLoop::instance().runFrame();
  EXPECT_EQ(rec.count(RequestEvent::REQUEST_TIMEOUT), 1);
  // The load goes on after its time-out and still completes. An owner that wants it stopped has to
  // call dispose().
  ASSERT_TRUE(runFramesUntil([&] { return rec.count(Event::COMPLETE) == 1; }));
  request->dispose();
}

TEST_F(RequestTest, DisposeCancelsTheLoadAndTheTimeOut) {
  platform::ManualClock clock;
  auto request = std::make_shared<Request>(1, URLRequest(server.url("/_/delay/100/_/echo")));
  Recorder rec;
  rec.attach(*request);
  request->request();
  // Once the server has the request, dispose() falls into the delay, while the answer is still
  // outstanding.
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  request->dispose();
  // A second dispose() is allowed and changes nothing.
  request->dispose();
  EXPECT_FALSE(request->timeoutArmed());
  clock.advance(60000);
  runFramesFor(300);
  EXPECT_TRUE(rec.types.empty());
}

TEST_F(RequestTest, AFailedLoadIsTheRequestsIoError) {
  auto request = std::make_shared<Request>(1, URLRequest(server.url("/_/status/404")));
  Recorder rec;
  rec.attach(*request);
  request->request();
  // A status report may come first; the load's end is what counts.
  ASSERT_TRUE(runFramesUntil(
      [&] { return rec.count(platform::ErrorEvent::IO_ERROR) + rec.count(Event::COMPLETE) > 0; }));
  // The error has to be the last event, whatever was reported before it.
  EXPECT_EQ(rec.types.back(), platform::ErrorEvent::IO_ERROR);
  EXPECT_EQ(rec.count(Event::COMPLETE), 0);
  request->dispose();
}
