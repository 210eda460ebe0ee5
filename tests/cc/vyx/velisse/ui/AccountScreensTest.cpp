// The start screen, server choice, account login, binding and the thin account screens against
// the fixture tables and replies handed to the protocol as the transport delivers them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/data/ServerData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/start/AlertBindItem.h"
#include "cc/vyx/velisse/item/start/AlertServerItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/ui/CreateUI.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/RegUI.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/Observer.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::ServerData;
using cc::vyx::velisse::data::UserData;
using cc::vyx::velisse::item::AlertBindItem;
using cc::vyx::velisse::item::AlertServerItem;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::ui::LoginUI;
using cc::vyx::velisse::ui::QuickLoginUI;
using cc::vyx::velisse::ui::RegUI;
using nlohmann::json;

// Opens the account screens on the fixture's stage, taps them by dispatching mouse events, and
// plays the server by pushing replies through the HttpRequest singleton. Results are read back
// from the current screen, the popup layer, UserData, and the saved user file and credential
// store. Much of the state is global (Common::servers, Common::sid, Common::server,
// Common::isLogin and the user singleton), so a test sets it before it opens the screen that
// depends on it. Where a test proves that something was saved, it resets the user first and then
// loads it again.
struct Server {
  int id;
  const char* name;
  // The load figure that Common::getServarState() turns into a word and a colour; ServerStateWords
  // walks its limits.
  double burden;
  // A hidden server gets no cell in the server popup but still counts towards the start screen's
  // layout.
  bool hide;
};

class AccountScreensTest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Creates the command singleton up front, because reply() only dispatches on HttpRequest and
    // never touches Command's instance itself.
    Command::getInstance();
  }
  void TearDown() override {
    // A test's hook may hold a reference to a local of the test body, which is gone by now, so it
    // is dropped before the disposals below could call it.
    cc::vyx::velisse::utils::FacadeCalls::setHook({});
    Command::dispose();
    ScreensTest::TearDown();
  }

  // Replaces the whole list and keeps its order, so that tests can address Common::servers by
  // position.
  static void servers(const std::vector<Server>& list) {
    Common::servers.clear();
    for (const auto& s : list) {
      auto server = std::make_shared<ServerData>();
      server->id = s.id;
      server->name = s.name;
      // Every id gives its own address, which lets a test tell from Common::server alone which
      // server is in use.
      server->url = "http://127.0.0.1:1/s" + std::to_string(s.id) + "/";
      server->burden = s.burden;
      server->hide = s.hide;
      Common::servers.push_back(server);
    }
  }

  // Looks up the current root screen at each call and gives null when that is not the start
  // screen, so it also follows a screen that was replaced.
  static std::shared_ptr<QuickLoginUI> start() {
    return std::dynamic_pointer_cast<QuickLoginUI>(nav()->ui());
  }
  // Hands the event straight to the target without going through stage coordinates, so nothing
  // here depends on where the target stands.
  static void click(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::CLICK);
    target->dispatchEvent(e);
  }
  // Sends only the mouse-up, for buttons that act on release and ignore a click.
  static void release(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::MOUSE_UP);
    target->dispatchEvent(e);
  }
  // The body goes out as text beside its command number, so the receiving side has to parse it as
  // it would a real reply.
  static void reply(int cmd, const json& body) {
    vorn::events::RequestEvent event(vorn::events::RequestEvent::COMPLETE,
                                     static_cast<std::uint32_t>(cmd), body.dump());
    vorn::net::HttpRequest::getInstance()->dispatchEvent(event);
  }
  static platform::Value value(const json& body) {
    return platform::Value(std::make_shared<platform::JsonObject>(body));
  }
  // Collects the texts in child order and passes over popups that are not an AlertTip. Tests
  // compare the whole list to prove that exactly one box came up, or take back() for the topmost
  // one.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> found;
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i)))
        found.push_back(AlertTip::textOf(box->data(), "text"));
    return found;
  }
  static std::shared_ptr<UserData> user() { return UserData::getInstance(); }
};

