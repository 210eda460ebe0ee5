/*
 * Runs the loader against a local test server and against files on disk, and checks which events
 * it dispatches, in which order and how often. Each test attaches a Recorder before it calls
 * load(), then runs main loop frames until COMPLETE or IO_ERROR has been recorded, and only then
 * reads the loader's text or bytes. Where silence is the point, frames are run for a further while
 * and the record is compared again. What the server received is read from its echo replies, its
 * request log and its statistics. The redirect tests use two servers, the first sending requests
 * on to the second.
 */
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
  // The types of all events go into this one list, so the order between different types can be
  // checked.
  std::vector<std::string> types;
  std::vector<Progress> progress;
  // Stays -1 until a status event comes, which is how the tests tell a load without a status from
  // one with any code.
  int status = -1;
  std::string error;
  std::vector<platform::Listener> listeners;

  void attach(URLLoader& loader) {
    for (const char* type : {Event::OPEN, ProgressEvent::PROGRESS, HTTPStatusEvent::HTTP_STATUS,
                             Event::COMPLETE, ErrorEvent::IO_ERROR}) {
      // The listener holds a bare pointer to this recorder, so the recorder must not move after
      // attach() and must outlive the events.
      auto listener = platform::makeListener([this](Event& e) { record(e); });
      listeners.push_back(listener);
      loader.addEventListener(type, listener);
    }
  }
  void record(Event& e) {
    types.push_back(e.type());
    // The details are picked by the event's class, not by its type string; an event of none of
    // these classes leaves only its type.
    if (auto* p = dynamic_cast<ProgressEvent*>(&e))
      progress.emplace_back(p->bytesLoaded(), p->bytesTotal());
    if (auto* s = dynamic_cast<HTTPStatusEvent*>(&e)) status = s->status();
    if (auto* x = dynamic_cast<ErrorEvent*>(&e)) error = x->text();
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
  // True after the first end of either kind. It does not notice a second one, so tests that care
  // compare the counts as well.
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
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers check the
    // count of ends again before they rely on a reply.
    ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  }

  // The fixture is built anew for each test, so the request log starts empty and a test may wait
  // for its size to become 1.
  TestServer server;
};

}  // namespace

TEST_F(URLLoaderTest, GetWithQueryAndPostWithFormReachTheServerIntact) {
  // The name "m" comes twice, one value is not ASCII, and others hold characters with a meaning of
  // their own in a query. Lost escaping, lost order or fields kept by unique name would show in
  // the echo.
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
    // In an array each pair is appended as [name, value]; as an object the two fields named "m"
    // would fall together.
    nlohmann::json expected = nlohmann::json::array();
    for (const auto& [name, value] : fields) expected.push_back({name, value});
    EXPECT_EQ(echo["fields"], expected);
    // Both sides are booleans: the query must be empty for the POST and filled for the GET. The
    // std::string makes this a comparison of text, not of pointers.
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
  // Index 252 holds 252 - 251 = 1. A pattern that counted through all byte values would hold 252
  // here, so the check also shows that the body is not shifted.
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
    // The load has ended by now; these frames give a second error or a late COMPLETE the time to
    // show up.
    runFramesFor(100);
    EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
    EXPECT_EQ(rec.count(Event::COMPLETE), 0);
    EXPECT_EQ(rec.types.back(), ErrorEvent::IO_ERROR);
    // For the last two cases no reply ever arrives, so the recorder's initial -1 must still stand.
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
    // One frame is enough since no server takes part. The expected list holds the error alone:
    // such a load does not even announce OPEN, unlike that of a missing file.
    MainLoop::instance().runFrame();
    EXPECT_EQ(rec.types, std::vector<std::string>{ErrorEvent::IO_ERROR});
  }
}

