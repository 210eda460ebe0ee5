/*
 * Checks how Common orders, picks and applies game servers. The tests fill its static fields, such
 * as the server list and the chosen id, call it, and read the outcome from its fields or return
 * values. Sorting and picking are tested apart; the later tests run getServer, which turns the
 * pick into an id and addresses and can load another server's saved user. Address lookup, start-up
 * settings and MD5 text are covered at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cc/vyx/velisse/support/Shell.h"
#include "vorn/support/Environment.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::ServerData;
using cc::vyx::velisse::data::ServerDataPtr;

namespace {

// Compares false with every number, itself included, so ordering by a plain less-than would be
// ill-defined for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An aggregate with defaults, so a case names only what matters: {1, 6} is id 1 at load 6, neither
// suggested nor hidden.
struct Spec {
  std::int32_t id;
  double burden;
  std::int32_t suggest = 0;
  bool hide = false;
};

std::vector<ServerDataPtr> makeServers(const std::vector<Spec>& specs) {
  std::vector<ServerDataPtr> out;
  for (const auto& s : specs) {
    auto server = std::make_shared<ServerData>();
    server->id = s.id;
    server->burden = s.burden;
    server->suggest = s.suggest;
    server->hide = s.hide;
    // The id is part of the address, so a test can tell from an address alone which server was
    // taken.
    server->url = "http://127.0.0.1:1/s" + std::to_string(s.id) + "/";
    out.push_back(server);
  }
  return out;
}

std::vector<std::int32_t> ids() {
  std::vector<std::int32_t> out;
  for (const auto& s : Common::servers) out.push_back(s->id);
  return out;
}

class Servers : public velisse_test::ShellTest {};

}  // namespace

TEST_F(Servers, SortPutsUsableSuggestionsFirstThenTheLeastLoaded) {
  // A burden of 1000 means maintenance and cancels a suggestion. In {1, 1000, 9}, {2, 2, 1}, {3,
  // 5} only server 2 still counts as suggested, so it leads, then 3 at load 5, then 1. The two
  // servers without a number come out as 3, 1, the reverse of their input order, so a stable sort
  // that holds them equal would fail here.
  const struct {
    const char* name;
    std::vector<Spec> servers;
    std::vector<std::int32_t> order;
  } cases[] = {
      {"by load without suggestions", {{1, 6}, {2, 0}, {3, 3}}, {2, 3, 1}},
      {"suggestions first, greatest first", {{1, 0}, {2, 4, 1}, {3, 9, 5}}, {3, 2, 1}},
      {"a suggested server under maintenance sorts by load",
       {{1, 1000, 9}, {2, 2, 1}, {3, 5}},
       {2, 3, 1}},
      {"a suggested server at 1000 sorts with the others", {{1, 1000, 3}, {2, 999}}, {2, 1}},
      {"no number goes after every number",
       {{1, kNaN}, {2, 1000}, {3, kNaN}, {4, 1}},
       {4, 2, 3, 1}},
      {"one server stays", {{5, kNaN}}, {5}},
  };
  for (const auto& c : cases) {
    Common::servers = makeServers(c.servers);
    Common::serverSort();
    EXPECT_EQ(ids(), c.order) << c.name;
  }
}

TEST_F(Servers, PickFollowsTheChoiceOrFallsBackToTheFirstUsable) {
  // Hidden, at 1000 or without a number each make a server unusable. Every fallback case but the
  // last three leaves one usable server; in those three nothing is usable and the head of the list
  // is returned, so a filled list still gives a server.
  const struct {
    const char* name;
    std::int32_t sid;
    std::vector<Spec> servers;
    std::int32_t picked;
  } cases[] = {
      {"the chosen one", 3, {{1, 0}, {3, 0}}, 3},
      {"chosen but hidden", 3, {{1, 1000}, {3, 0, 0, true}, {2, 7}}, 2},
      {"chosen but under maintenance", 3, {{3, 1000}, {1, 2}}, 1},
      {"no choice yet", -1, {{1, 1000}, {2, kNaN}, {4, 3}}, 4},
      {"lone server under maintenance", 0, {{9, 1000}}, 9},
      {"lone server, no choice", -1, {{9, kNaN}}, 9},
      {"nothing usable", 2, {{1, 1000}, {2, 0, 0, true}}, 1},
  };
  for (const auto& c : cases) {
    Common::sid = c.sid;
    Common::servers = makeServers(c.servers);
    auto picked = Common::getServerData();
    ASSERT_TRUE(picked) << c.name;
    EXPECT_EQ(picked->id, c.picked) << c.name;
  }
  Common::servers.clear();
  EXPECT_FALSE(Common::getServerData());
}

TEST_F(Servers, FirstStartTakesThePickedId) {
  Common::servers = makeServers({{1, 1000}, {4, 0}});
  Common::getServer();
  EXPECT_EQ(Common::sid, 4);
  EXPECT_EQ(Common::server, "http://127.0.0.1:1/s4/");
  EXPECT_EQ(Common::ips, Common::server);
}

TEST_F(Servers, FallbackMovesTheChoiceAndLoadsThatServersFiles) {
  // Server 2 knows account "two"; the chosen server 3 is under maintenance.
  Common::sid = 2;
  user()->setAcct("two");
  // The save is filed under the current sid, so it has to happen while sid is 2. Account "three"
  // is set afterwards and stays unsaved, so "two" can only come back from server 2's file.
  Common::saveUser();
  Common::sid = 3;
  user()->reset();
  user()->setAcct("three");
  Common::servers = makeServers({{3, 1000}, {2, 1}});
  Common::getServer();
  EXPECT_EQ(Common::sid, 2);
  EXPECT_EQ(Common::server, "http://127.0.0.1:1/s2/");
  EXPECT_EQ(user()->acct(), "two");
  EXPECT_EQ(user()->credentialName(), "save/user_2.s");
}

TEST_F(Servers, TestServerModeUsesTheLanServer) {
  Common::testServered = true;
  Common::ip1 = "http://127.0.0.1:2/";
  Common::sid = 4;
  Common::servers = makeServers({{4, 0}});
  Common::getServer();
  // The choice is dropped although server 4 was usable, and its address survives only in ips.
  EXPECT_EQ(Common::sid, -1);
  EXPECT_EQ(Common::server, "http://127.0.0.1:2/");
  EXPECT_EQ(Common::ips, "http://127.0.0.1:1/s4/");
}

TEST_F(Servers, EmptyListChangesNothing) {
  Common::server = "http://127.0.0.1:3/";
  // The list is not filled here: the test relies on the fixture starting with no servers and sid
  // at -1.
  Common::getServer();
  EXPECT_EQ(Common::sid, -1);
  EXPECT_EQ(Common::server, "http://127.0.0.1:3/");
}

TEST_F(Servers, AddressLookupTakesTheLastMatch) {
  Common::servers = makeServers({{1, 0}, {2, 0}, {12, 0}});
  // "/s1" is found in both "/s1/" and "/s12/", and the later entry wins. The closing slash in
  // "/s2/" rules server 12 out.
  EXPECT_EQ(Common::getIPServerData("/s1")->id, 12);
  EXPECT_EQ(Common::getIPServerData("/s2/")->id, 2);
  EXPECT_FALSE(Common::getIPServerData(""));
  EXPECT_FALSE(Common::getIPServerData("nowhere"));
}

TEST_F(Servers, InitializeReadsTheEnvironment) {
  vorn::test::Environment env;
  env.set(Common::SERVER_SETTING, "http://127.0.0.1:5/");
  env.set(Common::KEY_SETTING, "test-key");
  env.set(Common::UPDATE_SETTING, nullptr);
  // Set to another language first, so that the check below proves initialize changes it.
  vorn::system::System::setLanguage("en");
  Common::initialize();
  EXPECT_EQ(vorn::system::System::language(), "zh-CN");
  EXPECT_EQ(Common::server, "http://127.0.0.1:5/");
  EXPECT_EQ(Common::key, "test-key");
  EXPECT_EQ(Common::update, "");
  EXPECT_EQ(Common::appid, 0);
  EXPECT_EQ(Common::versionServer, "2.0");
}

TEST_F(Servers, Md5OfUtf8Text) {
  EXPECT_EQ(Common::getMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Common::getMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