// With no server or one, the two buttons stand at h - 340 and h - 260. From two servers on, hidden
// ones included, the server texts appear and both buttons move down by 80.
TEST_F(AccountScreensTest, StartScreenLayoutFollowsTheServerCount) {
  struct Case {
    std::vector<Server> list;
    bool serverTexts;
    double quickY;
    double loginY;
  };
  const double h = stageHeight();
  for (const auto& c : std::vector<Case>{
           {{}, false, h - 340, h - 260},
           {{{1, "One", 0, false}}, false, h - 340, h - 260},
           // A hidden server counts for the screen.
           {{{1, "One", 0, false}, {2, "Two", 0, true}}, true, h - 260, h - 180},
           {{{1, "One", 0, false}, {2, "Two", 4, false}, {3, "Three", 0, false}},
            true,
            h - 260,
            h - 180},
       }) {
    // Each case needs a start screen of its own, so the navigator is rebuilt and given its two
    // layers again. The list goes in before toStart(), since the layout checked below belongs to
    // the screen opened there.
    Navigator::dispose();
    Navigator::setMain(root->application());
    Navigator::setPopup(root->popupLayer());
    servers(c.list);
    toStart();
    auto screen = start();
    ASSERT_NE(screen, nullptr);
    // With too few servers the three server parts are null, not merely invisible, so code using
    // them has to check the pointer.
    EXPECT_EQ(screen->serverButton() != nullptr, c.serverTexts) << c.list.size();
    EXPECT_EQ(screen->serverName() != nullptr, c.serverTexts);
    EXPECT_EQ(screen->serverState() != nullptr, c.serverTexts);
    EXPECT_DOUBLE_EQ(screen->quickEnter()->y(), c.quickY);
    EXPECT_DOUBLE_EQ(screen->userLogin()->y(), c.loginY);
    // The enter picture belongs to the store build, where it takes the place of the quick-enter
    // button.
    EXPECT_EQ(screen->enterPicture(), nullptr);
    EXPECT_EQ(screen->versionText()->text(), "Ver:" + Common::versionCode);
    if (c.serverTexts) {
      EXPECT_EQ(screen->serverName()->text(), "One");
      EXPECT_EQ(screen->serverState()->text(), "空闲");
      EXPECT_DOUBLE_EQ(screen->serverButton()->alpha(), 0.75);
    }
  }
}

// The rows sit on both sides of each limit: 1000 means maintenance (维护) while 999 is still full
// (爆满), 5.5 is full while 5 is busy (繁忙), and 2.5 is busy while 2 is free (空闲). A negative or NaN
// burden counts as maintenance too.
TEST_F(AccountScreensTest, ServerStateWords) {
  struct Case {
    double burden;
    const char* word;
    std::uint32_t color;
  };
  // One text and one server serve all rows, so each row also has to overwrite the word and colour
  // left by the row before.
  auto text = std::make_shared<cc::vyx::velisse::item::Text>();
  auto server = std::make_shared<ServerData>();
  for (const auto& c : std::vector<Case>{{std::nan(""), "维护", 0xCCCCCC},
                                         {-1, "维护", 0xCCCCCC},
                                         {1000, "维护", 0xCCCCCC},
                                         {999, "爆满", 0xCC0000},
                                         {5.5, "爆满", 0xCC0000},
                                         {5, "繁忙", 0xCCCC00},
                                         {2.5, "繁忙", 0xCCCC00},
                                         {2, "空闲", 0x00CC00},
                                         {0, "空闲", 0x00CC00}}) {
    server->burden = c.burden;
    Common::getServarState(text, server);
    EXPECT_EQ(text->text(), c.word) << c.burden;
    EXPECT_EQ(text->format().color, c.color) << c.burden;
  }
  EXPECT_FALSE(text->filters().empty()) << "the outline";
  // Either argument may be null. Without a server the text keeps what it had, here the word of the
  // last row, whose burden was 0.
  Common::getServarState(nullptr, server);
  Common::getServarState(text, nullptr);
  EXPECT_EQ(text->text(), "空闲");
}

