// Names and store logins against the local test server: a guest names the player and the girl,
// renames both for gold, and the next login brings back the names and the purse the server
// kept; refusals show their texts; store logins through a fake add-on, checked by the server's
// fixture of vouched credentials.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cc/vyx/velisse/action/EditNameAction.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/support/EndToEnd.h"
#include "platform/core/JsonObject.h"
#include "platform/display/Keyboard.h"
#include "vorn/ui/AlignMode.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertEditName;
using cc::vyx::velisse::item::AlertNameTip;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::utils::Qh360Util;
using cc::vyx::velisse::utils::TencentUtil;
using nlohmann::json;
using testsupport::TestServer;
using velisse_test::FakeAddon;
using velisse_test::popupsOf;
using velisse_test::shippedTable;

class NamingEndToEndTest : public velisse_test::EndToEndTest {
 protected:
  // The player taps the field, deletes what it shows and types.
  void typeInto(const std::shared_ptr<cc::vyx::velisse::item::Text>& text,
                const std::string& typed) {
    ASSERT_TRUE(tap(text));
    ASSERT_EQ(screen->focus(), text);
    // The tap leaves the caret where it landed: from the end, everything before it goes.
    screen->injectKeyDown(platform::Keyboard::END);
    for (int n = text->length(); n > 0; --n) screen->injectKeyDown(platform::Keyboard::BACKSPACE);
    screen->injectTextInput(typed);
  }
  // The shipped texts and prices the dialogs and the server share.
  static void shipped() {
    for (const char* table : {"sys_role", "error", "ui"}) {
      vorn::data::DataManager::remove(table);
      shippedTable(table);
    }
  }
  // The fields of the `i`th request of a command, by name.
  std::map<std::string, std::string> fieldsOf(const std::string& m, int showId, std::size_t i) {
    std::map<std::string, std::string> fields;
    auto found = commands(m, showId);
    if (i < found.size())
      for (const auto& f : found[i]["fields"]) fields[f[0]] = f[1];
    return fields;
  }
  // Until the server has answered `n` requests of the command and the busy indicator is down.
  bool answered(int showId, std::size_t n) {
    return until([&] {
      return commands("show", showId).size() == n && nav()->proBar() == nullptr &&
             cc::vyx::velisse::action::Action::runningCount() == 0;
    });
  }
  // Opens a naming dialog as its callers do: modal and centred on the popup layer.
  static void place(const platform::DisplayObjectPtr& dialog) {
    Navigator::pop(dialog, true, vorn::ui::AlignMode::CENTER);
  }
  void firstName(int fun, int gfId, const std::string& name) {
    auto box = AlertNameTip::show(
        "text", std::make_shared<platform::JsonObject>(json{{"fun", fun}, {"gfId", gfId}}), "TIP",
        -1);
    place(box);
    frame();
    checkScreen("first name dialog");
    typeInto(box->name().text(), name);
    ASSERT_TRUE(tap(box->enterButton()));
  }
  void rename(int tab, const std::string& name) {
    auto box = AlertEditName::show(-1);
    place(box);
    frame();
    checkScreen("rename dialog");
    if (tab != box->tab()) {
      ASSERT_TRUE(tap(tab == AlertEditName::PLAYER ? box->playerTab() : box->girlTab()));
    }
    typeInto(box->name().text(), name);
    ASSERT_TRUE(tap(box->enterButton()));
  }
  // As the girl info screen does with a rename's reply: the price leaves the bag.
  void bookRename() {
    std::make_shared<cc::vyx::velisse::action::EditNameAction>()->readDatas(
        Command::CHANGE_NAME_KEY, Command::data());
    for (int i = 0; i < 200 && cc::vyx::velisse::action::Action::runningCount() > 0; ++i) frame(16);
  }
  std::string girlName() const {
    auto girl = role()->girls()->getGirl(1);
    return girl ? girl->name() : "";
  }
};

