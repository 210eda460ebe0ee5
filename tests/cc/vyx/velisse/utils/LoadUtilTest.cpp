/*
 * Checks the start-up loading: the configuration, the server load list and the data tables.
 * readConfig and readLoadList are called directly for their parsing rules, while load() drives
 * initLoad through to completion and collects the progress values. The results land in Common and
 * DataManager, which are shared by the whole process, so the fixture resets both around every
 * test. Input files are written to the fixture's folders, and the load list is served by a local
 * server where the network path matters.
 */
#include "cc/vyx/velisse/utils/LoadUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ServerData.h"
#include "cc/vyx/velisse/support/Folders.h"
#include "support/TestServer.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/net/LoadManager.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::LoadUtil;
using vorn::data::DataManager;

namespace {

const char* kConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<config>
  <server>http://ignored/</server>
  <servers>
    <server id="1" name="一区" sort="3" suggest="0">http://10.0.0.1:8080/a/</server>
    <server id="2" name="二区" suggest="5" hide="true">http://10.0.0.2:8080/b/</server>
    <server id="3" name="三区" hide="yes">http://10.0.0.3:8080/c/</server>
  </servers>
  <update>https://update.example/</update>
  <adsrv></adsrv>
  <appid>123</appid>
  <version>1.4</version>
  <home>https://home.example/</home>
</config>)";

// Builds a comment line, a header line and one row whose id is the given text, so a test can tell
// by that id which copy of a table was loaded.
std::string table(const std::string& id) {
  return "comment\nid\tname\n" + id + "\tvalue of " + id + "\n";
}

class LoadUtilTest : public velisse_test::FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    Common::resetSettings();
    // The language decides the folder that {lang} stands for, so it must match the zh-CN paths the
    // tests write.
    vorn::system::System::setLanguage("zh-CN");
    DataManager::dispose(true);
  }
  void TearDown() override {
    vorn::net::LoadManager::getInstance()->dispose();
    // The completion callback refers to the fixture and must be dropped before the fixture goes
    // away.
    LoadUtil::onComplete = nullptr;
    LoadUtil::onProgress = nullptr;
    DataManager::dispose(true);
    Common::resetSettings();
    FoldersTest::TearDown();
  }
  void shipTables(const std::vector<std::string>& resPaths) {
    std::string list = "<Resource>";
    for (const auto& p : resPaths) list += "<res name=\"x\" path=\"" + p + "\"/>";
    putApplication("assets/data/init.xml", list + "</Resource>");
  }
  // Runs one loading to its end; the progress values reported.
  std::vector<int> load(bool endsInside = false) {
    std::vector<int> progress;
    completions_ = 0;
    LoadUtil::onProgress = [&progress](int p) { progress.push_back(p); };
    LoadUtil::onComplete = [this] { ++completions_; };
    LoadUtil::initLoad();
    if (endsInside) {
      // No frame has run yet, so a count of 1 here means that the completion came from within
      // initLoad itself.
      EXPECT_EQ(completions_, 1);
    } else {
      EXPECT_TRUE(testsupport::runFramesUntil([] { return !LoadUtil::isRunning(); }, 20000));
    }
    // Further frames would let a second completion through. The count must still be 1 after them.
    testsupport::runFramesFor(30);
    EXPECT_EQ(completions_, 1);
    return progress;
  }
  std::vector<std::string> serverNames() const {
    std::vector<std::string> names;
    for (const auto& s : Common::servers) names.push_back(s->name);
    return names;
  }
  int completions_ = 0;
};

}  // namespace