TEST_F(AccountScreensTest, StoreBuildEntersOnATapAnywhereButNotOnItsSwitches) {
  // Set before toStart(), because the platform name decides which buttons the start screen is
  // built with.
  Common::platformName = "360";
  servers({{1, "One", 0, false}, {2, "Two", 0, false}});
  std::vector<std::string> calls;
  // Records each facade call by name. The lambda refers to a local vector, which is why TearDown()
  // clears the hook.
  cc::vyx::velisse::utils::FacadeCalls::setHook(
      [&calls](std::string_view call) { calls.emplace_back(call); });
  toStart();
  auto screen = start();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->quickEnter(), nullptr);
  ASSERT_NE(screen->enterPicture(), nullptr);
  EXPECT_DOUBLE_EQ(screen->enterPicture()->y(), stageHeight() - 250);
  click(screen->soundOn());
  EXPECT_TRUE(calls.empty()) << "the sound switch keeps its tap";
  // The flag has flipped, so the switch did handle the tap and did not merely swallow it.
  EXPECT_FALSE(Common::isBgm);
  click(screen->serverButton());
  EXPECT_TRUE(calls.empty()) << "the server button keeps its tap";
  EXPECT_EQ(popupName(), "AlertServerItem");
  // Closes the server popup so that the next tap meets the start screen alone.
  Navigator::flow(Navigator::CMD_BACK);
  click(screen->enterPicture());
  // Comparing the whole list shows one login call in all, with nothing added late by the two
  // earlier taps.
  EXPECT_EQ(calls, std::vector<std::string>{"Qh360Util.login"});
}

// The sound state lives in Common::isBgm and not in the screen, so leaving for the login screen
// and coming back must show the same switch. The two switches are never visible together.
TEST_F(AccountScreensTest, SoundSwitchShowsTheStateAndANewStartScreenKeepsIt) {
  toStart();
  EXPECT_TRUE(start()->soundOn()->visible());
  EXPECT_FALSE(start()->soundOff()->visible());
  click(start()->soundOn());
  EXPECT_FALSE(Common::isBgm);
  EXPECT_TRUE(start()->soundOff()->visible());
  EXPECT_FALSE(start()->soundOn()->visible());
  click(start()->userLogin());
  EXPECT_EQ(rootName(), "LoginUI");
  Navigator::flow(Navigator::CMD_BACK);
  ASSERT_EQ(rootName(), "QuickLoginUI");
  // start() is asked again after the return, because the screen shown now need not be the object
  // that was tapped.
  EXPECT_TRUE(start()->soundOff()->visible());
  EXPECT_FALSE(start()->soundOn()->visible());
}

// Cells fill two columns, 260 apart, in rows of 73, counted over the shown servers only. Server 2
// is hidden and leaves no gap: server 3 takes position 1 at (260, 0) and server 4 position 2 at
// (0, 73). A server under maintenance still gets its cell.
TEST_F(AccountScreensTest, ServerPopupMakesCellsOnlyForShownServers) {
  servers({{1, "One", 0, false},
           {2, "Two", 0, true},
           {3, "Three", 4, false},
           {4, "Four", 1000, false},
           {5, "Five", 0, false}});
  toStart();
  click(start()->serverButton());
  auto popup = std::dynamic_pointer_cast<AlertServerItem>(nav()->alert());
  ASSERT_NE(popup, nullptr);
  std::vector<std::tuple<int, double, double, std::string>> cells;
  for (const auto& cell : popup->cells())
    cells.emplace_back(cell->server()->id, cell->x(), cell->y(), cell->stateText()->text());
  EXPECT_EQ(cells,
            (std::vector<std::tuple<int, double, double, std::string>>{
                {1, 0, 0, "空闲"}, {3, 260, 0, "繁忙"}, {4, 0, 73, "维护"}, {5, 260, 73, "空闲"}}));
  // The hidden server has no child in the list either, so it was not just made invisible.
  EXPECT_EQ(popup->list()->numChildren(), 4);
  EXPECT_DOUBLE_EQ(popup->list()->x(), 20);
  EXPECT_DOUBLE_EQ(popup->list()->y(), 80);
}