TEST_F(URLLoaderTest, ConcurrentRequestsEachGetTheirOwnReply) {
  constexpr int kCount = 12;  // more than the connections allowed per host
  std::vector<std::shared_ptr<URLLoader>> loaders;
  // Made at full size before any attach(), because the listeners point into the elements and a
  // growing vector would move them.
  std::vector<Recorder> recs(kCount);
  for (int i = 0; i < kCount; ++i) {
    auto loader = std::make_shared<URLLoader>();
    recs[i].attach(*loader);
    // Later requests answer sooner, so replies end out of order.
    std::string path = "/_/delay/" + std::to_string((kCount - i) * 15) + "/_/echo";
    // Request 0 is held for 12 * 15 = 180 ms and request 11 for 15 ms. The index travels as a
    // field, so a reply given to the wrong loader shows in its query.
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
  // The upper bound alone would also hold if the requests went out one after another; the lower
  // bound of 2 below rules that out.
  EXPECT_LE(stats["peak_connections"], platform::HttpTransfers::kMaxConnectionsPerHost);
  EXPECT_GE(stats["peak_connections"], 2);
}

TEST_F(URLLoaderTest, CloseSendsNothingAfterwards) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  loader->load(request(server.url("/_/delay/150/_/echo")));
  // Waits until the server has logged the request, so that close() meets a transfer under way and
  // not one still waiting to be sent.
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  loader->close();
  EXPECT_FALSE(loader->loading());
  // What came before close() is not fixed here, so the later record is compared with this copy
  // instead of a list of expected events.
  auto seen = rec.types;
  // Well past the 150 ms after which the server replies, so an event let through by mistake would
  // have come.
  runFramesFor(400);
  EXPECT_EQ(rec.types, seen);
  EXPECT_EQ(rec.count(Event::COMPLETE), 0);

  // Closing right after load() cancels before anything was sent, file loads included.
  for (const std::string& url : {server.url("/_/echo"), platform::Files::urlOf(__FILE__)}) {
    Recorder quiet;
    auto other = std::make_shared<URLLoader>();
    quiet.attach(*other);
    other->load(request(url));
    // No frame has run since load(), so not even OPEN may be seen.
    other->close();
    runFramesFor(200);
    EXPECT_TRUE(quiet.types.empty()) << url;
  }
}

TEST_F(URLLoaderTest, ListenerMayCloseItsOwnLoaderInTheMiddleOfALoad) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  // The listener belongs to the loader it closes; a shared pointer in it would form a cycle and
  // the loader would never be freed.
  std::weak_ptr<URLLoader> weak = loader;
  auto closer = platform::makeListener([weak](Event&) {
    if (auto l = weak.lock()) l->close();
  });
  loader->addEventListener(Event::OPEN, closer);
  loader->load(request(server.url("/_/echo")));
  runFramesFor(300);
  // Closing from inside the OPEN event ends the load silently: neither COMPLETE nor IO_ERROR
  // follows.
  EXPECT_EQ(rec.types, std::vector<std::string>{Event::OPEN});
}

TEST_F(URLLoaderTest, TimeOutFiresAtTheSetTimeOfTheClock) {
  // Set up before load() so that the time limit is counted on this clock, which the test moves by
  // hand.
  platform::ManualClock clock;
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  URLRequest r = request(server.url("/_/hang"));
  r.timeoutMs = 5000;
  loader->load(r);
  // The server must have the request before the clock moves, so that the time-out ends a request
  // that is left hanging and not one yet to be sent.
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  // 4999 ms is one short of the limit. Frames run for 50 ms of real time must not count towards
  // it; the single millisecond added next reaches 5000 and brings the error in one frame.
  clock.advance(4999);
  runFramesFor(50);
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 0);
  clock.advance(1);
  MainLoop::instance().runFrame();
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
  EXPECT_EQ(rec.types.back(), ErrorEvent::IO_ERROR);
  // Going far past the limit a second time must not give a second error.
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
    // When this block ends the test's own pointer is gone, so only the load under way can keep the
    // loader alive.
    weak = loader;
  }
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  // The loader may still be held while it dispatches its last event, so it is given one more frame
  // before it must be gone.
  MainLoop::instance().runFrame();
  EXPECT_TRUE(weak.expired());
}

TEST_F(URLLoaderTest, ANewLoadReplacesTheOneUnderWay) {
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  // If this load were not dropped, its status 500 would arrive after about 100 ms as an IO_ERROR.
  // The 300 ms run below leave time for that.
  loader->load(request(server.url("/_/delay/100/_/status/500")));
  loader->load(request(server.url("/_/echo"), URLRequest::GET, {{"n", "2"}}));
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  runFramesFor(300);
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 0);
  EXPECT_EQ(platform::Json::parse(loader->text())["query"], "n=2");
}

