/*
 * Checks the two identifier readers and the registration request that AdUtil builds from them.
 * Fake add-ons stand in for the native side, and a local server records what is sent. The readers
 * are tried first with absent, failing and unsuitable add-ons, then with good ones. The request
 * test goes through the same add-ons, points Common::adsrv at the server and reads the recorded
 * query back. Add-ons and settings are shared by the whole process, so the fixture clears them
 * after each test.
 */
#include "cc/vyx/velisse/utils/AdUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/getIDFA.h"
#include "cc/vyx/velisse/utils/getNetwordInfoMac.h"
#include "platform/core/JsonObject.h"
#include "platform/core/NativeAddon.h"
#include "platform/io/Md5.h"
#include "support/TestServer.h"
#include "vorn/ad/DomobAd.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::AdUtil;
using cc::vyx::velisse::utils::getIDFA;
using cc::vyx::velisse::utils::getNetwordInfoMac;
using cc::vyx::velisse::utils::IDFA_ADDON;
using cc::vyx::velisse::utils::NETWORK_INFO_ADDON;
using platform::NativeAddon;
using platform::Value;

namespace {

// An add-on that answers one operation with a fixed value, or fails.
class FakeAddon : public NativeAddon {
 public:
  FakeAddon(std::string op, Value answer, bool fails = false)
      : op_(std::move(op)), answer_(std::move(answer)), fails_(fails) {}
  // Failure comes before the name is looked at, so a failing add-on throws for whatever operation
  // is asked. A working one answers an unknown name with an empty Value.
  Value call(const std::string& name, const std::vector<Value>&) override {
    if (fails_) throw std::runtime_error("add-on failed");
    return name == op_ ? answer_ : Value();
  }

 private:
  std::string op_;
  Value answer_;
  bool fails_;
};

// The query text's fields ("a=1&b=2"), values as sent.
std::map<std::string, std::string> fields(const std::string& query) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    std::size_t eq = pair.find('=');
    // Without '=' eq is npos, so substr(0, eq) takes the whole pair as the key and the value is
    // empty: "a=1&b" gives a as "1" and b as "". A repeated key keeps its last value.
    out[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    start = end + 1;
  }
  return out;
}

Value interfaces(nlohmann::json list) {
  return Value(std::make_shared<platform::JsonObject>(std::move(list)));
}

class AdUtilTest : public ::testing::Test {
 protected:
  void TearDown() override {
    NativeAddon::install(IDFA_ADDON, nullptr);
    NativeAddon::install(NETWORK_INFO_ADDON, nullptr);
    Common::resetSettings();
  }
  void installBoth() {
    NativeAddon::install(IDFA_ADDON, std::make_shared<FakeAddon>("getIDFA", Value("IDFA-1")));
    // lo0 comes first and en0 appears twice, so a reader that returns "AA:BB:CC" has picked by
    // name and stopped at the first match.
    NativeAddon::install(
        NETWORK_INFO_ADDON,
        std::make_shared<FakeAddon>(
            "findInterfaces", interfaces({{{"name", "lo0"}, {"hardwareAddress", "00:00"}},
                                          {{"name", "en0"}, {"hardwareAddress", "AA:BB:CC"}},
                                          {{"name", "en0"}, {"hardwareAddress", "second"}}})));
  }
  std::vector<nlohmann::json> checks(const testsupport::TestServer& server) {
    std::vector<nlohmann::json> found;
    for (const auto& r : server.requests())
      if (r.value("path", "") == "/check.jsp") found.push_back(r);
    return found;
  }
};

}  // namespace

TEST_F(AdUtilTest, ReadersGiveNothingWithoutTheirAddOnOrWhenItFails) {
  EXPECT_EQ(getIDFA(), "");
  EXPECT_EQ(getNetwordInfoMac(), "");
  // The first add-on throws and the second answers with text where a list is expected. Both
  // readers must turn that into an empty string and let no exception out.
  NativeAddon::install(IDFA_ADDON, std::make_shared<FakeAddon>("getIDFA", Value(), true));
  NativeAddon::install(NETWORK_INFO_ADDON,
                       std::make_shared<FakeAddon>("findInterfaces", Value("not a list")));
  EXPECT_EQ(getIDFA(), "");
  EXPECT_EQ(getNetwordInfoMac(), "");
  // A well-formed list without en0 also gives nothing; the reader does not fall back to another
  // interface.
  NativeAddon::install(
      NETWORK_INFO_ADDON,
      std::make_shared<FakeAddon>("findInterfaces",
                                  interfaces({{{"name", "wlan0"}, {"hardwareAddress", "x"}}})));
  EXPECT_EQ(getNetwordInfoMac(), "");
  installBoth();
  EXPECT_EQ(getIDFA(), "IDFA-1");
  EXPECT_EQ(getNetwordInfoMac(), "AA:BB:CC");
}

TEST_F(AdUtilTest, RegistersOnceWithBothIdentifiersAndNothingWithoutThem) {
  testsupport::TestServer server;
  ASSERT_TRUE(server.running());
  Common::adsrv = server.url("/");
  Common::appid = 42;

  AdUtil::request();  // no add-ons: nothing goes out
  // Frames have to run before the check, since a request that was merely started might not have
  // reached the server yet.
  testsupport::runFramesFor(200);
  EXPECT_TRUE(checks(server).empty());

  installBoth();
  AdUtil::request();
  AdUtil::request();  // the first still waits for its answer
  // Waiting until the ad is no longer live, and not just for the first hit, gives a second request
  // time to show up in the count below.
  ASSERT_TRUE(testsupport::runFramesUntil(
      [&] { return !vorn::ad::Ad::isLive(std::type_index(typeid(vorn::ad::DomobAd))); }));
  auto sent = checks(server);
  ASSERT_EQ(sent.size(), 1u);
  auto query = fields(sent[0].value("query", ""));
  EXPECT_EQ(query["appId"], "42");
  // The hardware address travels as an MD5 hex digest, while the IDFA goes out as it was read.
  // Neither value holds characters that need escaping, so fields() can compare them undecoded.
  EXPECT_EQ(query["mac"], platform::Md5::hex(std::string("AA:BB:CC")));
  EXPECT_EQ(query["ifa"], "IDFA-1");
  EXPECT_EQ(query["source"], "domob");
  EXPECT_EQ(query["flag"], "0");

  AdUtil::request();  // a later raise registers again
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return checks(server).size() == 2; }));
  // Its request ends before the test does, so nothing of it is left at exit.
  ASSERT_TRUE(testsupport::runFramesUntil(
      [&] { return !vorn::ad::Ad::isLive(std::type_index(typeid(vorn::ad::DomobAd))); }));
}