TEST_F(AccountScreensTest, ChoosingAServerLoadsItsAccountAndTheStartScreenShowsIt) {
  servers({{1, "One", 0, false}, {3, "Three", 4, false}, {4, "Four", 1000, false}});
  // Accounts saved on this device for servers 1 and 3.
  for (auto [sid, acct] : std::vector<std::pair<int, const char*>>{{1, "alice"}, {3, "bob"}}) {
    // saveUser() takes no argument and files the current user under the current server, so the
    // server id has to be set before it.
    Common::sid = sid;
    user()->setAcct(acct);
    user()->setPass(std::string(acct) + "-secret");
    Common::saveUser();
  }
  // Emptied so that the names seen from here on can only come from the saved files.
  user()->reset();
  Common::sid = 1;
  Common::loadUser();
  Common::getServer();
  toStart();
  // Held through the whole test to show that choosing a server updates this screen and does not
  // open another.
  auto first = start();
  EXPECT_EQ(first->serverName()->text(), "One");

  // The chosen server: only a close.
  click(first->serverButton());
  // Cell 0 is server 1, which is already in use.
  click(std::dynamic_pointer_cast<AlertServerItem>(nav()->alert())->cells()[0]);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(user()->acct(), "alice");

  click(first->serverButton());
  // No server is hidden here, so cell positions and positions in Common::servers agree: cell 1 is
  // server 3 in both.
  click(std::dynamic_pointer_cast<AlertServerItem>(nav()->alert())->cells()[1]);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(Common::sid, 3);
  EXPECT_EQ(user()->acct(), "bob");
  EXPECT_EQ(user()->pass(), "bob-secret");
  EXPECT_EQ(Common::server, Common::servers[1]->url);
  EXPECT_EQ(nav()->ui(), first) << "the same start screen, updated";
  EXPECT_EQ(first->serverName()->text(), "Three");
  EXPECT_EQ(first->serverState()->text(), "繁忙");

  // A server under maintenance: everything follows the server actually used.
  click(first->serverButton());
  // Cell 2 is server 4, whose burden of 1000 means maintenance. The choice falls back to server 1
  // and not to server 3, which was in use until now, and the account, address and text all go
  // along.
  click(std::dynamic_pointer_cast<AlertServerItem>(nav()->alert())->cells()[2]);
  EXPECT_EQ(Common::sid, 1);
  EXPECT_EQ(user()->acct(), "alice");
  EXPECT_EQ(Common::server, Common::servers[0]->url);
  EXPECT_EQ(first->serverName()->text(), "One");
}

TEST_F(AccountScreensTest, AccountLoginSendsTheFieldsAsTypedAndTakesTheReply) {
  // An address of the test's own, set before any screen opens.
  Common::server = "http://127.0.0.1:1/g/";
  toStart();
  Navigator::flow(Navigator::LOGIN);
  auto login = std::dynamic_pointer_cast<LoginUI>(nav()->ui());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->accountField()->maxLength(), 32);
  EXPECT_EQ(login->passwordField()->maxLength(), 16);
  EXPECT_EQ(login->accountField()->allowedChars(), "A-Za-z0-9_+-*/");
  EXPECT_TRUE(login->passwordField()->displayAsPassword());

  // A role file of this account, saved earlier.
  user()->setAcct("carol");
  role()->tasks()->parse(json{{"list", {{{"id", 1}, {"state", 1}}}}});
  role()->tasks()->getTask(1)->setTaskId("t1_3");
  Common::saveData();
  // Without this the account would already be "carol", and the check that a refusal leaves it
  // empty would mean nothing.
  user()->reset();

  login->accountField()->setText("carol");
  login->passwordField()->setText("pw-1");
  // Kept to compare with the role after the login, which has to be another object.
  auto old = role();
  // A refusal is shown centrally and changes nothing.
  reply(Command::USERS_LOGIN_KEY, {{"error_code", 12}});
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"bad thing"});
  EXPECT_EQ(login->accountField()->text(), "carol");
  EXPECT_EQ(user()->acct(), "");
  EXPECT_FALSE(Common::isLogin);

  // The reply names no account and no task id. "carol" and "pw-1" must therefore come from the
  // fields, and "t1_3" from the file saved above.
  reply(Command::USERS_LOGIN_KEY,
        {{"pid", "42"}, {"is_bundle", true}, {"task", {{"list", {{{"id", 1}, {"state", 1}}}}}}});
  EXPECT_EQ(user()->acct(), "carol");
  EXPECT_EQ(user()->pass(), "pw-1");
  EXPECT_EQ(user()->pid(), "42");
  EXPECT_TRUE(user()->isBundle());
  EXPECT_NE(role(), old) << "a fresh role";
  ASSERT_NE(role()->tasks()->getTask(1), nullptr);
  EXPECT_EQ(role()->tasks()->getTask(1)->taskId(), "t1_3") << "the account's own progress";
  EXPECT_TRUE(Common::isLogin);
  EXPECT_EQ(nav()->current(), Navigator::GAME_TASKING);
  // The password goes to the credential store under the user's credential name.
  EXPECT_EQ(store_->get(user()->credentialName()), "pw-1");
}

