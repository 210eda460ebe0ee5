/*
 * Runs the LoadManager queue against a local TestServer that serves a temporary folder of small
 * files. One listener covers four event types; record() only counts progress events and copies the
 * others into `seen`, whose order and contents the tests then compare. A load's events arrive
 * while the main loop runs, so a test queues paths, calls startLoad() and turns frames before it
 * checks. The manager comes from getInstance() and is not owned by the fixture alone, so
 * TearDown() disposes it before the folder goes.
 */
#include "vorn/net/LoadManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/MainLoop.h"
#include "support/TestServer.h"
#include "vorn/events/LoadEvent.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/debug/Debug.h"

using vorn::utils::debug::Debug;

using platform::Event;
using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;
using vorn::events::LoadEvent;
using vorn::net::LoadManager;

namespace {

struct Seen {
  std::string type;
  std::string path;
  std::string name;
  std::string text;  // the bytes of a "complete"
};

// The process id in the folder name keeps test processes that run at the same time apart. A file's
// content is its own name without the extension, so a.txs holds "a" and a test can compare texts
// with names.
std::filesystem::path makeFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("velisse-queue-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  for (const char* name : {"a", "b", "c"})
    std::ofstream(dir / "data" / (name + std::string(".txs"))) << name;
  return dir;
}

TestServer::Options options(const std::filesystem::path& root) {
  TestServer::Options o;
  o.root = root.string();
  return o;
}

class LoadManagerTest : public ::testing::Test {
 protected:
  LoadManagerTest() : dir(makeFolder()), server(options(dir)) {}

  void SetUp() override {
    ASSERT_TRUE(server.running());
    manager = LoadManager::getInstance();
    listener = platform::makeListener([this](Event& e) { record(e); });
    for (const char* type :
         {LoadEvent::ALLCOMPLETE, LoadEvent::COMPLETE, LoadEvent::IO_ERROR, LoadEvent::PROGRESS})
      manager->addEventListener(type, listener);
  }
  void TearDown() override {
    // Frames are turned after dispose() so that work still posted to the loop runs while the
    // folder and this fixture exist.
    manager->dispose();
    runFramesFor(20);
    std::filesystem::remove_all(dir);
  }

  // Progress events are counted but not listed, so their varying number does not disturb the
  // sequences compared through types(). The cast to a reference throws if some other event type
  // arrives.
  void record(Event& e) {
    auto& event = dynamic_cast<LoadEvent&>(e);
    if (event.type() == LoadEvent::PROGRESS) {
      ++progress;
      return;
    }
    Seen s;
    s.type = event.type();
    if (auto file = event.file()) {
      s.path = file->path();
      s.name = file->name();
      // The bytes are copied during the dispatch, because a loader's record gives them up after
      // "complete", as the Loader tests show.
      if (file->data()) s.text.assign(file->data()->begin(), file->data()->end());
    }
    seen.push_back(s);
    // The hook runs after the event is recorded. It may call the manager again, and events sent
    // from inside it must land behind this one in `seen`.
    if (onEvent) onEvent(event);
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.type);
    return out;
  }
  int count(const std::string& type) const {
    return static_cast<int>(
        std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.type == type; }));
  }
  // n is a total over `seen`, not a number of new events: with one "complete" already recorded,
  // waiting for the next takes n = 2.
  bool waitFor(const std::string& type, int n = 1) {
    return runFramesUntil([&] { return count(type) >= n; });
  }
  std::string file(const std::string& name) const { return server.url("/data/" + name); }

  // Members are initialised in declaration order, so `dir` must stay ahead of `server`, whose
  // options are built from it.
  std::filesystem::path dir;
  TestServer server;
  std::shared_ptr<LoadManager> manager;
  platform::Listener listener;
  std::vector<Seen> seen;
  int progress = 0;
  std::function<void(LoadEvent&)> onEvent;
};

}  // namespace