TEST_F(NamingEndToEndTest, AGuestNamesThenRenamesAndTheNextLoginAgrees) {
  serve(nullptr, 500);
  launch();
  shipped();
  // The tutorial names the player, then the girl, with the names its prompts offer.
  registerGuest();
  ASSERT_TRUE(answered(Command::INIT_NAME_KEY, 2));
  EXPECT_EQ(fieldsOf("show", Command::INIT_NAME_KEY, 0)["gfId"], "0");
  EXPECT_EQ(fieldsOf("show", Command::INIT_NAME_KEY, 1)["gfId"], "1");
  EXPECT_EQ(role()->name(), fieldsOf("show", Command::INIT_NAME_KEY, 0)["name"]);
  EXPECT_EQ(girlName(), fieldsOf("show", Command::INIT_NAME_KEY, 1)["name"]);
  auto bag = role()->bag()->currency();
  int claimed = std::stoi(Common::getConfigValue("sys_task", "1", "reward_gold"));
  ASSERT_EQ(bag->gold()->value(), 500 + claimed) << "first names are free";
  int price = AlertEditName::renameCost()->gold()->value();
  ASSERT_GT(price, 0);

  // A first name again, from the dialog alone.
  firstName(2, 1, "小夏");
  ASSERT_TRUE(answered(Command::INIT_NAME_KEY, 3));
  EXPECT_EQ(fieldsOf("show", Command::INIT_NAME_KEY, 2)["name"], "小夏");
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(bag->gold()->value(), 500 + claimed);

  rename(AlertEditName::PLAYER, "王小明");
  ASSERT_TRUE(answered(Command::CHANGE_NAME_KEY, 1));
  EXPECT_EQ(Command::data().toJson().value("gf_id", -1), 0);
  bookRename();
  rename(AlertEditName::GIRL, "雨桐ab");
  ASSERT_TRUE(answered(Command::CHANGE_NAME_KEY, 2));
  EXPECT_EQ(Command::data().toJson().value("gf_id", -1), 1);
  bookRename();
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(fieldsOf("show", Command::CHANGE_NAME_KEY, 1)["gfId"], "1");
  EXPECT_EQ(bag->gold()->value(), 500 + claimed - 2 * price);

  // The next start: the login reply brings both names and the purse the server charged.
  launch();
  shipped();
  Common::load();
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(role()->name(), "王小明");
  EXPECT_EQ(girlName(), "雨桐ab");
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), 500 + claimed - 2 * price);
}

TEST_F(NamingEndToEndTest, RefusalsShowTheirTextsAndKeepTheNames) {
  // The shipped start of 10 gold does not pay a rename.
  serve();
  launch();
  shipped();
  registerGuest();
  int gold = role()->bag()->currency()->gold()->value();
  firstName(1, 0, "林子轩");
  ASSERT_TRUE(answered(Command::INIT_NAME_KEY, 3)) << "after the tutorial's two";

  // A name no field would hold, sent by hand.
  Command::send(Command::CHANGE_NAME_KEY, {{"gfId", "0"}, {"name", "王小ab123"}});
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "118", "value"));
  checkScreen("refused name box");
  EXPECT_NE(lastBoxText(), "");
  for (const auto& box : popupsOf<AlertTip>(app->popupLayer())) box->remove();

  rename(AlertEditName::PLAYER, "王小明");
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "103", "value"));
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), gold) << "a refusal books nothing";

  launch();
  Common::load();
  enter();
  ASSERT_TRUE(until([] { return Navigator::inGame(nav()->current()); }));
  EXPECT_EQ(role()->name(), "林子轩");
  EXPECT_EQ(role()->bag()->currency()->gold()->value(), gold);
}

class StoreLoginEndToEndTest : public NamingEndToEndTest {
 protected:
  void serveStores(const json& vouched) {
    TestServer::Options options;
    options.storeLogins = (storage_ / "stores.json").string();
    std::ofstream(options.storeLogins) << vouched.dump();
    serve(options);
  }
  // The anti-addiction queries the add-on was asked.
  static long queries(const FakeAddon& addon) {
    return std::count(addon.calls.begin(), addon.calls.end(), "Qh360AntiAddiction");
  }
  // Time on the injected clock until the next query, at most `limitMs`.
  double untilQuery(const FakeAddon& addon, double limitMs) {
    long asked = queries(addon);
    double waited = 0;
    while (queries(addon) == asked && waited < limitMs) {
      frame(60'000);
      waited += 60'000;
    }
    return waited;
  }
  std::shared_ptr<AlertTip> prompt() const {
    for (const auto& box : popupsOf<AlertTip>(app->popupLayer()))
      if (AlertTip::textOf(box->data(), "text") == Qh360Util::REAL_NAME_PROMPT) return box;
    return nullptr;
  }
  static constexpr const char* kDeclined =
      R"(AntiAddiction={"error_code":0,"content":{"ret":[{"status":0}]}})";
};

TEST_F(StoreLoginEndToEndTest, A360LoginReachesTheGameAndThePromptsButtonsKeepTheChain) {
  serveStores(
      {{"pay_360.action", {{{"app_id", "0"}, {"token", "t360-alice"}, {"user", "alice"}}}}});
  auto addon = velisse_test::installAddon(Qh360Util::ADDON);
  channel = "360";
  launch();
  EXPECT_TRUE(Qh360Util::isInit) << "the start screen initialised the build's facade";
  enter();
  EXPECT_NE(nav()->proBar(), nullptr);
  ASSERT_EQ(addon->calls.back(), "Qh360LogIn");
  addon->status("Qh360Login", R"(TokenInfo={"data":{"access_token":"t360-alice"}})");
  ASSERT_TRUE(until([] { return Common::isLogin && nav()->proBar() == nullptr; }));
  auto logins = server->requests();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["path"], "/g1/pay_360.action");
  std::map<std::string, std::string> fields;
  for (const auto& f : logins[0]["fields"]) fields[f[0]] = f[1];
  EXPECT_EQ(fields["app_id"], "0");
  EXPECT_EQ(fields["token"], "t360-alice");
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  EXPECT_FALSE(user->pid().empty());
  ASSERT_TRUE(addon->argsOf.count("Qh360UserInit"));
  EXPECT_EQ(addon->argsOf["Qh360UserInit"][0].toString(), user->pid());
  EXPECT_TRUE(Qh360Util::antiPending());

