/*
 * Checks the events and state of a single Loader in its three modes: URL, mostly against a
 * TestServer, and FILE and FILE_ASYNC on a temporary folder. A Recorder is attached before load()
 * and keeps the event types in order, together with the bytes that are present during "complete".
 * The modes differ in timing: FILE reports inside load(), while the other two need the main loop
 * to turn. Tests therefore run frames until the recorder has seen an end, then often run some more
 * to catch events that must not come.
 */
#include "vorn/net/Loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"

using platform::ErrorEvent;
using platform::Event;
using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;
using vorn::net::Loader;

namespace {

// Every event of a loader in order, with the bytes its record held during "complete".
struct Recorder {
  std::vector<std::string> types;
  std::vector<platform::Bytes> completed;
  platform::Listener listener;
  // Held weakly so that the recorder does not keep the loader alive. The listener uses the locked
  // pointer unchecked, so the test has to hold the loader while events can arrive.
  std::weak_ptr<Loader> loader;

  void attach(const std::shared_ptr<Loader>& l) {
    loader = l;
    // The lambda captures this, so an attached Recorder must not be copied or moved.
    listener = platform::makeListener([this](Event& e) {
      types.push_back(e.type());
      if (e.type() == Event::COMPLETE) {
        auto data = loader.lock()->fileData()->data();
        // Missing data is stored as an empty entry, which keeps one entry in `completed` for each
        // "complete".
        completed.push_back(data ? *data : platform::Bytes{});
      }
    });
    for (const char* type : {"open", "progress", "httpStatus", "complete", "ioError"})
      l->addEventListener(type, listener);
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
  // Waiting for either kind of end lets a failed load stop the wait at once, and the checks that
  // follow then tell which one came.
  bool ended() const { return count(Event::COMPLETE) + count(ErrorEvent::IO_ERROR) > 0; }
};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    dir = std::filesystem::temp_directory_path() / ("velisse-loader-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "table.txs") << "a\tb\nx\ty\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string fileUrl(const std::string& name) const { return platform::Files::urlOf(dir / name); }

  TestServer server;
  std::filesystem::path dir;
};

}  // namespace

TEST_F(LoaderTest, UrlModeStreamsAndHandsTheBytesOutOnlyDuringComplete) {
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  // Before a load percent() is not a number, so a comparison with it is false and a caller needs
  // isnan().
  EXPECT_TRUE(std::isnan(loader->percent()));
  EXPECT_EQ(loader->progressNeedTime(), 0);
  loader->load(server.url("/_/bytes/200000"));
  // In this mode load() returns before the first event, so no event is lost if a listener is added
  // right after it.
  EXPECT_TRUE(rec.types.empty());
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  ASSERT_EQ(rec.count(Event::COMPLETE), 1);
  EXPECT_EQ(rec.types.front(), "open");
  // How many pieces the bytes arrive in is not fixed, so only a lower bound is checked.
  EXPECT_GE(rec.count("progress"), 1);
  EXPECT_EQ(rec.count("httpStatus"), 1);
  ASSERT_EQ(rec.completed.size(), 1u);
  EXPECT_EQ(rec.completed[0].size(), 200000u);
  // The record gives up its bytes once "complete" has been sent; a listener that needs them later
  // must take them during the event. The counters below keep their values.
  EXPECT_FALSE(loader->fileData()->data());
  EXPECT_TRUE(loader->isLoad());
  EXPECT_EQ(loader->bytesLoaded(), 200000);
  EXPECT_EQ(loader->bytesTotal(), 200000);
  EXPECT_EQ(loader->percent(), 1.0);
  EXPECT_EQ(loader->progressNeedTime(), 0);
}

TEST_F(LoaderTest, FileModeCompletesInsideLoad) {
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  loader->load(fileUrl("table.txs"), Loader::FILE);
  ASSERT_EQ(rec.count(Event::COMPLETE), 1);
  EXPECT_EQ(std::string(rec.completed[0].begin(), rec.completed[0].end()), "a\tb\nx\ty\n");
  EXPECT_EQ(loader->fileData()->name(), "table");

  // A listener registered after load() misses the event.
  auto late = std::make_shared<Loader>();
  // FILE mode takes a plain path as well as a file URL.
  late->load((dir / "table.txs").string(), Loader::FILE);
  Recorder after;
  after.attach(late);
  runFramesFor(20);
  EXPECT_TRUE(after.types.empty());
  // The outcome can still be read from isLoad(), even though the event has gone by.
  EXPECT_TRUE(late->isLoad());
}

TEST_F(LoaderTest, FileAsyncModeCompletesOnALaterTurn) {
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  loader->load(fileUrl("table.txs"), Loader::FILE_ASYNC);
  EXPECT_TRUE(rec.types.empty());
  // One turn of the loop is enough, and neither "open" nor "httpStatus" is sent in this mode.
  platform::MainLoop::instance().runFrame();
  EXPECT_EQ(rec.types, (std::vector<std::string>{"progress", "complete"}));
  // The table has two rows of four bytes, "a\tb\n" and "x\ty\n", which makes 8.
  EXPECT_EQ(rec.completed[0].size(), 8u);
}

TEST_F(LoaderTest, ALoadThatCannotStartEndsWithIoError) {
  struct Case {
    std::string source;
    const char* type;
  };
  // The cases cover text that is no URL, an ftp address, a missing file in all three modes, a
  // relative path and an HTTP 404 answer. All must end alike, with one ioError and no "complete".
  const std::vector<Case> cases = {
      {"not a url", Loader::URL},
      {"ftp://127.0.0.1/x.txs", Loader::URL},
      {fileUrl("missing.txs"), Loader::URL},
      {fileUrl("missing.txs"), Loader::FILE},
      {fileUrl("missing.txs"), Loader::FILE_ASYNC},
      {"relative/path.txs", Loader::FILE_ASYNC},
      {server.url("/_/status/404"), Loader::URL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " " + c.type);
    auto loader = std::make_shared<Loader>();
    Recorder rec;
    rec.attach(loader);
    loader->load(c.source, c.type);
    // The condition is tested the same way for all modes; a load that failed inside load() has
    // already met it.
    ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
    runFramesFor(30);
    EXPECT_EQ(rec.count(ErrorEvent::IO_ERROR), 1);
    EXPECT_EQ(rec.count(Event::COMPLETE), 0);
    EXPECT_FALSE(loader->isLoad());
    EXPECT_FALSE(loader->loading());
  }
}

TEST_F(LoaderTest, TheSourceUnderWayIsNotLoadedTwiceAndAnotherReplacesIt) {
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  // The delay keeps the first load under way while the second call is made.
  const std::string slow = server.url("/_/delay/150/_/bytes/10");
  loader->load(slow);
  loader->load(slow);
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  runFramesFor(50);
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  EXPECT_EQ(server.requests().size(), 1u);

  // After completion the same source loads again; a new source replaces one under way.
  rec.types.clear();
  rec.completed.clear();
  loader->load(slow);
  loader->load(server.url("/_/bytes/3"));
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  // The frames run well past the delay of 150, so a load that was not really replaced would still
  // deliver its "complete" here.
  runFramesFor(300);
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);
  // Three bytes prove that the second source was delivered and not the ten of the first.
  EXPECT_EQ(rec.completed[0].size(), 3u);
}

