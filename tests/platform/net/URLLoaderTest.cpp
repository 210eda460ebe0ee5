#include "platform/net/URLLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/HTTPStatusEvent.h"
#include "platform/core/MainLoop.h"
#include "platform/core/ProgressEvent.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "support/TestServer.h"

using platform::ErrorEvent;
using platform::Event;
using platform::FormFields;
using platform::HTTPStatusEvent;
using platform::MainLoop;
using platform::ProgressEvent;
using platform::URLLoader;
using platform::URLRequest;
using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;

namespace {

using Progress = std::pair<std::uint64_t, std::uint64_t>;

// Everything a loader dispatched, in order.
struct Recorder {
  std::vector<std::string> types;
  std::vector<Progress> progress;
  int status = -1;
  std::string error;
  std::vector<platform::Listener> listeners;

  void attach(URLLoader& loader) {
    for (const char* type : {Event::OPEN, ProgressEvent::PROGRESS, HTTPStatusEvent::HTTP_STATUS,
                             Event::COMPLETE, ErrorEvent::IO_ERROR}) {
      auto listener = platform::makeListener([this](Event& e) { record(e); });
      listeners.push_back(listener);
      loader.addEventListener(type, listener);
    }
  }
  void record(Event& e) {
    types.push_back(e.type());
    if (auto* p = dynamic_cast<ProgressEvent*>(&e))
      progress.emplace_back(p->bytesLoaded(), p->bytesTotal());
    if (auto* s = dynamic_cast<HTTPStatusEvent*>(&e)) status = s->status();
    if (auto* x = dynamic_cast<ErrorEvent*>(&e)) error = x->text();
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
  bool ended() const { return count(Event::COMPLETE) + count(ErrorEvent::IO_ERROR) > 0; }
};

URLRequest request(std::string url, const char* method = URLRequest::GET, FormFields data = {}) {
  URLRequest r(std::move(url));
  r.method = method;
  r.data = std::move(data);
  return r;
}

class URLLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }

  // Loads and waits for the end; checks that nothing arrived inside load().
  void loadAndWait(URLLoader& loader, Recorder& rec, const URLRequest& r) {
    rec.attach(loader);
    loader.load(r);
    EXPECT_TRUE(rec.types.empty()) << "an event arrived inside load()";
    ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  }

  TestServer server;
};

}  // namespace

TEST_F(URLLoaderTest, GetWithQueryAndPostWithFormReachTheServerIntact) {
  const FormFields fields = {{"m", "login"}, {"acct", "小明 & co"}, {"x", "a=b+c%/?#"}, {"m", "2"}};
  for (const char* method : {URLRequest::GET, URLRequest::POST}) {
    SCOPED_TRACE(method);
    auto loader = std::make_shared<URLLoader>();
    Recorder rec;
    loadAndWait(*loader, rec, request(server.url("/_/echo"), method, fields));
    ASSERT_EQ(rec.count(Event::COMPLETE), 1) << rec.error;
    EXPECT_EQ(rec.types.front(), Event::OPEN);
    EXPECT_EQ(rec.types.back(), Event::COMPLETE);
    EXPECT_EQ(rec.status, 200);
    auto echo = platform::Json::parse(loader->text());
    ASSERT_FALSE(echo.is_discarded()) << loader->text();
    EXPECT_EQ(echo["method"], method);
    nlohmann::json expected = nlohmann::json::array();
    for (const auto& [name, value] : fields) expected.push_back({name, value});
    EXPECT_EQ(echo["fields"], expected);
    EXPECT_EQ(echo["query"].get<std::string>().empty(), method == std::string(URLRequest::POST));
  }
}

TEST_F(URLLoaderTest, ProgressReportsTheWholeBodyBeforeComplete) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  loadAndWait(*loader, rec, request(server.url("/_/bytes/300000")));
  ASSERT_EQ(rec.count(Event::COMPLETE), 1) << rec.error;
  ASSERT_FALSE(rec.progress.empty());
  EXPECT_EQ(rec.progress.back(), Progress(300000, 300000));
  EXPECT_EQ(loader->bytes().size(), 300000u);
  EXPECT_EQ(loader->bytes()[252], 1);  // the server's byte pattern counts modulo 251
  EXPECT_EQ(loader->bytesLoaded(), 300000u);
  EXPECT_EQ(loader->bytesTotal(), 300000u);
}

TEST_F(URLLoaderTest, FailuresGiveExactlyOneIoErrorAndNoComplete) {
  struct Case {
    std::string url;
    int status;  // the httpStatus event's code, -1 when none is sent
  };
  const std::vector<Case> cases = {
      {server.url("/_/status/404"), 404},
      {server.url("/_/status/500"), 500},
      {server.url("/_/close"), -1},
      {"http://127.0.0.1:" + std::to_string(TestServer::closedPort()) + "/x", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto loader = std::make_shared<URLLoader>();
    Recorder rec;
    loadAndWait(*loader, rec, request(c.url));
    runFramesFor(100);
    EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
    EXPECT_EQ(rec.count(Event::COMPLETE), 0);
    EXPECT_EQ(rec.types.back(), ErrorEvent::IO_ERROR);
    EXPECT_EQ(rec.status, c.status);
    EXPECT_FALSE(rec.error.empty());
    EXPECT_FALSE(loader->loading());
  }
}

TEST_F(URLLoaderTest, LoadThatCannotStartFailsOnALaterTurn) {
  for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "file:relative", "file://"}) {
    SCOPED_TRACE(url);
    auto loader = std::make_shared<URLLoader>();
    Recorder rec;
    rec.attach(*loader);
    loader->load(request(url));
    EXPECT_TRUE(rec.types.empty());
    MainLoop::instance().runFrame();
    EXPECT_EQ(rec.types, std::vector<std::string>{ErrorEvent::IO_ERROR});
  }
}