TEST_F(AccountScreensTest, ALongestPasswordShowsWholeInItsField) {
  toStart();
  Navigator::flow(Navigator::LOGIN);
  auto login = std::dynamic_pointer_cast<LoginUI>(nav()->ui());
  ASSERT_NE(login, nullptr);
  const auto& field = login->passwordField();
  // A wide letter at the full length of 16 is the hardest case: unmasked it would need the most
  // room.
  field->setText(std::string(static_cast<std::size_t>(field->maxLength()), 'w'));
  // The text area is the box less one gutter on the left and one on the right.
  double room = field->boxWidth() - 2 * platform::TextField::GUTTER;
  EXPECT_LE(field->textWidth(), room) << "each character is masked";
  // Masking changes only what is drawn; the text keeps its 16 characters.
  EXPECT_EQ(field->text().size(), 16u);
}

// The return button listens for the mouse-up, so the click sent first must leave the login screen
// in place.
TEST_F(AccountScreensTest, AccountLoginButtonsActOnRelease) {
  toStart();
  Navigator::flow(Navigator::LOGIN);
  auto login = std::dynamic_pointer_cast<LoginUI>(nav()->ui());
  click(login->returnButton());
  EXPECT_EQ(rootName(), "LoginUI") << "a click is not a release";
  release(login->returnButton());
  EXPECT_EQ(rootName(), "QuickLoginUI");
}

// The checks run account, password, repeated password, name, each for emptiness before length. The
// name shares the account's messages. Length counts characters and not bytes: 星光 has 2 characters
// but 6 bytes in UTF-8, and is refused by the limit of 4 to 16.
TEST_F(AccountScreensTest, RegistrationChecksInOrderAndOnlyTheFirstSpeaks) {
  struct Case {
    const char* acct;
    const char* pass;
    const char* repeat;
    const char* name;
    const char* message;
  };
  for (const auto& c : std::vector<Case>{
           {"", "", "", "", "用户名不为空"},
           {"abc", "", "", "", "用户名长度4到16之间"},
           {"abcdefghijklmnopq", "123456", "123456", "name", "用户名长度4到16之间"},
           {"abcd", "", "", "", "密码不为空"},
           {"abcd", "12345", "", "", "密码长度6到16之间"},
           {"abcd", "123456", "", "", "确认密码不为空"},
           {"abcd", "123456", "123457", "", "确认密码不正确"},
           {"abcd", "123456", "123456", "", "用户名不为空"},
           {"abcd", "123456", "123456", "星光", "用户名长度4到16之间"},
           {"abcd", "123456", "123456", "星光灿烂", ""},
       })
    EXPECT_EQ(RegUI::check(c.acct, c.pass, c.repeat, c.name), c.message) << c.acct << c.name;
  // The rest goes through the screen itself, to show that the button uses the same check and puts
  // its message in a single box.
  toStart();
  Navigator::flow(Navigator::REG);
  auto reg = std::dynamic_pointer_cast<RegUI>(nav()->ui());
  ASSERT_NE(reg, nullptr);
  reg->accountField()->setText("abc");
  click(reg->okButton());
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"用户名长度4到16之间"});
  EXPECT_EQ(reg->accountField()->text(), "abc") << "the fields stay as typed";
  // No character filter on the name, unlike the account field of the login screen; names such as
  // 星光灿烂 have to be typeable.
  EXPECT_EQ(reg->nameField()->allowedChars(), std::nullopt);
}