TEST_F(LoadManagerTest, AContinuousRunLoadsEachFileOnceThenSendsAllComplete) {
  EXPECT_EQ(manager->percent(), 0u);
  EXPECT_TRUE(manager->add(file("a.txs")));
  EXPECT_TRUE(manager->add(file("b.txs")));
  EXPECT_FALSE(manager->add(file("a.txs")));  // named twice, loaded once
  EXPECT_FALSE(manager->add(""));
  EXPECT_TRUE(manager->add(file("c.txs")));
  EXPECT_EQ(manager->length(), 3u);
  manager->startLoad(true);
  // Starting takes the path off the waiting list, yet add() must still refuse it as a duplicate.
  EXPECT_FALSE(manager->add(manager->path()));  // the file loading now
  ASSERT_TRUE(waitFor(LoadEvent::ALLCOMPLETE));
  // Frames go on after the end so that a surplus event or a fourth request would show up in the
  // checks below.
  runFramesFor(50);
  EXPECT_EQ(types(),
            (std::vector<std::string>{"complete", "complete", "complete", "ALL_COMPLETE"}));
  std::vector<std::string> names, texts;
  for (int i = 0; i < 3; ++i) {
    names.push_back(seen[i].name);
    texts.push_back(seen[i].text);
  }
  // Sorting keeps the test independent of the order in which the queue loads its files.
  std::sort(names.begin(), names.end());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(texts, names);
  EXPECT_GE(progress, 3);
  EXPECT_EQ(manager->percent(), 100u);
  EXPECT_EQ(manager->length(), 0u);
  EXPECT_EQ(manager->path(), "");
  // The duplicates and the empty string never reached the server.
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(LoadManagerTest, StartLoadOnAnEmptyQueueSendsAllCompleteBeforeItReturns) {
  // No frame is turned here: the event is sent inside the call, so a listener has to be registered
  // beforehand to see it.
  manager->startLoad();
  EXPECT_EQ(types(), std::vector<std::string>{"ALL_COMPLETE"});
  EXPECT_EQ(manager->percent(), 100u);
}

TEST_F(LoadManagerTest, WithoutContinuousModeEachStartLoadLoadsOneFile) {
  manager->add(file("a.txs"));
  manager->add(file("b.txs"));
  manager->startLoad();
  ASSERT_TRUE(waitFor(LoadEvent::COMPLETE));
  // These frames would let the second file load if the queue chained by itself.
  runFramesFor(100);
  EXPECT_EQ(types(), std::vector<std::string>{"complete"});
  EXPECT_FALSE(manager->isLoading());

  // The path just loaded can be queued again once its "complete" went out.
  EXPECT_TRUE(manager->add(seen[0].path));
  // Two files are queued now, the one left over from the first start and the one added again. One
  // of them loads and queued() ends at 1.
  manager->startLoad(true);
  manager->startLoad(false);  // a start during a load only stops the chaining
  ASSERT_TRUE(waitFor(LoadEvent::COMPLETE, 2));
  runFramesFor(100);
  EXPECT_EQ(count(LoadEvent::COMPLETE), 2);
  EXPECT_EQ(manager->queued(), 1u);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(LoadManagerTest, AFileIsTriedThreeTimesThenTheQueueStopsWithoutAllComplete) {
  for (const std::string& bad : {file("missing.txs"), std::string("not a url")}) {
    SCOPED_TRACE(bad);
    // Both rounds share one manager and one list, so both are emptied or the counts of the first
    // round would leak into the second.
    seen.clear();
    manager->clear();
    manager->add(bad);
    manager->add(file("a.txs"));
    // Whichever comes first, the run stops at the failing file. The error lines reach the
    // developer trace through the diagnostics channel.
    vorn::test::Environment env;
    env.set("VELISSE_DEBUGGER", "1");
    Debug::setFlags(Debug::TRACE);
    ::testing::internal::CaptureStderr();
    manager->startLoad(true);
    ASSERT_TRUE(waitFor(LoadEvent::IO_ERROR, 3));
    // Three errors are in; the extra frames show that neither a fourth attempt nor the next file
    // follows.
    runFramesFor(150);
    std::string diagnostics = ::testing::internal::GetCapturedStderr();
    Debug::setFlags(0);
    EXPECT_EQ(count(LoadEvent::IO_ERROR), 3);
    EXPECT_EQ(count(LoadEvent::ALLCOMPLETE), 0);
    for (const auto& s : seen)
      if (s.type == LoadEvent::IO_ERROR) {
        EXPECT_EQ(s.path, bad);
      }
    EXPECT_NE(diagnostics.find("Error:" + bad), std::string::npos);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->path(), "");

    // The next start goes on with what is still queued.
    manager->startLoad(true);
    // Both orders end here. If a.txs was loaded before the failure, the queue is empty and
    // ALL_COMPLETE is sent at once; otherwise a.txs loads first.
    ASSERT_TRUE(waitFor(LoadEvent::ALLCOMPLETE));
  }
}

TEST_F(LoadManagerTest, AListenerCanMoveOnAfterTheFirstFailure) {
  onEvent = [this](LoadEvent& e) {
    // Other events must pass through, or the later "complete" events would fill the queue again
    // without end.
    if (e.type() != LoadEvent::IO_ERROR) return;
    // Still loading: a plain start does nothing until the queue is cleared.
    manager->clear();
    manager->add(file("b.txs"));
    manager->add(file("c.txs"));
    manager->startLoad(true);
  };
  manager->add(file("missing.txs"));
  manager->startLoad(true);
  ASSERT_TRUE(waitFor(LoadEvent::ALLCOMPLETE));
  runFramesFor(150);
  // There is one ioError and not three, because clear() inside the handler drops the remaining
  // attempts for missing.txs.
  EXPECT_EQ(types(), (std::vector<std::string>{"ioError", "complete", "complete", "ALL_COMPLETE"}));
}

TEST_F(LoadManagerTest, PercentCombinesTheFilesDoneWithTheCurrentFile) {
  // 10 files, the first stalled at half its bytes: 5 %.
  manager->add(server.url("/_/partial/500/1000"));
  // The query makes nine different paths out of one file, since add() refuses a path that is
  // already queued.
  for (int i = 1; i < 10; ++i) manager->add(file("a.txs?" + std::to_string(i)));
  manager->startLoad();
  // No file is done and the current one stands at 500 of 1000 bytes, so the value is 0.5 / 10 *
  // 100 = 5.
  ASSERT_TRUE(runFramesUntil([&] { return manager->percent() == 5u; }));
  EXPECT_EQ(manager->queued(), 9u);
  manager->clear();
  // An emptied queue reads 100, whereas a manager that was never used reads 0.
  EXPECT_EQ(manager->percent(), 100u);
}

TEST_F(LoadManagerTest, PercentIsTruncatedBeforeItIsRangeChecked) {
  // Nothing loading yet, so the formula gives -100 / length: a fraction below 0 truncates to 0,
  // a whole negative number reads as 100.
  for (int i = 0; i < 50; ++i) manager->add(file("a.txs?" + std::to_string(i)));
  // With 50 files the value is -100 / 50 = -2, still negative after truncation, so it reads as
  // 100.
  EXPECT_EQ(manager->percent(), 100u);
  for (int i = 50; i < 200; ++i) manager->add(file("a.txs?" + std::to_string(i)));
  // With 200 files the value is -100 / 200 = -0.5, which truncates to 0 and passes the range
  // check.
  EXPECT_EQ(manager->percent(), 0u);
}
