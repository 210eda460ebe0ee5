/*
 * Runs the store channels through Common against a fake add-on and a local test server, and checks
 * the add-on calls, requests and navigator changes that come out. A test usually installs the
 * add-on, names the channel in Common::platformName, calls initPlatform() and login(), then feeds
 * a status or callback back in and reads the resulting request through sent(). The add-on has to
 * be installed before initPlatform(), because a channel without one stays uninitialised. The
 * channel classes and Common keep their state in static members, so tests that loop over several
 * answers reset or preset that state on each pass.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/support/FakeAddon.h"
#include "cc/vyx/velisse/support/Shell.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NativeAddon.h"
#include "platform/core/StatusEvent.h"
#include "support/TestServer.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/support/Environment.h"

using namespace cc::vyx::velisse;
using namespace cc::vyx::velisse::utils;

namespace {

using velisse_test::FakeAddon;

class StoreFacades : public velisse_test::ShellTest {
 protected:
  // A fatal failure in SetUp() makes gtest skip the test body, so no test runs against a server
  // that did not start. The base class is set up first and torn down last.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(server_.running());
    Common::server = server_.url("/");
  }
  void TearDown() override {
    // Requests still in flight are finished while the add-ons are installed and server_ is alive;
    // the member server_ is destroyed only after TearDown() returns.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    velisse_test::uninstallAddons();
    ShellTest::TearDown();
  }
  std::shared_ptr<FakeAddon> install(const char* name) { return velisse_test::installAddon(name); }
  // The requests that reached the server so far, as (path, fields).
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> sent() {
    // Waiting for the requests in flight makes the result a settled count, so a test can also rely
    // on it to show that nothing was sent. The list is cumulative: callers compare it with an
    // earlier size or look at its last entry.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> out;
    for (const auto& r : server_.requests()) {
      std::map<std::string, std::string> fields;
      // A field that occurs twice in a request keeps its last value here.
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      out.emplace_back(r["path"].get<std::string>(), fields);
    }
    return out;
  }

  testsupport::TestServer server_;
  vorn::test::Environment env_;
};

}  // namespace

// No add-on is installed for any of the seven channels, so init and login both have to come to
// nothing: no flag set, no busy indicator, no request.
TEST_F(StoreFacades, WithoutTheAddOnNothingIsInitialisedShownOrSent) {
  for (const char* channel : {"360", "Baidu", "Tencent", "Nduo", "Gfan", "Nd91", "KY"}) {
    Common::platformName = channel;
    Common::initPlatform();
    Common::login();
  }
  EXPECT_FALSE(Qh360Util::isInit || BaiduUtil::isInit || TencentUtil::isInit || NduoUtil::isInit ||
               GfanUtil::isInit || Nd91Util::isInit || KyUtil::isInit);
  EXPECT_EQ(navigator_->shows, 0);
  EXPECT_TRUE(sent().empty());
}

TEST_F(StoreFacades, InitHandsTheSettingsOverOnceAndLoginShowsTheBusyIndicator) {
  env_.set(BaiduUtil::APP_ID_SETTING, "bd-app");
  env_.set(BaiduUtil::API_KEY_SETTING, "bd-key");
  auto addon = install(BaiduUtil::ADDON);
  Common::platformName = "Baidu";
  Common::initPlatform();
  // The second call must not reach the add-on again: the exact comparison below fails on a second
  // BaiduInit.
  Common::initPlatform();
  ASSERT_TRUE(BaiduUtil::isInit);
  EXPECT_EQ(addon->calls, std::vector<std::string>{"BaiduInit"});
  const auto& args = addon->argsOf["BaiduInit"];
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[1].toString(), "bd-app");
  EXPECT_EQ(args[2].toString(), "bd-key");
  // The path is joined to Common::server without a separator, so the server address has to end in
  // its own slash.
  EXPECT_EQ(args[3].toString(), Common::server + "pay_baidu.action");
  Common::login();
  EXPECT_TRUE(navigator_->shown);
  EXPECT_EQ(addon->calls.back(), "BaiduLogIn");
}

// Plays one login answer per table row. Success differs by channel: Tencent takes resultCode 0,
// Nduo and Gfan take 1, and a success code without the needed account or token fields still sends
// nothing. Gfan posts to the same path as Nduo, but with a token as well.
TEST_F(StoreFacades, LoginStatusesHideTheIndicatorAndSendOnlyWhatTheChannelCountsAsSuccess) {
  // An answer nested beyond the bound is no answer, whatever else it holds.
  const std::string lists = std::string(100000, '[') + std::string(100000, ']');
  // Apart from the nesting, both deep payloads hold what a successful login needs, so only the
  // depth can be the reason for sending nothing. The strings are declared before the table because
  // its rows keep their c_str() pointers.
  const std::string deepTencent =
      R"({"resultCode":0,"open_id":"oid","access_token":"qt","x":)" + lists + "}";
  const std::string deep360 = R"(TokenInfo={"data":{"access_token":"at"},"x":)" + lists + "}";
  const struct {
    const char* channel;
    const char* addon;
    const char* code;
    // For Baidu only the first marker is cut out: "xaccessToken=tokaccessToken=" gives the token
    // "xtokaccessToken=", with the text before the marker and the second marker both kept. A bare
    // "accessToken=" leaves an empty token and sends nothing.
    const char* payload;
    const char* path;  // nullptr: nothing is sent
    // The fields the request must carry besides m=login. Further fields are not checked, except
    // that a row without a token demands that none is sent.
    std::map<std::string, std::string> fields;
  } cases[] = {
      {"Baidu",
       BaiduUtil::ADDON,
       "BaiduLogin",
       "xaccessToken=tokaccessToken=",
       "/pay_baidu.action",
       {{"token", "xtokaccessToken="}}},
      {"Baidu", BaiduUtil::ADDON, "BaiduLogin", "cancelled", nullptr, {}},
      {"Baidu", BaiduUtil::ADDON, "BaiduLogin", "accessToken=", nullptr, {}},
      {"360",
       Qh360Util::ADDON,
       "Qh360Login",
       R"(TokenInfo={"data":{"access_token":"at"}})",
       "/pay_360.action",
       {{"app_id", "77"}, {"token", "at"}}},
      {"360", Qh360Util::ADDON, "Qh360SwitchAccount", R"(TokenInfo={"data":{}})", nullptr, {}},
      {"360", Qh360Util::ADDON, "Qh360Login", "TokenInfo={not json", nullptr, {}},
      {"Tencent",
       TencentUtil::ADDON,
       "TencentLogin",
       R"({"resultCode":0,"open_id":"oid","access_token":"qt"})",
       "/pay_qq.action",
       {{"acct", "oid"}, {"token", "qt"}}},
      {"Tencent",
       TencentUtil::ADDON,
       "TencentLogin",
       R"({"resultCode":0,"open_id":"oid"})",
       nullptr,
       {}},
      {"Tencent",
       TencentUtil::ADDON,
       "TencentLogin",
       R"({"resultCode":1,"open_id":"oid"})",
       nullptr,
       {}},
      {"Nduo",
       NduoUtil::ADDON,
       "NduoLogin",
       R"({"resultCode":1,"userToken":"ut"})",
       "/pay_nduo.action",
       {{"acct", "ut"}}},
      {"Nduo", NduoUtil::ADDON, "NduoLogin", R"({"resultCode":0,"userToken":"ut"})", nullptr, {}},
      {"Gfan",
       GfanUtil::ADDON,
       "GfanLogin",
       R"({"resultCode":1,"userToken":"gt","uid":"g1"})",
       "/pay_nduo.action",
       {{"acct", "g1"}, {"token", "gt"}}},
      {"Gfan", GfanUtil::ADDON, "GfanLogin", R"({"resultCode":1,"userToken":"gt"})", nullptr, {}},
      {"Gfan", GfanUtil::ADDON, "GfanLogin", "[1]", nullptr, {}},
      {"Tencent", TencentUtil::ADDON, "TencentLogin", deepTencent.c_str(), nullptr, {}},
      {"360", Qh360Util::ADDON, "Qh360Login", deep360.c_str(), nullptr, {}},
  };
  // The 360 row expects this number back as the text "77" in app_id.
  Common::appid = 77;
  for (const auto& c : cases) {
    auto addon = install(c.addon);
    Common::platformName = c.channel;
    Common::initPlatform();
    Common::login();
    // Counted after login() and before the status, so the difference below belongs to the status
    // alone. The hide counter is zeroed at the same point for the same reason.
    std::size_t before = sent().size();
    navigator_->hides = 0;
    addon->status(c.code, c.payload);
    EXPECT_GE(navigator_->hides, 1) << c.channel << " " << c.payload;
    auto after = sent();
    if (!c.path) {
      EXPECT_EQ(after.size(), before) << c.channel << " " << c.payload;
    } else {
      // Exactly one new request is required before after.back() is read, which makes the last
      // entry the one this row caused.
      ASSERT_EQ(after.size(), before + 1) << c.channel << " " << c.payload;
      const auto& [path, fields] = after.back();
      EXPECT_EQ(path, c.path);
      EXPECT_EQ(fields.at("m"), "login");
      for (const auto& [k, v] : c.fields) EXPECT_EQ(fields.at(k), v) << c.channel << " " << k;
      // Applies to the Nduo success row, which sends its userToken as acct and must not send it as
      // token too.
      if (c.fields.count("token") == 0) {
        EXPECT_EQ(fields.count("token"), 0u);
      }
    }
    // Ends the pass, so that the next row goes through initPlatform() and login() with its own
    // freshly installed add-on.
    resetFacades();
  }
}

// Measures the time between anti-addiction queries on a manual clock. Each pass advances it until
// the add-on is asked once more, answers with a refusal and arms the next query.
TEST_F(StoreFacades, AntiAddictionAsksAfterThreeHoursThenHalfHoursThenQuarters) {
  platform::ManualClock clock;
  auto addon = install(Qh360Util::ADDON);
  Common::platformName = "360";
  Common::initPlatform();
  Qh360Util::startAnti(true);
  Qh360Util::startAnti(true);  // a second login replaces the pending query
  std::vector<double> waits;
  const std::string declined = R"(AntiAddiction={"error_code":0,"content":{"ret":[{"status":0}]}})";
  for (int i = 0; i < 7; ++i) {
    int asked = static_cast<int>(
        std::count(addon->calls.begin(), addon->calls.end(), "Qh360AntiAddiction"));
    double waited = 0;
    // The clock moves a minute at a time with one frame after each move, so the first wait takes
    // 180 turns, a half hour 30 and a quarter 15. The four-hour bound ends the test if a query
    // never comes.
    while (std::count(addon->calls.begin(), addon->calls.end(), "Qh360AntiAddiction") == asked) {
      clock.advance(60'000);
      waited += 60'000;
      platform::MainLoop::instance().runFrame();
      ASSERT_LT(waited, 4 * 3'600'000.0);
    }
    waits.push_back(waited);
    // The answer prompts; closing the prompt arms the next query.
    Qh360Util::onStatus("Qh360AntiAddiction", declined);
    EXPECT_EQ(Qh360Util::antiStatus, 0);
    // Arms the next query directly, as closing the prompt would. Without the argument true the
    // schedule goes on from where it stands instead of starting again at three hours.
    Qh360Util::startAnti();
  }
  // One wait of three hours, four of half an hour and then quarters: the shorter interval begins
  // once five hours have passed.
  EXPECT_EQ(waits, (std::vector<double>{10'800'000, 1'800'000, 1'800'000, 1'800'000, 1'800'000,
                                        900'000, 900'000}));
}

// Only error_code 0 together with a first status of 0 counts as a refusal. The payloads break this
// one way at a time: another status, another error code, no error code, an empty list, cut-off
// JSON and no marker at all.
TEST_F(StoreFacades, AntiAddictionAnswersThatAreNotAFreshRefusalEndTheChain) {
  for (const char* payload :
       {R"(AntiAddiction={"error_code":0,"content":{"ret":[{"status":1}]}})",
        R"(AntiAddiction={"error_code":3,"content":{"ret":[{"status":0}]}})",
        R"(AntiAddiction={"content":{"ret":[{"status":0}]}})",
        R"(AntiAddiction={"error_code":0,"content":{"ret":[]}})", "AntiAddiction=[", "nothing"}) {
    // Preset to a nonzero value on every pass, so a 0 afterwards can only come from the payload
    // being taken as a refusal.
    Qh360Util::antiStatus = 5;
    Qh360Util::onStatus("Qh360AntiAddiction", payload);
    EXPECT_NE(Qh360Util::antiStatus, 0) << payload;
    EXPECT_FALSE(Qh360Util::antiPending()) << payload;
  }
}

TEST_F(StoreFacades, TheToolBarCallsItsAddOnOnlyOnAChange) {
  auto addon = install(Nd91Util::ADDON);
  Common::platformName = "Nd91";
  Common::initPlatform();
  // Drops the calls made by init, leaving only those of the tool bar to compare.
  addon->calls.clear();
  Common::show();
  Common::show();
  Common::hide();
  Common::hide();
  EXPECT_EQ(addon->calls, (std::vector<std::string>{"NdShowToolBar", "NdHideToolBar"}));
}

TEST_F(StoreFacades, Nd91LoginNotificationsLogInOrReturnToTheStartScreen) {
  auto addon = install(Nd91Util::ADDON);
  // The notification carries only result and error; the account and the session id in the request
  // come from these answers of the add-on.
  addon->answers = {{"isLogined", true}, {"loginUin", "u91"}, {"sessionId", "s91"}};
  Common::platformName = "Nd91";
  Common::initPlatform();
  Common::login();
  addon->status(Nd91Util::LOGIN_NOTIFICATION, "<r><result>1</result><error>0</error></r>");
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, "/pay_nd91.action");
  EXPECT_EQ(requests[0].second.at("acct"), "u91");
  EXPECT_EQ(requests[0].second.at("sessionId"), "s91");
  EXPECT_EQ(Common::uin, "u91");

  // -12 acts only while the uin is set.
  Common::isLogin = true;
  // Clears the uin and the login flag and opens the quick login once. The repeat below finds the
  // uin empty and the cut-off XML cannot be read, so neither opens a second flow.
  addon->status(Nd91Util::LOGIN_NOTIFICATION, "<r><result>0</result><error>-12</error></r>");
  EXPECT_TRUE(Common::uin.empty());
  EXPECT_FALSE(Common::isLogin);
  EXPECT_EQ(navigator_->flows, std::vector<int>{Navigator::LOGIN_QUICK});
  addon->status(Nd91Util::LOGIN_NOTIFICATION, "<r><result>0</result><error>-12</error></r>");
  addon->status(Nd91Util::LOGIN_NOTIFICATION, "<r><result>1</result");
  EXPECT_EQ(navigator_->flows.size(), 1u);

  // Leaving the platform logged in on the add-on only logs the game in.
  addon->status(Nd91Util::LEAVE_NOTIFICATION, "");
  // The login notification made the first request and leaving the platform the second.
  EXPECT_EQ(sent().size(), 2u);
  addon->answers["isLogined"] = false;
  // Brings the tool bar up first, so that the check after leaving shows it being taken down.
  Nd91Util::showToolBar();
  addon->status(Nd91Util::LEAVE_NOTIFICATION, "");
  EXPECT_FALSE(Nd91Util::isShow);
}

TEST_F(StoreFacades, KuaiYongCallbacksLogInAndALogoutReopensTheLoginView) {
  auto addon = install(KyUtil::ADDON);
  Common::platformName = "KY";
  Common::initPlatform();
  ASSERT_EQ(addon->calls, (std::vector<std::string>{"setDelegate", "changeLogOption", "initSDK"}));
  // The add-on is handed the KyUtil instance itself as delegate, and the test then calls it as the
  // add-on would.
  auto delegate = addon->argsOf["setDelegate"].at(0).as<KyDelegate>();
  ASSERT_TRUE(delegate);
  EXPECT_EQ(delegate, KyUtil::getInstance());
  Common::login();
  EXPECT_EQ(navigator_->shows, 0);
  // An empty token sends nothing, so the single request found below is the one for "kt".
  delegate->loginCallBack("");
  delegate->quickLogCallBack("kt");
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, "/pay_ky.action");
  EXPECT_EQ(requests[0].second.at("acct"), "kt");
  addon->calls.clear();
  delegate->logOutCallBack("id");
  EXPECT_EQ(addon->calls, (std::vector<std::string>{"changeLogOption", "showUserView"}));
}

TEST_F(StoreFacades, AnExitStatusQuitsThroughTheShell) {
  auto addon = install(Qh360Util::ADDON);
  Common::platformName = "360";
  Common::initPlatform();
  Common::isLogin = true;
  Common::exit();
  EXPECT_EQ(addon->calls.back(), "ExitSDKHandle");
  // Common::exit() only asks the add-on; the main loop quits when the add-on reports
  // Qh360ExitGame.
  EXPECT_FALSE(platform::MainLoop::instance().quitting());
  addon->status("Qh360ExitGame", "");
  EXPECT_TRUE(platform::MainLoop::instance().quitting());
  platform::MainLoop::instance().run(1);
}