TEST(URLLoaderFile, FileUrlLoadsFromDiskOnALaterTurn) {
  // The process id keeps test programs that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("velisse-url-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The space and the character outside ASCII make the path go through the escaping of urlOf() and
  // back.
  auto file = dir / "a b 中.txt";
  std::ofstream(file) << "hello";
  auto loader = std::make_shared<URLLoader>();
  Recorder rec;
  rec.attach(*loader);
  loader->load(URLRequest(platform::Files::urlOf(file)));
  EXPECT_TRUE(rec.types.empty());
  MainLoop::instance().runFrame();
  // A single frame brings the whole load, and no HTTP status is among the events of a file.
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
  // The address itself is well formed, so OPEN comes first and the error only when the file turns
  // out to be missing.
  EXPECT_EQ(missing.types, (std::vector<std::string>{Event::OPEN, ErrorEvent::IO_ERROR}));
  std::filesystem::remove_all(dir);
}

namespace {

// A front server whose routes redirect: to itself, to a second loopback server (another host
// as far as a form is concerned) and to places no request may go.
class URLLoaderRedirectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The other server has to run first, because its address and port are written into the front
    // server's script.
    ASSERT_TRUE(other.running());
    folder =
        std::filesystem::temp_directory_path() / ("velisse-redirect-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    nlohmann::json routes = nlohmann::json::array();
    auto route = [&](const std::string& path, int status, const std::string& to) {
      routes.push_back({{"path", path}, {"status", status}, {"headers", {{"Location", to}}}});
    };
    for (int status : {301, 302, 303, 307, 308})
      route("/other/" + std::to_string(status), status, other.url("/_/echo"));
    // These two addresses have no host, so they resolve against the front server and the request
    // stays on its own host.
    route("/self/307", 307, "/_/echo");
    route("/self/302", 302, "/_/echo");
    route("/plain-elsewhere", 302, "http://192.0.2.1/_/echo");
    // The other server again, reached through a name that is no loopback name.
    route("/plain-unnamed", 302, "http://0.0.0.0:" + std::to_string(other.port()) + "/_/echo");
    route("/secure-elsewhere", 307, "https://192.0.2.1/_/echo");
    route("/ftp", 302, "ftp://127.0.0.1/x");
    route("/loop", 302, "/loop");
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the front server is started with it.
    std::ofstream(folder / "script.json") << nlohmann::json{{"routes", routes}}.dump();
    TestServer::Options options;
    options.script = (folder / "script.json").string();
    front = std::make_unique<TestServer>(options);
    ASSERT_TRUE(front->running());
  }
  void TearDown() override {
    front.reset();
    std::filesystem::remove_all(folder);
  }

  TestServer other;
  // A pointer because this server can be built only in SetUp(), once its script exists.
  std::unique_ptr<TestServer> front;
  std::filesystem::path folder;
};

}  // namespace