// Binding wants at least 6 characters in the account where registration takes 4. The row with 17
// letters and a short password shows that the account speaks first; 16 is still accepted for both.
TEST_F(AccountScreensTest, BindChecksInOrder) {
  struct Case {
    std::string acct;
    std::string pass;
    const char* message;
  };
  for (const auto& c : std::vector<Case>{
           {"", "", "用户名不为空"},
           {"abcde", "", "用户名长度6到16之间"},
           {std::string(17, 'a'), "12345", "用户名长度6到16之间"},
           {"abcdef", "", "密码不为空"},
           {"abcdef", "12345", "密码长度6到16之间"},
           {"a_b+c-d*/", "12345678", ""},
           {std::string(16, 'b'), std::string(16, '1'), ""},
       })
    EXPECT_EQ(AlertBindItem::check(c.acct, c.pass), c.message) << c.acct << "/" << c.pass;
}

TEST_F(AccountScreensTest, BindRoadSavesTheAccountAndTellsTheFeatureLevel) {
  // Counts the notifications and ignores what they carry.
  struct Watch : vorn::utils::Observer {
    int told = 0;
    void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
      ++told;
    }
  };
  Common::server = "http://127.0.0.1:1/g/";
  toGame();
  // The guest login supplies the player id "9" and the account name that the binding must keep or
  // replace below.
  reply(Command::LOGIN_AUTO_KEY, {{"pid", "9"}, {"acct", "guest1234"}, {"pwd", "own-secret"}});
  settle();
  auto watch = std::make_shared<Watch>();
  // Added once the login has settled, so only what the binding causes is counted.
  role()->fun()->add(watch);
  Navigator::flow(Navigator::GAME_BIND);
  auto bind = std::dynamic_pointer_cast<AlertBindItem>(nav()->alert());
  ASSERT_NE(bind, nullptr);
  ASSERT_NE(bind->bindButton(), nullptr);
  EXPECT_EQ(bind->accountField()->maxLength(), 16);

  bind->accountField()->setText("abcde");
  bind->passwordField()->setText("12345");
  // Stopped by the local check, which shows one box and leaves the fields alone.
  click(bind->bindButton());
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"用户名长度6到16之间"});
  EXPECT_EQ(bind->accountField()->text(), "abcde");

  bind->accountField()->setText("a_b+c-d");
  bind->passwordField()->setText("secret+1");
  // From here the popup has sent an account, which the replies below refer to; a popup that sent
  // none refuses such a reply.
  bind->bind();
  // Refused by the server: the error row, nothing changed, the fields kept.
  reply(Command::REG_KEY, {{"error_code", 12}});
  EXPECT_EQ(boxTexts().back(), "bad thing");
  EXPECT_EQ(user()->acct(), "guest1234");
  EXPECT_EQ(nav()->alert(), bind);
  EXPECT_EQ(bind->accountField()->text(), "a_b+c-d");

  // A reply without a player id keeps the one requests are signed with.
  reply(Command::REG_KEY, {{"is_bundle", true}});
  EXPECT_EQ(user()->pid(), "9");
  EXPECT_EQ(user()->acct(), "a_b+c-d");
  EXPECT_EQ(user()->pass(), "secret+1");
  EXPECT_TRUE(user()->isBundle());
  // Exactly one: the refused attempt told nobody.
  EXPECT_EQ(watch->told, 1);
  EXPECT_EQ(popupName(), "") << "stepped back";
  // Saved: the user file names the new account and the store keeps its password.
  user()->reset();
  Common::loadUser();
  EXPECT_EQ(user()->acct(), "a_b+c-d");
  EXPECT_EQ(user()->pass(), "secret+1");

  // Opened for a bound account: read-only, no Bind button.
  user()->setAcct("a_b+c-d");
  Navigator::flow(Navigator::GAME_BIND);
  bind = std::dynamic_pointer_cast<AlertBindItem>(nav()->alert());
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->bindButton(), nullptr);
  // A "dynamic" field only displays its text; typing needs an "input" one.
  EXPECT_EQ(bind->accountField()->type(), "dynamic");
  EXPECT_EQ(bind->accountField()->text(), "a_b+c-d");
}

