/*
 * Runs whole updates against a local test server and checks what ends up in the storage folder. An
 * update reads the server's manifest, compares it with the local one, fetches entries that are new
 * or changed, checks them against the listed size and digest, drops copies the server no longer
 * lists and writes a new local manifest. The fixture lays out the server's files, starts the
 * server on demand, runs frames until the update has ended and collects the reported tips.
 * Failures of single files must not stop an update, whereas an unusable manifest ends it with
 * nothing changed.
 */
#include "cc/vyx/velisse/utils/UpdateUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Folders.h"
#include "cc/vyx/velisse/utils/UpdateManifest.h"
#include "platform/io/Md5.h"
#include "support/TestMovies.h"
#include "support/TestServer.h"
#include "vorn/net/LoadManager.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::UpdateReport;
using cc::vyx::velisse::utils::UpdateUtil;
using testsupport::TestServer;

namespace {

struct Entry {
  std::string path;
  std::string content;  // the bytes the entry describes
  std::string name = "";
};

// Digest and size are computed from the entry's content, so a test makes a bad download by listing
// one content and serving another.
std::string manifest(const std::vector<Entry>& entries, bool upperDigests = false) {
  std::string xml = "<Update>";
  for (const auto& e : entries) {
    std::string digest = platform::Md5::hex(e.content);
    if (upperDigests)
      std::transform(digest.begin(), digest.end(), digest.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    xml += "<file name=\"" + e.name + "\" path=\"" + e.path + "\" md5=\"" + digest + "\" byte=\"" +
           std::to_string(e.content.size()) + "\" />";
  }
  return xml + "</Update>";
}

// A missing file reads as an empty string, so a check that text is absent needs a look at the file
// itself to prove anything.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UpdateUtilTest : public velisse_test::FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    Common::resetSettings();
    vorn::system::System::setLanguage("zh-CN");
    // Beside the application folder and named after it, so it belongs to this test alone and
    // TearDown has to remove it separately.
    remote_ = application_.parent_path() / (application_.filename().string() + "-remote");
    std::filesystem::create_directories(remote_);
  }
  void TearDown() override {
    // The server goes first, since it serves from the folder removed below.
    server_.reset();
    vorn::net::LoadManager::getInstance()->dispose();
    UpdateUtil::onComplete = nullptr;
    UpdateUtil::onProgress = nullptr;
    Common::resetSettings();
    // With an error code the removals do not throw; the script file exists just for tests that set
    // routes.
    std::error_code ec;
    std::filesystem::remove_all(remote_, ec);
    std::filesystem::remove(remote_.parent_path() / (remote_.filename().string() + "-script.json"),
                            ec);
    FoldersTest::TearDown();
  }

  // What the update server offers: its manifest and the files under update/assets/.
  void offer(const std::string& manifestText, const std::vector<Entry>& files = {}) {
    put(remote_ / "update/update.xml", manifestText);
    for (const auto& f : files) put(remote_ / "update/assets" / f.path, f.content);
  }
  // `routes` answer before the files (see the test server's --script), e.g. with redirects.
  void startServer(const nlohmann::json& routes = nlohmann::json::array()) {
    TestServer::Options o;
    o.root = remote_.string();
    if (!routes.empty()) {
      // Written next to the served folder, not into it, so the script is not among the files on
      // offer.
      put(remote_.parent_path() / (remote_.filename().string() + "-script.json"),
          nlohmann::json{{"routes", routes}}.dump());
      o.script = (remote_.parent_path() / (remote_.filename().string() + "-script.json")).string();
    }
    server_ = std::make_unique<TestServer>(o);
    ASSERT_TRUE(server_->running());
    Common::update = server_->url("/");
  }
  // Runs one update to its end; the tips reported.
  std::vector<std::string> update() {
    // A test that resets the server gets a new one here, with an empty request log, and
    // Common::update is pointed at it.
    if (!server_) startServer();
    std::vector<std::string> tips;
    completions_ = 0;
    downloadReports_.clear();
    // Download progress comes as often as the transfer reports; it is kept apart.
    UpdateUtil::onProgress = [this, &tips](const UpdateReport& r) {
      // The number of download reports depends on the transfer, so mixing them in would make the
      // list of tips unpredictable.
      if (r.tip == "更新...")
        downloadReports_.push_back(r.value);
      else
        tips.push_back(r.tip);
    };
    UpdateUtil::onComplete = [this] { ++completions_; };
    UpdateUtil::initUpdate();
    EXPECT_TRUE(testsupport::runFramesUntil([] { return !UpdateUtil::isRunning(); }));
    // The extra frames give a second completion the chance to show up before the count is checked.
    testsupport::runFramesFor(50);
    EXPECT_EQ(completions_, 1);
    return tips;
  }
  // Counts file requests since the current server started, over all updates run against it. The
  // manifest's own request has another path and is left out.
  std::vector<std::string> fetched() const {
    std::vector<std::string> paths;
    for (const auto& r : server_->requests())
      if (r.value("path", "").starts_with("/update/assets/")) paths.push_back(r["path"]);
    return paths;
  }
  std::filesystem::path stored(const std::string& relative) const {
    return storage_ / "assets" / relative;
  }
  std::string localManifest() const { return slurp(stored("update.xml")); }