  // A second login while the query waits: still one chain, asked once three hours on.
  std::string pid = user->pid();
  addon->status("Qh360SwitchAccount", R"(TokenInfo={"data":{"access_token":"t360-alice"}})");
  ASSERT_TRUE(
      until([this] { return server->requests().size() == 2 && nav()->proBar() == nullptr; }));
  EXPECT_EQ(user->pid(), pid) << "the same store user is the same player";
  EXPECT_EQ(untilQuery(*addon, 4 * 3'600'000.0), 3 * 3'600'000.0);
  EXPECT_EQ(queries(*addon), 1);
  EXPECT_FALSE(Qh360Util::antiPending());

  // A refusal prompts; OK opens the registration behind the busy indicator, whose answer arms
  // the next query.
  addon->status("Qh360AntiAddiction", kDeclined);
  frame();
  auto box = prompt();
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->okButton());
  ASSERT_TRUE(box->closeButton());
  checkScreen("real-name prompt");
  ASSERT_TRUE(tap(box->okButton()));
  frame();
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(addon->calls.back(), "Qh360RealNameReg");
  EXPECT_NE(nav()->proBar(), nullptr);
  EXPECT_FALSE(Qh360Util::antiPending());
  addon->status("Qh360RealNameReg", "");
  EXPECT_EQ(nav()->proBar(), nullptr);
  EXPECT_TRUE(Qh360Util::antiPending());
  EXPECT_EQ(untilQuery(*addon, 3'600'000.0), 1'800'000.0);

  // Close arms the next query and opens nothing.
  addon->status("Qh360AntiAddiction", kDeclined);
  frame();
  box = prompt();
  ASSERT_TRUE(box);
  ASSERT_TRUE(tap(box->closeButton()));
  frame();
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_EQ(std::count(addon->calls.begin(), addon->calls.end(), "Qh360RealNameReg"), 1);
  EXPECT_EQ(nav()->proBar(), nullptr);
  EXPECT_EQ(untilQuery(*addon, 3'600'000.0), 1'800'000.0);
}

TEST_F(StoreLoginEndToEndTest, ATencentLoginWithAnotherUsersIdentifierIsRefusedAndSavesNothing) {
  serveStores({{"pay_qq.action",
                {{{"acct", "open-alice"}, {"token", "tq-alice"}, {"user", "alice"}},
                 {{"acct", "open-bob"}, {"token", "tq-bob"}, {"user", "bob"}}}}});
  auto addon = velisse_test::installAddon(TencentUtil::ADDON);
  channel = "Tencent";
  launch();
  shipped();
  enter();
  addon->status("TencentLogin",
                R"({"resultCode":0,"open_id":"open-bob","access_token":"tq-alice"})");
  ASSERT_TRUE(until([this] { return boxShown(); }));
  EXPECT_EQ(lastBoxText(), Common::getConfigValue("error", "119", "value"));
  checkScreen("refused store login box");
  EXPECT_FALSE(Common::isLogin);
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  EXPECT_EQ(nav()->proBar(), nullptr);
  EXPECT_TRUE(cc::vyx::velisse::data::UserData::getInstance()->pid().empty());
  EXPECT_FALSE(std::filesystem::exists(storage_ / "save")) << "no user or role file";

  // Bob's own credentials let him in.
  for (const auto& b : popupsOf<AlertTip>(app->popupLayer())) b->remove();
  enter();
  addon->status("TencentLogin", R"({"resultCode":0,"open_id":"open-bob","access_token":"tq-bob"})");
  ASSERT_TRUE(until([] { return Common::isLogin; }));
  EXPECT_FALSE(cc::vyx::velisse::data::UserData::getInstance()->pid().empty());
}

}  // namespace