TEST_F(LoaderTest, CloseAndDisposeSilenceTheLoad) {
  auto loader = std::make_shared<Loader>(server.url("/_/delay/100/_/bytes/10"));
  Recorder rec;
  rec.attach(loader);
  loader->close();
  EXPECT_FALSE(loader->loading());
  // 250 is well beyond the delay of 100, so the answer would have arrived by now if the load were
  // still alive.
  runFramesFor(250);
  EXPECT_TRUE(rec.types.empty());

  // A closed source can be loaded again.
  loader->load(server.url("/_/delay/100/_/bytes/10"));
  ASSERT_TRUE(runFramesUntil([&] { return rec.ended(); }));
  EXPECT_EQ(rec.count(Event::COMPLETE), 1);

  rec.types.clear();
  loader->load(server.url("/_/delay/100/_/bytes/12"));
  loader->dispose();
  // dispose() goes further than close(): the record is gone and the listeners are removed, so
  // fileData() is null from here on.
  EXPECT_FALSE(loader->fileData());
  EXPECT_FALSE(loader->hasEventListener("complete"));
  runFramesFor(250);
  EXPECT_TRUE(rec.types.empty());
}

TEST_F(LoaderTest, RepeatLoadWithoutALoadUnderWayStartsNothing) {
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  ::testing::internal::CaptureStderr();
  loader->repeatLoad();
  // The complaint goes to standard error only; no ioError event is sent for it.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Error load:"), std::string::npos);
  runFramesFor(30);
  EXPECT_TRUE(rec.types.empty());
}

TEST_F(LoaderTest, ProgressEstimatesTheRemainingTimeOnTheFrameworkClock) {
  // The clock is put in place before the load starts, so the start time is taken from it and
  // elapsed time moves only through advance().
  platform::ManualClock clock;
  auto loader = std::make_shared<Loader>();
  Recorder rec;
  rec.attach(loader);
  loader->load(server.url("/_/partial/250/1000"));
  ASSERT_TRUE(runFramesUntil([&] { return loader->bytesLoaded() == 250; }));
  clock.advance(600);
  EXPECT_EQ(loader->bytesTotal(), 1000);
  EXPECT_DOUBLE_EQ(loader->percent(), 0.25);
  EXPECT_EQ(loader->progressTime(), 600);
  // A quarter of the bytes took 600, so the whole takes 600 / 0.25 = 2400 and 2400 - 600 = 1800
  // remain.
  EXPECT_EQ(loader->progressNeedTime(), 1800);
  // Only 250 of the 1000 bytes have come, so the load is still under way and is ended by hand.
  loader->close();
}