  std::filesystem::path remote_;
  std::unique_ptr<TestServer> server_;
  int completions_ = 0;
  std::vector<double> downloadReports_;
};

// The tips of an update that got past the manifest check. They are the same whether files arrived,
// failed or were not needed, so tests look at the files as well.
const std::vector<std::string> kFetchTips = {"检测更新...", "开始更新...", "更新完成："};

}  // namespace

TEST_F(UpdateUtilTest, ByteEqualManifestsEndTheCheckWithoutFetching) {
  std::string same = manifest({{"config.xml", "<config/>", "config"}});
  putApplication("assets/update.xml", same);
  offer(same);
  EXPECT_EQ(update(), (std::vector<std::string>{"检测更新...", "检测完成"}));
  EXPECT_TRUE(fetched().empty());
  // This shortcut writes nothing either: the manifest in the application folder stays the valid
  // one.
  EXPECT_FALSE(std::filesystem::exists(stored("update.xml")));
}

TEST_F(UpdateUtilTest, NewAndChangedFilesAreFetchedVerifiedAndListed) {
  // The local digest is that of "old", so config.xml counts as changed, while the table has no
  // local entry and counts as new.
  putApplication("assets/update.xml", manifest({{"config.xml", "old", "config"}}));
  Entry config{"config.xml", "<config>new</config>", "config"};
  Entry table{"data/zh-CN/ui.txs", "ui table", "ui"};
  offer(manifest({config, table}), {config, table});
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(fetched().size(), 2u);
  EXPECT_EQ(slurp(stored("config.xml")), config.content);
  EXPECT_EQ(slurp(stored("data/zh-CN/ui.txs")), table.content);
  std::string local = localManifest();
  EXPECT_EQ(local.find("<?xml"), std::string::npos);
  EXPECT_NE(local.find(platform::Md5::hex(config.content)), std::string::npos);
  EXPECT_NE(local.find("data/zh-CN/ui.txs"), std::string::npos);
  ASSERT_FALSE(downloadReports_.empty());
  for (double v : downloadReports_) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }

  // The next start finds everything in place: one entry-by-entry comparison, nothing fetched.
  auto before = fetched().size();
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(fetched().size(), before);
}

TEST_F(UpdateUtilTest, AKeptFileWithALocalEntryChangesOnlyItsDigest) {
  // Name and size in the local entry differ from the server's on purpose: after the update "mine"
  // and byte 1 are still there, next to the new digest.
  putApplication("assets/update.xml",
                 "<Update><file name=\"mine\" path=\"a.txt\" md5=\"00\" byte=\"1\"/></Update>");
  Entry a{"a.txt", "fresh", "theirs"};
  offer(manifest({a}), {a});
  update();
  std::string local = localManifest();
  EXPECT_NE(local.find("name=\"mine\""), std::string::npos);
  EXPECT_NE(local.find("byte=\"1\""), std::string::npos);
  EXPECT_NE(local.find(platform::Md5::hex(a.content)), std::string::npos);
}

