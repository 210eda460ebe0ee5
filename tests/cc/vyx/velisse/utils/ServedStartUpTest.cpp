/*
 * Runs the two start-up stages against a local test server: the update brings a new configuration,
 * then the load reads it and fills the server list and the data tables. UpdateUtil has to report
 * its end before LoadUtil begins, as the servers are named in the downloaded configuration. Both
 * stages work through static state, which the fixture resets before and after the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Folders.h"
#include "cc/vyx/velisse/utils/LoadUtil.h"
#include "cc/vyx/velisse/utils/UpdateUtil.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"
#include "vorn/net/LoadManager.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::LoadUtil;
using cc::vyx::velisse::utils::UpdateUtil;

namespace {

class ServedStartUp : public velisse_test::FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    Common::resetSettings();
    vorn::system::System::setLanguage("zh-CN");
    // The tables are global: one left over from another test could make the final check for "ui"
    // pass by itself.
    vorn::data::DataManager::dispose(true);
  }
  void TearDown() override {
    vorn::net::LoadManager::getInstance()->dispose();
    // The callbacks capture locals of the test body, which are gone by now, so they must not stay
    // set.
    UpdateUtil::onComplete = nullptr;
    LoadUtil::onComplete = nullptr;
    vorn::data::DataManager::dispose(true);
    Common::resetSettings();
    FoldersTest::TearDown();
  }
};

}  // namespace

// The shipped configuration names no server: the game learns its servers from the
// configuration the update brings, read after the update in the same run.
TEST_F(ServedStartUp, TheUpdatedConfigurationNamesTheServersAndTheLoadListRanksThem) {
  putApplication("assets/config.xml", "<config><version>1.4</version></config>");
  // An empty manifest: whatever the server lists counts as new and is fetched.
  putApplication("assets/update.xml", "<Update/>");
  putApplication("assets/data/init.xml",
                 "<Resource><res name=\"ui\" path=\"data/{lang}ui.txs\"/></Resource>");
  // In init.xml the marker {lang} stands for the language folder with its slash, so
  // data/{lang}ui.txs leads to this file.
  putApplication("assets/data/zh-CN/ui.txs", "c\nid\ttext\nTIP\t提示\n");
  testsupport::TestServer::Options o;
  // 二区 comes first for its 5 in the third field. The others have 0 there and follow by the last
  // field: 隐区 with 0, 一区 with 4, then 三区, whose -1 ends up as a burden of 1000. The hidden server
  // keeps its place in the list and is merely marked.
  o.servers = "1,一区,0,false,4;2,二区,5,false,1;3,三区,0,false,-1;4,隐区,0,true,0";
  testsupport::TestServer server(o);
  ASSERT_TRUE(server.running());
  Common::update = server.url("/");
  Common::loadInfo = server.url("/load_info.txt");

  bool updated = false, loaded = false;
  UpdateUtil::onComplete = [&] { updated = true; };
  UpdateUtil::initUpdate();
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return updated; }));
  LoadUtil::onComplete = [&] { loaded = true; };
  LoadUtil::initLoad();
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return loaded; }));

  std::vector<std::string> names;
  for (const auto& s : Common::servers) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"二区", "隐区", "一区", "三区"}));
  ASSERT_EQ(Common::servers.size(), 4u);
  EXPECT_EQ(Common::servers[0]->url, server.url("/s2/"));
  EXPECT_TRUE(Common::servers[1]->hide);
  EXPECT_EQ(Common::servers[3]->burden, 1000);
  EXPECT_TRUE(vorn::data::DataManager::contains("ui"));
}