// A success reply is not enough by itself: unless the screen has an account name to go with it,
// the login counts as failed and the guest stays untouched in memory, in the file and in the
// store.
TEST_F(AccountScreensTest, AnAccountLoginOrBindingThatNamesNoAccountIsAFailedLogin) {
  using cc::vyx::velisse::data::SaveFiles;
  Common::server = "http://127.0.0.1:1/g/";
  toStart();
  reply(Command::LOGIN_AUTO_KEY, {{"pid", "9"}, {"acct", "guest1234"}, {"pwd", "own-secret"}});
  settle();
  // The whole saved file is kept for comparison, so a change to any part of it would show.
  const auto file = SaveFiles::load(user()->credentialName());
  ASSERT_TRUE(file.has_value());
  auto unchanged = [&] {
    EXPECT_EQ(user()->acct(), "guest1234");
    EXPECT_EQ(user()->pass(), "own-secret");
    EXPECT_EQ(user()->pid(), "9");
    EXPECT_FALSE(user()->isBundle());
    EXPECT_EQ(SaveFiles::load(user()->credentialName()), file);
    EXPECT_EQ(store_->get(user()->credentialName()), "own-secret");
  };

  // An account login with the fields left empty, which the server let through.
  Navigator::dispose();
  toStart();
  Navigator::flow(Navigator::LOGIN);
  auto login = std::dynamic_pointer_cast<LoginUI>(nav()->ui());
  ASSERT_NE(login, nullptr);
  // Lowered by hand, so that the check below speaks about this reply and not about the guest login
  // before it.
  Common::isLogin = false;
  // Another player id and a task list come with it; neither may be taken over.
  reply(Command::USERS_LOGIN_KEY, {{"pid", "42"}, {"task", {{"list", {{{"id", 2}}}}}}});
  ASSERT_FALSE(boxTexts().empty());
  EXPECT_EQ(boxTexts().back(), "no such account");
  unchanged();
  EXPECT_FALSE(Common::isLogin);
  EXPECT_EQ(nav()->ui(), login);

  // A binding reply reaching a bind popup that sent nothing.
  Navigator::dispose();
  toGame();
  Navigator::flow(Navigator::GAME_BIND);
  auto bind = std::dynamic_pointer_cast<AlertBindItem>(nav()->alert());
  ASSERT_NE(bind, nullptr);
  // Here bind() was not called. The reply says the account is bound, yet isBundle() has to stay
  // false.
  reply(Command::REG_KEY, {{"pid", "9"}, {"is_bundle", true}});
  EXPECT_EQ(boxTexts().back(), "no such account");
  unchanged();
  EXPECT_EQ(nav()->alert(), bind);
}

// A guest reply without "pwd" falls back to kAutoPassword. That value must not reach the
// credential store, and after a reload loginPassword() has to find it again from the setting.
TEST_F(AccountScreensTest, GuestWithoutItsOwnSecretUsesTheSharedSettingWhichIsNeverStored) {
  toStart();
  reply(Command::LOGIN_AUTO_KEY, {{"pid", "3"}, {"acct", "guest0001"}});
  EXPECT_EQ(user()->pass(), kAutoPassword);
  EXPECT_EQ(user()->loginPassword(), kAutoPassword);
  // The store has no entry at all, which is different from an empty one.
  EXPECT_EQ(store_->get(user()->credentialName()), std::nullopt);
  user()->reset();
  Common::loadUser();
  EXPECT_EQ(user()->acct(), "guest0001");
  EXPECT_EQ(user()->loginPassword(), kAutoPassword);
}

}  // namespace