TEST_F(UpdateUtilTest, RejectedDownloadsAreNotWrittenAndAreFetchedAgainNextTime) {
  struct Case {
    const char* what;
    std::string listed;  // what the manifest describes
    std::string served;  // what the server sends
    // Fetches per update: a body past the declared size fails each attempt of the queue.
    std::size_t attempts = 1;
  };
  // "abcde" runs past the 4 listed bytes and is cut off as a failed load, which the queue repeats.
  // "abc" and "abce" arrive whole and are rejected afterwards, so they cost one fetch each. As
  // "abce" has the right length, its digest alone gives it away.
  for (const Case& c : {Case{"longer", "abcd", "abcde", vorn::net::LoadManager::kAttempts},
                        Case{"shorter", "abcd", "abc"}, Case{"wrong digest", "abcd", "abce"}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(storage_ / "assets");
    offer(manifest({{"b.txt", c.listed}}), {{"b.txt", c.served}});
    // A fresh server empties the request log, so the count below covers just this case.
    server_.reset();
    EXPECT_EQ(update(), kFetchTips);
    EXPECT_FALSE(std::filesystem::exists(stored("b.txt")));
    // The manifest is rewritten all the same, without the entry.
    EXPECT_EQ(localManifest().find("b.txt"), std::string::npos);
    update();
    // With no entry in the local manifest the file still counts as new, so the second update
    // repeats the fetches of the first.
    EXPECT_EQ(fetched().size(), 2 * c.attempts);
  }
}

TEST_F(UpdateUtilTest, EntriesTheServerDropsLoseTheirCopyAndTheShippedFileReturns) {
  putApplication("assets/ui/logo.png", "shipped");
  putStorage("assets/ui/logo.png", "downloaded");
  // Both files are listed locally but the server offers just keep.txt, with the same digest. The
  // logo's copy in storage is deleted and nothing needs fetching.
  putStorage("assets/update.xml", manifest({{"ui/logo.png", "downloaded"}, {"keep.txt", "k"}}));
  putStorage("assets/keep.txt", "k");
  offer(manifest({{"keep.txt", "k"}}));
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_TRUE(fetched().empty());
  EXPECT_FALSE(std::filesystem::exists(stored("ui/logo.png")));
  // The application folder is not touched, so its own logo is what remains once the stored copy is
  // gone.
  EXPECT_TRUE(std::filesystem::exists(application_ / "assets/ui/logo.png"));
  EXPECT_TRUE(std::filesystem::exists(stored("keep.txt")));
  EXPECT_EQ(localManifest().find("logo.png"), std::string::npos);
}

TEST_F(UpdateUtilTest, AFailedCheckEndsOnceAndChangesNothing) {
  struct Case {
    const char* what;
    bool serve;
    std::string remote;
  };
  // Three ways to have no usable manifest: none served, broken XML, and well-formed XML with the
  // wrong root.
  for (const Case& c : {Case{"no manifest", false, ""}, Case{"not xml", true, "<Update><file"},
                        Case{"another root", true, "<html/>"}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(remote_);
    if (c.serve) offer(c.remote);
    server_.reset();
    startServer();
    // Nothing is served under this base.
    if (!c.serve) Common::update = server_->url("/nowhere/");
    EXPECT_EQ(update(), (std::vector<std::string>{"检测更新...", "检测失败..."}));
    EXPECT_FALSE(std::filesystem::exists(stored("update.xml")));
  }
}

TEST_F(UpdateUtilTest, ABrokenLocalManifestCountsAsNone) {
  // Cut off in the middle of a tag. The update carries on as if there were no local entries and
  // replaces it with a complete manifest.
  putStorage("assets/update.xml", "<Update><file path=");
  Entry a{"a.txt", "A"};
  offer(manifest({a}), {a});
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(fetched().size(), 1u);
  EXPECT_NE(localManifest().find("a.txt"), std::string::npos);
}

TEST_F(UpdateUtilTest, EntriesThatLeaveTheAssetsFolderAreNeverFetchedWrittenOrDeleted) {
  put(storage_ / "victim.txt", "mine");
  // The server does not list this entry, which normally deletes the local copy. Here the path
  // leads out of the assets folder, so the file must survive.
  putStorage("assets/update.xml", manifest({{"../victim.txt", "mine"}}));
  Entry evil{"../evil.txt", "x"};
  Entry absolute{"/tmp/evil.txt", "x"};
  Entry fine{"ok.txt", "ok"};
  // Just the good entry has a file on the server, and the exact request list shows that the other
  // two were not even asked for.
  offer(manifest({evil, absolute, fine}), {fine});
  update();
  EXPECT_EQ(fetched(), std::vector<std::string>{"/update/assets/ok.txt"});
  EXPECT_FALSE(std::filesystem::exists(storage_ / "evil.txt"));
  EXPECT_TRUE(std::filesystem::exists(storage_ / "victim.txt"));
  EXPECT_EQ(slurp(stored("ok.txt")), "ok");
}

TEST_F(UpdateUtilTest, AnEntryWithTheLanguageMarkerIsKept) {
  Entry e{"data/{lang}error.txs", "errors"};
  // Stored under the real language folder because the marker is resolved for the request and for
  // the stored path. The local manifest keeps the marker itself.
  put(remote_ / "update/assets/data/zh-CN/error.txs", e.content);
  offer(manifest({e}));
  update();
  EXPECT_EQ(slurp(stored("data/zh-CN/error.txs")), e.content);
  EXPECT_NE(localManifest().find("{lang}"), std::string::npos);
}

TEST_F(UpdateUtilTest, AnAbandonedDownloadIsSkippedAndTheUpdateStillEndsOnce) {
  Entry missing{"gone.txt", "never served"};
  Entry present{"here.txt", "served"};
  // The missing file comes first in the list, so the second one arrives only if the update moves
  // on.
  offer(manifest({missing, present}), {present});
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(slurp(stored("here.txt")), present.content);
  EXPECT_FALSE(std::filesystem::exists(stored("gone.txt")));
  EXPECT_EQ(localManifest().find("gone.txt"), std::string::npos);
}

TEST_F(UpdateUtilTest, APlainHttpBaseElsewhereIsRefusedLikeAnUnreachableOne) {
  // The helper update() would start a server and overwrite this address, so the test sets its own
  // callbacks.
  Common::update = "http://192.0.2.1/";
  std::vector<std::string> tips;
  int completions = 0;
  UpdateUtil::onProgress = [&tips](const UpdateReport& r) { tips.push_back(r.tip); };
  UpdateUtil::onComplete = [&completions] { ++completions; };
  UpdateUtil::initUpdate();
  // No frame has run since initUpdate, so the refusal and its completion happen inside the call.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tips, (std::vector<std::string>{"检测更新...", "检测失败..."}));
  EXPECT_FALSE(UpdateUtil::isRunning());
}

TEST_F(UpdateUtilTest, AnUppercaseDigestIsTheSameDigest) {
  Entry a{"a.txt", "fresh"};
  // The manifest lists upper-case digests; both the check of the download and the comparison at
  // the next start have to ignore the case.
  offer(manifest({a}, true), {a});
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(slurp(stored("a.txt")), a.content);
  // The next start finds the file listed and fetches nothing.
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_EQ(fetched().size(), 1u);
}

TEST_F(UpdateUtilTest, AFileFarLongerThanItsEntryIsCutOffAndNotKept) {
  Entry small{"small.txt", "ten bytes!"};
  Entry fine{"fine.txt", "kept"};
  offer(manifest({small, fine}), {fine});
  // Announced a gigabyte and stalled, or streamed without a length: both stop at the entry's size.
  for (const char* body : {"/_/partial/100/1000000000", "/_/stream/400000000"}) {
    SCOPED_TRACE(body);
    std::filesystem::remove_all(storage_ / "assets");
    server_.reset();
    startServer(nlohmann::json::array({{{"path", "/update/assets/small.txt"},
                                        {"status", 302},
                                        {"headers", {{"Location", body}}}}}));
    EXPECT_EQ(update(), kFetchTips);
    EXPECT_FALSE(std::filesystem::exists(stored("small.txt")));
    EXPECT_EQ(slurp(stored("fine.txt")), fine.content);
    EXPECT_EQ(localManifest().find("small.txt"), std::string::npos);
  }
}

TEST_F(UpdateUtilTest, AManifestPastItsLimitIsAFailedCheck) {
  std::string big = manifest({{"a.txt", "A"}});
  // The spaces go in before the closing tag, so the manifest stays well-formed and its size is the
  // one reason for it to fail.
  big.insert(big.size() - std::string("</Update>").size(),
             std::string(cc::vyx::velisse::utils::UpdateManifest::MAX_BYTES, ' '));
  offer(big, {{"a.txt", "A"}});
  EXPECT_EQ(update(), (std::vector<std::string>{"检测更新...", "检测失败..."}));
  EXPECT_TRUE(fetched().empty());
}

TEST_F(UpdateUtilTest, ARedirectToPlainHttpElsewhereIsRefusedForTheManifestAndTheFiles) {
  Entry a{"a.txt", "A"};
  Entry b{"b.txt", "B"};
  offer(manifest({a, b}), {a, b});
  // The same files, served by a second server reached through a name that is no loopback name.
  TestServer::Options o;
  o.root = remote_.string();
  // Serves the same folder and can be reached, so a followed redirect would bring a file with the
  // right digest. The empty request log at the end proves that no redirect was followed.
  TestServer mirror(o);
  ASSERT_TRUE(mirror.running());
  const std::string elsewhere = "http://0.0.0.0:" + std::to_string(mirror.port()) + "/update/";
  startServer(nlohmann::json::array({{{"path", "/update/assets/a.txt"},
                                      {"status", 302},
                                      {"headers", {{"Location", elsewhere + "assets/a.txt"}}}}}));
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_FALSE(std::filesystem::exists(stored("a.txt")));
  // One refused file does not stop the others.
  EXPECT_EQ(slurp(stored("b.txt")), b.content);

  server_.reset();
  // The first half left a local manifest here, which would spoil the check that the failed update
  // writes none.
  std::filesystem::remove_all(storage_ / "assets");
  startServer(nlohmann::json::array({{{"path", "/update/update.xml"},
                                      {"status", 307},
                                      {"headers", {{"Location", elsewhere + "update.xml"}}}}}));
  EXPECT_EQ(update(), (std::vector<std::string>{"检测更新...", "检测失败..."}));
  EXPECT_FALSE(std::filesystem::exists(stored("update.xml")));
  EXPECT_TRUE(mirror.requests().empty());
}

TEST_F(UpdateUtilTest, AMoviePastTheMovieLimitsIsNotKept) {
  Entry huge{"tex/huge.dbs", ""};
  // The file is served exactly as listed, so size and digest match and the movie limits alone keep
  // it out. The 4096 by 4096 picture size is merely claimed by its header.
  auto bytes = testmovies::sharedPictureFile(testmovies::claimedPng(4096, 4096), 40);
  huge.content.assign(bytes.begin(), bytes.end());
  auto within = testmovies::bytes(testmovies::movie(2));
  Entry fine{"tex/fine.dbs", std::string(within.begin(), within.end())};
  offer(manifest({huge, fine}), {huge, fine});
  EXPECT_EQ(update(), kFetchTips);
  EXPECT_FALSE(std::filesystem::exists(stored("tex/huge.dbs")));
  EXPECT_EQ(localManifest().find("huge.dbs"), std::string::npos);
  EXPECT_EQ(slurp(stored("tex/fine.dbs")), fine.content);
}