TEST_F(LoadUtilTest, TheConfigurationGivesServersAndSettingsAndOnlyRaisesTheVersion) {
  Common::adsrv = "https://ads.built-in/";
  putApplication("assets/config.xml", kConfig);
  LoadUtil::readConfig();
  ASSERT_EQ(Common::servers.size(), 3u);
  const auto& s = *Common::servers[1];
  EXPECT_EQ(s.id, 2);
  EXPECT_EQ(s.name, "二区");
  EXPECT_EQ(s.url, "http://10.0.0.2:8080/b/");
  EXPECT_EQ(s.suggest, 5);
  EXPECT_TRUE(s.hide);
  EXPECT_FALSE(Common::servers[2]->hide);  // only "true" hides
  EXPECT_EQ(Common::servers[0]->sort, 3);
  EXPECT_EQ(Common::update, "https://update.example/");
  EXPECT_EQ(Common::adsrv, "https://ads.built-in/");  // an empty element keeps the setting
  EXPECT_EQ(Common::home, "https://home.example/");
  EXPECT_EQ(Common::appid, 123);
  // The configuration offers 1.4, which is below the version already set, so it is not taken.
  EXPECT_EQ(Common::versionCode, "2.0");

  // A higher version is taken as a number and written back in its short form, so "3.0" becomes "3"
  // while "2.1" stays. The lower 1.9 leaves the text "2.0" untouched.
  for (auto [offered, shown] : {std::pair{"3.0", "3"}, {"2.1", "2.1"}, {"1.9", "2.0"}}) {
    Common::versionCode = "2.0";
    putApplication("assets/config.xml",
                   std::string("<config><version>") + offered + "</version></config>");
    LoadUtil::readConfig();
    EXPECT_EQ(Common::versionCode, shown) << offered;
  }
}

TEST_F(LoadUtilTest, AMissingOrBrokenConfigurationChangesNothing) {
  Common::update = "https://built-in/";
  LoadUtil::readConfig();
  // The document breaks off inside a server element. Nothing of it may be applied, so the server
  // list stays empty.
  putApplication("assets/config.xml", "<config><servers><server id=\"1\">");
  LoadUtil::readConfig();
  EXPECT_TRUE(Common::servers.empty());
  EXPECT_EQ(Common::update, "https://built-in/");
}

TEST_F(LoadUtilTest, TheLoadListSetsLoadsFromTheTopAndRanksTheServers) {
  putApplication("assets/config.xml", kConfig);
  LoadUtil::readConfig();
  LoadUtil::readLoadList(
      "10.0.0.1\t7\textra\n"
      "10.0.0.1\t1\n"
      "\n"
      "10.0.0.\t4\n"  // in all three addresses: the last server of the list takes it
      "10.0.0.2\t-3\n"
      "10.9.9.9\t0\n");
  auto byId = [](int id) {
    for (const auto& s : Common::servers)
      if (s->id == id) return s;
    return cc::vyx::velisse::data::ServerDataPtr();
  };
  // The first line gives server 1 the load 7, its third field is ignored, and the later line with
  // 1 does not replace it. The negative load of server 2 becomes the maintenance value, and the
  // unknown address changes nothing.
  EXPECT_EQ(byId(1)->burden, 7);
  EXPECT_EQ(byId(2)->burden, cc::vyx::velisse::data::ServerData::MAINTENANCE_BURDEN);
  EXPECT_EQ(byId(3)->burden, 4);
  // Server 2 is suggested but under maintenance: it sorts with the others, by load.
  EXPECT_EQ(serverNames(), (std::vector<std::string>{"三区", "一区", "二区"}));

  // A line without a load, or whose load is no number, puts its server under maintenance, and
  // the sort ranks it as such: behind the server with a load.
  for (const char* list : {"10.0.0.3\tbusy\n", "10.0.0.3\n", "10.0.0.3\t\n", "10.0.0.3\t \r\n",
                           "10.0.0.3\t\t5\n", "10.0.0.3"}) {
    SCOPED_TRACE(list);
    byId(3)->burden = 4;
    LoadUtil::readLoadList(list);
    EXPECT_EQ(byId(3)->burden, cc::vyx::velisse::data::ServerData::MAINTENANCE_BURDEN);
    EXPECT_FALSE(Common::isUsable(*byId(3)));
    // With server 3 ranked as under maintenance, server 1 with its load of 7 moves to the front.
    EXPECT_EQ(serverNames().front(), "一区");
  }
}

