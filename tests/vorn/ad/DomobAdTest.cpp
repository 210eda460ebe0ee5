/*
 * Runs the ad attribution client against the local test server and checks what it sends, when it
 * ends and that only one is live at a time. The fixture's trigger builds a client, registers six
 * values, starts the request and drops its own reference, so the tests then follow the client
 * through the type-wide live check while main-loop frames run. Liveness is shared by the whole
 * process, so a test must let its client end before it finishes.
 */
#include "vorn/ad/DomobAd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Md5.h"
#include "support/TestServer.h"

using testsupport::runFramesFor;
using testsupport::runFramesUntil;
using testsupport::TestServer;
using vorn::ad::DomobAd;

namespace {

// The tests rely on these positions: 0 goes out as appId, 2 as the hashed mac and 3 as ifa.
const std::vector<std::string> kValues = {
    "6001", "", "02:00:00:aa:bb:cc", "1E2DFA89-496A-47FD-9941-DF1FC4E6484A", "", ""};

// The process id keeps test processes running side by side off each other's script. The path is
// the same on each call, so TearDown can ask for it again to delete the file.
std::string scriptFile() {
  auto path =
      std::filesystem::temp_directory_path() / ("velisse-ad-" + std::to_string(getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the server is given its path.
  std::ofstream(path) << R"({"routes": [{"path": "/ad/check.jsp", "body": "ok"}]})";
  return path.string();
}

TestServer::Options options() {
  TestServer::Options o;
  o.script = scriptFile();
  return o;
}

bool live() {
  return vorn::ad::Ad::isLive(typeid(DomobAd));
}

class DomobAdTest : public ::testing::Test {
 protected:
  DomobAdTest() : server(options()) {}
  void SetUp() override { ASSERT_TRUE(server.running()); }
  void TearDown() override {
    std::filesystem::remove(scriptFile());
    // A client left live here would make the next test's constructor throw.
    EXPECT_FALSE(live());
  }

  // Starts an attribution the way the game's trigger does and lets go of it.
  void trigger(const std::string& adsrv, const std::vector<std::string>& values = kValues) {
    auto ad = std::make_shared<DomobAd>(adsrv);
    ad->register_(values);
    // The local pointer goes out of scope after this call, so a running verification cannot count
    // on its caller to keep it alive.
    ad->request();
  }

  TestServer server;
};

}  // namespace

TEST_F(DomobAdTest, VerificationCarriesTheHashedAddressAndEndsWithTheReply) {
  trigger(server.url("/ad/"));
  EXPECT_TRUE(live());
  ASSERT_TRUE(runFramesUntil([&] { return !live(); }));
  auto logged = server.requests();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["method"], "GET");
  EXPECT_EQ(logged[0]["path"], "/ad/check.jsp");
  const std::string mac = platform::Md5::hex(kValues[2]);
  EXPECT_EQ(logged[0]["query"],
            "appId=6001&mac=" + mac + "&ifa=" + kValues[3] + "&source=domob&flag=0");
  EXPECT_EQ(logged[0]["query"].get<std::string>().find(kValues[2]), std::string::npos);

  // Ended, so the next trigger constructs a new client without error.
  EXPECT_NO_THROW(trigger(server.url("/ad/")));
  ASSERT_TRUE(runFramesUntil([&] { return !live(); }));
}

TEST_F(DomobAdTest, ValuesAreUrlEncodedAndTheSignatureJoinsAllSix) {
  DomobAd ad(server.url("/ad/"));
  ad.register_({"60 01&x=1", "", "m", "a+b/c", "", "k"});
  EXPECT_EQ(ad.mac(), platform::Md5::hex("m"));
  // Empty values keep their place between the commas, the address enters already hashed, and the
  // other values are joined as given, before URL encoding.
  EXPECT_EQ(ad.sign(), platform::Md5::hex("60 01&x=1,," + platform::Md5::hex("m") + ",a+b/c,,k"));
  EXPECT_EQ(ad.verifyUrl(), server.url("/ad/") + "check.jsp?appId=60+01%26x%3D1&mac=" + ad.mac() +
                                "&ifa=a%2Bb%2Fc&source=domob&flag=0");
  ad.dispose();
}

TEST_F(DomobAdTest, WithoutAddressOrAdvertisingIdNothingIsSent) {
  // Blanks the address (2) and then the advertising id (3); each time the client must end without
  // a single frame being run.
  for (std::size_t missing : {2u, 3u}) {
    auto values = kValues;
    values[missing] = "";
    trigger(server.url("/ad/"), values);
    EXPECT_FALSE(live());
  }
  // Gives a stray request time to arrive before the log is read as empty.
  runFramesFor(100);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DomobAdTest, ASecondClientWhileOneVerifiesIsRefused) {
  // The delayed reply keeps the first client live while the second is constructed.
  trigger(server.url("/_/delay/200/ad/"));
  try {
    DomobAd second(server.url("/ad/"));
    FAIL() << "a second client was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "vorn.ad::DomobAdis only");
  }
  ASSERT_TRUE(runFramesUntil([&] { return !live(); }));
}

TEST_F(DomobAdTest, AnIoErrorEndsTheAttribution) {
  trigger(server.url("/_/status/500/"));
  ASSERT_TRUE(runFramesUntil([&] { return !live(); }));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(DomobAdTest, TheTimeOutEndsTheAttributionAndCancelsTheRequest) {
  platform::ManualClock clock;
  trigger(server.url("/_/hang/"));
  // Waiting for the log entry makes sure the request is in flight before the clock moves.
  ASSERT_TRUE(runFramesUntil([&] { return server.requests().size() == 1; }));
  // At 29999 ms the client is still live and one more millisecond ends it, so the limit is 30000
  // ms, reached inclusively.
  clock.advance(29999);
  platform::MainLoop::instance().runFrame();
  EXPECT_TRUE(live());
  clock.advance(1);
  platform::MainLoop::instance().runFrame();
  EXPECT_FALSE(live());
  EXPECT_NO_THROW(trigger(server.url("/ad/")));
  ASSERT_TRUE(runFramesUntil([&] { return !live(); }));
}