TEST_F(URLLoaderRedirectTest, ARedirectIsFollowedOnlyWhereTheFirstRequestCouldGo) {
  const FormFields form = {{"acct", "bob"}, {"pwd", "hunter2"}};
  struct Case {
    const char* path;
    const char* method;
    // "" when the load must fail; else the method that reached the echo
    std::string arrivedAs;
    std::string arrivedAt;  // "front" or "other"
  };
  const std::vector<Case> cases = {
      // Anything may be fetched again where a first request may go.
      {"/other/302", URLRequest::GET, "GET", "other"},
      {"/other/307", URLRequest::GET, "GET", "other"},
      // A form goes on as a GET without its fields, or to a 307/308 on its own host only.
      {"/other/301", URLRequest::POST, "GET", "other"},
      {"/other/303", URLRequest::POST, "GET", "other"},
      {"/other/307", URLRequest::POST, "", ""},
      {"/other/308", URLRequest::POST, "", ""},
      {"/self/307", URLRequest::POST, "POST", "front"},
      {"/self/302", URLRequest::POST, "GET", "front"},
      // Never to plain http elsewhere, another scheme, or round and round.
      {"/plain-elsewhere", URLRequest::GET, "", ""},
      {"/plain-elsewhere", URLRequest::POST, "", ""},
      {"/plain-unnamed", URLRequest::GET, "", ""},
      {"/secure-elsewhere", URLRequest::POST, "", ""},
      {"/ftp", URLRequest::GET, "", ""},
      {"/loop", URLRequest::GET, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    // The second server serves all cases and its log keeps growing, so each case looks at the
    // difference.
    auto otherBefore = other.requests().size();
    auto loader = std::make_shared<URLLoader>();
    Recorder rec;
    rec.attach(*loader);
    loader->load(request(front->url(c.path), c.method, form));
    ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
    if (c.arrivedAs.empty()) {
      // A refused redirect gives the error alone. The status of the redirect itself is not
      // announced, no body is kept, and the second server must not have been asked.
      EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
      EXPECT_EQ(rec.count(HTTPStatusEvent::HTTP_STATUS), 0) << rec.status;
      EXPECT_TRUE(loader->bytes().empty());
      EXPECT_EQ(other.requests().size(), otherBefore);
      continue;
    }
    ASSERT_EQ(rec.count(Event::COMPLETE), 1) << rec.error;
    EXPECT_EQ(rec.status, 200);
    auto echo = platform::Json::parse(loader->text());
    EXPECT_EQ(echo["method"], c.arrivedAs);
    EXPECT_EQ(other.requests().size(), otherBefore + (c.arrivedAt == "other" ? 1 : 0));
    // The fields go on only with a form that is sent again; the new address carries no query.
    auto expected = c.arrivedAs == "POST"
                        ? nlohmann::json::array({{"acct", "bob"}, {"pwd", "hunter2"}})
                        : nlohmann::json::array();
    // json::array is needed for the expected value: a plain braced list of pairs that begin with a
    // string would become an object. A GET case expects no fields because its form went out in the
    // first address's query, which the redirect's target does not repeat.
    EXPECT_EQ(echo["fields"], expected);
  }
}

TEST_F(URLLoaderTest, ABodyPastItsLimitStopsTheLoadAndKeepsNothing) {
  struct Case {
    std::string url;
    // The limit is inclusive: 2000 bytes pass within 2000 and fail within 1999. Zero is a limit
    // like any other, which lets only an empty body through.
    std::uint64_t maxBytes;
    bool completes;
  };
  auto dir = std::filesystem::temp_directory_path() / ("velisse-limit-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "file.bin", std::ios::binary) << std::string(2000, 'x');
  const std::string file = platform::Files::urlOf(dir / "file.bin");
  const std::vector<Case> cases = {
      {server.url("/_/bytes/2000"), 2000, true},
      {server.url("/_/bytes/2000"), 1999, false},
      {server.url("/_/bytes/2000"), 0, false},
      {server.url("/_/bytes/0"), 0, true},
      // No length announced: cut off once the body passes the limit.
      {server.url("/_/stream/3000"), 3000, true},
      {server.url("/_/stream/400000000"), 100000, false},
      // A length announced past the limit ends the load before the body comes.
      {server.url("/_/partial/10/1000000000"), 1000, false},
      {file, 2000, true},
      {file, 1999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " within " + std::to_string(c.maxBytes));
    auto loader = std::make_shared<URLLoader>();
    Recorder rec;
    URLRequest r = request(c.url);
    r.maxBytes = c.maxBytes;
    loadAndWait(*loader, rec, r);
    // Holds for failing loads too: no progress event may ever report more than the limit.
    for (const auto& [loaded, total] : rec.progress) EXPECT_LE(loaded, c.maxBytes);
    if (c.completes) {
      EXPECT_EQ(rec.count(Event::COMPLETE), 1) << rec.error;
      continue;
    }
    EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
    EXPECT_EQ(rec.count(Event::COMPLETE), 0);
    // A load that breaks its limit does not announce a status, although the server had answered,
    // and the bytes received up to then are dropped.
    EXPECT_EQ(rec.count(HTTPStatusEvent::HTTP_STATUS), 0);
    EXPECT_TRUE(loader->bytes().empty());
  }
  std::filesystem::remove_all(dir);
}