TEST_F(LoadUtilTest, EveryListedTableIsRegisteredOnceUnderItsFileName) {
  putApplication("assets/data/zh-CN/ui.txs", table("TIP"));
  putApplication("assets/data/zh-CN/error.txs", table("2"));
  putApplication("assets/data/fun_key.txs", table("1"));
  putStorage("assets/data/zh-CN/error.txs", table("downloaded"));
  // {lang} stands for the folder including its slash, so "data/{lang}ui.txs" leads to
  // assets/data/zh-CN/ui.txs. A path without it, such as fun_key, is used directly under assets.
  // The list also names ui twice and holds one path that climbs out of the folder.
  shipTables({"data/{lang}ui.txs", "data/{lang}error.txs", "data/fun_key.txs", "data/{lang}ui.txs",
              "../outside.txs"});
  auto progress = load();
  for (const char* name : {"ui", "error", "fun_key"}) EXPECT_TRUE(DataManager::contains(name));
  auto error = DataManager::get("error").as<vorn::data::Config>();
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->getSObject("downloaded"));  // the storage copy wins
  EXPECT_FALSE(DataManager::contains("outside"));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  // 100 is reported at the very end and values before it stop at 90, so a progress display cannot
  // look finished too early. Writing i + 1 on the left avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], 90);
}

TEST_F(LoadUtilTest, AnUnreadableTableStillLetsTheLoadingEnd) {
  putApplication("assets/data/zh-CN/ui.txs", table("TIP"));
  // The second table has no file. load() itself checks that the completion still comes, and comes
  // once.
  shipTables({"data/{lang}ui.txs", "data/{lang}missing.txs"});
  load();
  EXPECT_TRUE(DataManager::contains("ui"));
  EXPECT_FALSE(DataManager::contains("missing"));
}

TEST_F(LoadUtilTest, WithoutAResourceListTheLoadingEndsInsideTheCall) {
  load(true);
  // A list that breaks off is treated like an absent one: there is nothing to load, so the loading
  // again ends without a frame.
  putApplication("assets/data/init.xml", "<Resource><res path=");
  load(true);
}

TEST_F(LoadUtilTest, TheServedLoadListRanksTheServersBeforeTheTablesLoad) {
  testsupport::TestServer::Options o;
  o.root = (application_ / "served").string();
  putApplication("served/load_info.txt", "10.0.0.1\t9\n10.0.0.3\t1\n");
  testsupport::TestServer server(o);
  ASSERT_TRUE(server.running());
  putApplication("assets/config.xml", kConfig);
  putApplication("assets/data/zh-CN/ui.txs", table("TIP"));
  shipTables({"data/{lang}ui.txs"});
  Common::loadInfo = server.url("/load_info.txt");
  load();
  // The suggested server first, then the others from the lowest load up.
  EXPECT_EQ(serverNames(), (std::vector<std::string>{"二区", "三区", "一区"}));
  EXPECT_TRUE(DataManager::contains("ui"));

  // An unreachable list: every load stays 0 and the configuration's order stands.
  DataManager::dispose(true);
  // Emptied so that the names checked below can only come from the configuration that load() reads
  // again, in its own order.
  Common::servers.clear();
  Common::loadInfo = "http://127.0.0.1:" + std::to_string(testsupport::TestServer::closedPort()) +
                     "/load_info.txt";
  load();
  EXPECT_EQ(serverNames(), (std::vector<std::string>{"一区", "二区", "三区"}));
  EXPECT_TRUE(DataManager::contains("ui"));
}

TEST_F(LoadUtilTest, ALoadListPastItsLimitCountsAsAnUnreachableOne) {
  testsupport::TestServer::Options o;
  o.root = (application_ / "served").string();
  std::string list = "10.0.0.1\t9\n10.0.0.3\t1\n";
  // The padding brings this file to exactly the limit, which is still accepted. The next one puts
  // the full limit behind the 22 bytes of the list and so exceeds it by 22. The line feeds only
  // add blank lines, which carry no load.
  putApplication("served/fits.txt",
                 list + std::string(LoadUtil::MAX_LOAD_LIST_BYTES - list.size(), '\n'));
  putApplication("served/past.txt", list + std::string(LoadUtil::MAX_LOAD_LIST_BYTES, '\n'));
  testsupport::TestServer server(o);
  ASSERT_TRUE(server.running());
  putApplication("assets/config.xml", kConfig);
  Common::loadInfo = server.url("/fits.txt");
  load();
  EXPECT_EQ(serverNames(), (std::vector<std::string>{"二区", "三区", "一区"}));
  Common::servers.clear();
  Common::loadInfo = server.url("/past.txt");
  load();
  // The two valid lines stand at the start of the oversized file, yet the order is that of the
  // configuration. The list is dropped as a whole, not cut at the limit and used in part.
  EXPECT_EQ(serverNames(), (std::vector<std::string>{"一区", "二区", "三区"}));
}