TEST_F(URLLoaderTest, ConcurrentRequestsEachGetTheirOwnReply) {
  constexpr int kCount = 12;  // more than the connections allowed per host
  std::vector<std::shared_ptr<URLLoader>> loaders;
  std::vector<Recorder> recs(kCount);
  for (int i = 0; i < kCount; ++i) {
    auto loader = std::make_shared<URLLoader>();
    recs[i].attach(*loader);
    // Later requests answer sooner, so replies end out of order.
    std::string path = "/_/delay/" + std::to_string((kCount - i) * 15) + "/_/echo";
    loader->load(request(server.url(path), URLRequest::GET, {{"i", std::to_string(i)}}));
    loaders.push_back(loader);
  }
  ASSERT_TRUE(runFramesUntil([&] {
    return std::all_of(recs.begin(), recs.end(), [](const Recorder& r) { return r.ended(); });
  }));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(recs[i].count(Event::COMPLETE), 1) << i << " " << recs[i].error;
    auto echo = platform::Json::parse(loaders[i]->text());
    EXPECT_EQ(echo["query"], "i=" + std::to_string(i));
  }
  auto statsLoader = std::make_shared<URLLoader>();
  Recorder statsRec;
  loadAndWait(*statsLoader, statsRec, request(server.url("/_/stats")));
  auto stats = platform::Json::parse(statsLoader->text());
  EXPECT_LE(stats["peak_connections"], platform::HttpTransfers::kMaxConnectionsPerHost);
  EXPECT_GE(stats["peak_connections"], 2);
}

TEST_F(URLLoaderTest, CloseSendsNothingAfterwards) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  loader->load(request(server.url("/_/delay/150/_/echo")));
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  loader->close();
  EXPECT_FALSE(loader->loading());
  auto seen = rec.types;
  runFramesFor(400);
  EXPECT_EQ(rec.types, seen);
  EXPECT_EQ(rec.count(Event::COMPLETE), 0);

  // Closing right after load() cancels before anything was sent, file loads included.
  for (const std::string& url : {server.url("/_/echo"), platform::Files::urlOf(__FILE__)}) {
    Recorder quiet;
    auto other = std::make_shared<URLLoader>();
    quiet.attach(*other);
    other->load(request(url));
    other->close();
    runFramesFor(200);
    EXPECT_TRUE(quiet.types.empty()) << url;
  }
}

TEST_F(URLLoaderTest, ListenerMayCloseItsOwnLoaderInTheMiddleOfALoad) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  std::weak_ptr<URLLoader> weak = loader;
  auto closer = platform::makeListener([weak](Event&) {
    if (auto l = weak.lock()) l->close();
  });
  loader->addEventListener(Event::OPEN, closer);
  loader->load(request(server.url("/_/echo")));
  runFramesFor(300);
  EXPECT_EQ(rec.types, std::vector<std::string>{Event::OPEN});
}

TEST_F(URLLoaderTest, TimeOutFiresAtTheSetTimeOfTheClock) {
  platform::ManualClock clock;
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  URLRequest r = request(server.url("/_/hang"));
  r.timeoutMs = 5000;
  loader->load(r);
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  clock.advance(4999);
  runFramesFor(50);
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 0);
  clock.advance(1);
  MainLoop::instance().runFrame();
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
  EXPECT_EQ(rec.types.back(), ErrorEvent::IO_ERROR);
  clock.advance(10000);
  runFramesFor(50);
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
  EXPECT_FALSE(loader->loading());
}

TEST_F(URLLoaderTest, LoadUnderWayKeepsItsLoaderAliveUntilItEnds) {
  Recorder rec;
  std::weak_ptr<URLLoader> weak;
  {
    auto loader = std::make_shared<URLLoader>();
    rec.attach(*loader);
    loader->load(request(server.url("/_/echo")));
    weak = loader;
  }
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  MainLoop::instance().runFrame();
  EXPECT_TRUE(weak.expired());
}

TEST_F(URLLoaderTest, ANewLoadReplacesTheOneUnderWay) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  loader->load(request(server.url("/_/delay/100/_/status/500")));
  loader->load(request(server.url("/_/echo"), URLRequest::GET, {{"n", "2"}}));
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  runFramesFor(300);
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 0);
  EXPECT_EQ(platform::Json::parse(loader->text())["query"], "n=2");
}

TEST(URLLoaderFile, FileUrlLoadsFromDiskOnALaterTurn) {
  auto dir = std::filesystem::temp_directory_path() / ("velisse-url-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "a b 中.txt";
  std::ofstream(file) << "hello";
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  loader->load(URLRequest(platform::Files::urlOf(file)));
  EXPECT_TRUE(rec.types.empty());
  MainLoop::instance().runFrame();
  EXPECT_EQ(rec.types,
            (std::vector<std::string>{Event::OPEN, ProgressEvent::PROGRESS, Event::COMPLETE}));
  EXPECT_EQ(loader->text(), "hello");
  EXPECT_EQ(rec.progress.back(), Progress(5, 5));

  Recorder missing;
  auto other = std::make_shared<URLLoader>();
  missing.attach(*other);
  other->load(URLRequest(platform::Files::urlOf(dir / "none.txt")));
  EXPECT_TRUE(missing.types.empty());
  MainLoop::instance().runFrame();
  EXPECT_EQ(missing.types, (std::vector<std::string>{Event::OPEN, ErrorEvent::IO_ERROR}));
  std::filesystem::remove_all(dir);
}
