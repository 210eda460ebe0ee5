#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/item/shop/AlertAwordsItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/JsonObject.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::action::ApAction;
using cc::vyx::velisse::action::BuyCashAction;
using cc::vyx::velisse::action::HonorAction;
using cc::vyx::velisse::item::AlertAwordsItem;
using cc::vyx::velisse::item::AlertStudyResultItem;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::NoticeItem;
using nlohmann::json;

// Replies handed to the protocol as the transport delivers them, on the main screen.
class CommandRepliesTest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The navigator's side is checked against a stand-in of the main screen, which writes down
    // what it is told.
    velisse_test::StandIns::registerRoot("MainUI");
    velisse_test::StandIns::registerPopup("AlertTaskItem");
    // Called for its effect, not its result: Command takes up the events that reply() dispatches,
    // so it has to exist before the first of them.
    Command::getInstance();
    toGame();
  }
  // Undoes SetUp() in reverse: the protocol goes first, while the screens it hands replies to
  // still stand.
  void TearDown() override {
    Command::dispose();
    ScreensTest::TearDown();
  }

  // Sends the text exactly as given, which lets a test deliver malformed bodies. The dispatch runs
  // to its end before returning, so most effects can be checked at once without running a frame;
  // the work story is an exception and needs frames.
  static void reply(int cmd, const std::string& text) {
    vorn::events::RequestEvent event(vorn::events::RequestEvent::COMPLETE,
                                     static_cast<std::uint32_t>(cmd), text);
    vorn::net::HttpRequest::getInstance()->dispatchEvent(event);
  }
  // Goes through text, so the body is parsed by the protocol like a real one. A bare string
  // literal would fit both overloads equally well, which is why raw text is passed as a
  // std::string.
  static void reply(int cmd, const json& body) { reply(cmd, body.dump()); }

  // The message boxes on the popup layer, oldest first.
  std::vector<std::shared_ptr<AlertTip>> boxes() const {
    // Other views on the same layer fail the cast and are left out. Boxes from earlier replies in
    // a test stay in the list, so tests count upwards or look at back() for the newest.
    std::vector<std::shared_ptr<AlertTip>> found;
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i)))
        found.push_back(box);
    return found;
  }
  // Null means that there is no band, or that the band is of another type.
  std::shared_ptr<NoticeItem> band() const {
    return std::dynamic_pointer_cast<NoticeItem>(nav()->band());
  }
  // A null view, or one that is no AlertItem, gives "" just like a message without text. An
  // expected "" therefore does not prove that a box exists; that needs a check of its own.
  static std::string text(const platform::DisplayObjectPtr& view) {
    auto base = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertItem>(view);
    return base ? AlertTip::textOf(base->data(), "text") : "";
  }
  static std::string title(const platform::DisplayObjectPtr& view) {
    auto base = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertItem>(view);
    return base ? AlertTip::textOf(base->data(), "title") : "";
  }
  // A null JSON value stands for no last reply, or for one that is not a JsonObject. The result is
  // a copy, so a later reply does not change it.
  static json lastData() {
    auto object = Command::data().as<platform::JsonObject>();
    return object ? object->json() : json();
  }
};

TEST_F(CommandRepliesTest, RepliesThatAreNoObjectOnlyHideTheIndicator) {
  reply(10020, json{{"first", 1}});
  // Covers an empty body, plain garbage, valid JSON of the wrong kind (null, list, number, string)
  // and an object cut off in the middle.
  for (const char* text : {"", "not json", "null", "[1, 2]", "5", "\"text\"", "{\"a\":"}) {
    SCOPED_TRACE(text);
    // Put up anew for each text, because the reply before took it down; otherwise the check for a
    // hidden indicator would pass without the reply doing anything.
    Navigator::showProBar(true);
    reply(10020, std::string(text));
    EXPECT_EQ(nav()->proBar(), nullptr);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(lastData(), (json{{"first", 1}}));
  }
  // The single entry is the marker's, so none of the seven bodies reached the screen.
  EXPECT_EQ(rootStandIn()->replies().size(), 1u);
}

TEST_F(CommandRepliesTest, AReplyNestedBeyondTheBoundIsDroppedWhole) {
  reply(10020, json{{"first", 1}});
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  user->setAcct("kept");
  // The brackets balance, so this is well-formed JSON and its depth is the one reason to refuse
  // it. Such depth can exhaust the stack of code that walks nested values recursively.
  const std::string lists = std::string(100000, '[') + std::string(100000, ']');
  for (int cmd : {Command::LOGIN_KEY, 10020}) {
    SCOPED_TRACE(cmd);
    Navigator::showProBar(true);
    reply(cmd, R"({"acct":)" + lists + R"(,"list":)" + lists + "}");
    EXPECT_EQ(nav()->proBar(), nullptr);
    EXPECT_TRUE(boxes().empty());
  }
  EXPECT_EQ(user->acct(), "kept");
  EXPECT_EQ(lastData(), (json{{"first", 1}}));
  EXPECT_EQ(rootStandIn()->replies().size(), 1u);
}

TEST_F(CommandRepliesTest, ServerErrorShowsItsTextAndGoesNoFurther) {
  reply(10020, json{{"first", 1}});
  struct Case {
    json code;
    const char* text;
  };
  // The number 12 and the string "12" find the same row. 99 has no row and shows the code itself
  // between a full-width opening and a plain closing bracket. The string "0" counts as an error
  // too, although the number 0 further down is a success.
  for (const Case& c :
       {Case{12, "bad thing"}, Case{"12", "bad thing"}, Case{99, "（99)"}, Case{"0", "（0)"}}) {
    SCOPED_TRACE(c.code.dump());
    // The finished task rides along to show where handling stops: it would bring up the band, and
    // band() stays null.
    reply(10020, json{{"error_code", c.code}, {"finished_task", {{"task_id", 7}}}});
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(text(boxes().back()), c.text);
    EXPECT_EQ(title(boxes().back()), "Tip");
    EXPECT_EQ(boxes().back()->state(), 2);
    EXPECT_EQ(band(), nullptr);
    EXPECT_EQ(lastData(), (json{{"first", 1}}));
  }
  EXPECT_EQ(rootStandIn()->replies().size(), 1u);
  // A code of 0 or "" is a success.
  for (json code : {json(0), json("")}) {
    reply(10020, json{{"error_code", code}});
    EXPECT_EQ(lastData()["error_code"], code);
  }
  // One marker and two successes make three; the four errors added nothing.
  EXPECT_EQ(rootStandIn()->replies().size(), 3u);
}

// The last reply and the screen's reply are one object, not two parses of the same text, so a
// change made through one is visible through the other.
TEST_F(CommandRepliesTest, ScreensGetTheVeryObjectKeptAsTheLastReply) {
  reply(10020, json{{"list", json::array()}});
  ASSERT_EQ(rootStandIn()->replies().size(), 1u);
  EXPECT_EQ(rootStandIn()->replies()[0].first, 10020);
  EXPECT_EQ(rootStandIn()->replies()[0].second, Command::data());
}

TEST_F(CommandRepliesTest, AlertStopsAfterTheActionPointsAndTheLastReplyAreTaken) {
  // An alert stops later than an error does: the points are parsed and the reply becomes the last
  // reply, and just the hand-over to the screen is left out. In the initialiser three opening
  // braces after "ap" make a list with one object, while the two after "finished_task" elsewhere
  // make a plain object.
  reply(10020, json{{"alert_code", 40}, {"ap", {{{"type", 1}, {"value", 33}, {"max", 50}}}}});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(text(boxes()[0]), "soft no");
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 33);
  EXPECT_EQ(lastData()["alert_code"], 40);
  EXPECT_TRUE(rootStandIn()->replies().empty());
  reply(10020, json{{"alert_code", 41}});
  // This also proves that a second box opened: without one, back() would still be the first box
  // and read "soft no".
  EXPECT_EQ(text(boxes().back()), "") << "a code without a row shows an empty message";
}

TEST_F(CommandRepliesTest, TaskRepliesWithAnAlert) {
  // An alert without an id: the message only, and no band.
  for (json body :
       {json{{"alert_code", 40}, {"finished_task", {{"task_id", 7}}}},
        json{{"alert_code", 40}, {"id", nullptr}, {"finished_task", {{"task_id", 7}}}}}) {
    reply(Command::TASK_KEY, body);
    EXPECT_EQ(text(boxes().back()), "soft no");
    // A message box does not count as the popup here: one was just shown, and the name is still
    // empty.
    EXPECT_EQ(popupName(), "");
    EXPECT_EQ(band(), nullptr);
  }
  // With an id (0 counts): the task list opens and gets the reply; then the band.
  reply(Command::TASK_KEY,
        json{{"alert_code", 40}, {"id", 0}, {"finished_task", {{"task_id", 7}}}});
  EXPECT_EQ(popupName(), "AlertTaskItem");
  // The popup opened by this very reply also receives it, so it has to be in place before the
  // hand-over.
  ASSERT_EQ(popupStandIn()->replies().size(), 1u);
  EXPECT_EQ(popupStandIn()->replies()[0].first, Command::TASK_KEY);
  ASSERT_NE(band(), nullptr);
  // A claim refused with an alert that names no task is shown and goes no further, as the task
  // list's; one naming its task reaches the popup with the alert unseen.
  reply(Command::SHOW_TASKS_KEY, json{{"alert_code", 40}});
  EXPECT_EQ(popupStandIn()->replies().size(), 1u);
  // Two boxes come from the loop and one from this refusal. The reply with id 0 showed none, and
  // the one with id 1 below adds none either.
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(text(boxes().back()), "soft no");
  reply(Command::SHOW_TASKS_KEY, json{{"alert_code", 40}, {"id", 1}});
  ASSERT_EQ(popupStandIn()->replies().size(), 2u);
  EXPECT_EQ(popupStandIn()->replies()[1].first, Command::SHOW_TASKS_KEY);
  EXPECT_EQ(boxes().size(), 3u);
}

TEST_F(CommandRepliesTest, SidReroutesTheReply) {
  // The sid wins over the command the reply came in under: it arrives as 10020 but is handled as
  // 10027, so the honour presentation gets it and the main screen, which takes plain 10020
  // replies, does not.
  reply(10020, json{{"sid", 10027}, {"list", {{{"id", 1}, {"state", 2}}}}});
  ASSERT_EQ(HonorAction::received().size(), 1u);
  EXPECT_EQ(HonorAction::received()[0].first, 0);
  EXPECT_TRUE(rootStandIn()->replies().empty());
  // Without a list the achievements are parsed and nothing is presented.
  reply(Command::REWARD_ACHIEVE_KEY, json{{"achieve", json::array()}});
  // Still the one from the reply before.
  EXPECT_EQ(HonorAction::received().size(), 1u);
}

TEST_F(CommandRepliesTest, ActivationRefreshesTheTopBarAndKeepsTheLastReply) {
  // Writes down the key of each notification in order, so the test can tell both which part of the
  // role changed and how often.
  struct Watch : vorn::utils::Observer {
    std::vector<std::string> keys;
    void update(const std::shared_ptr<vorn::utils::Observable>&,
                const platform::Value& key) override {
      keys.push_back(key.toString());
    }
  };
  auto watch = std::make_shared<Watch>();
  role()->add(watch);
  reply(10020, json{{"first", 1}});
  reply(Command::ACTIVATE_KEY, json{{"ap", {{{"type", 1}, {"value", 7}}}}});
  // Compares the whole list: exactly one notification, for "ap" and nothing else.
  EXPECT_EQ(watch->keys, std::vector<std::string>{"ap"});
  EXPECT_EQ(role()->ap()->getAp(1)->value(), 7);
  // The activation reply updates the role without becoming the last reply, so a screen that reads
  // Command::data() later still finds the reply meant for it.
  EXPECT_EQ(lastData(), (json{{"first", 1}}));
  role()->remove(watch);
}

TEST_F(CommandRepliesTest, WorkStoryHandsOnTheReplyItWasStartedFor) {
  // A type other than 0 marks the story as pending. It has to be set before the reply arrives,
  // since that is when the choice between story and job steps is made.
  role()->job()->story()->setType(2);
  role()->job()->story()->setOid("501");
  reply(Command::WORK_KEY, json{{"finish_rate", 1111}, {"steps", 1}, {"max_steps", 3}});
  frame();
  frame();
  ASSERT_TRUE(workStory()) << "the pending story is placed first";
  EXPECT_EQ(role()->job()->story()->oid(), "501");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(role()->job()->rate(), 0) << "the steps have not read it yet";
  // This reply replaces the last one kept by Command. If the job steps read Command::data() when
  // they open, they would show 9999; the expected 1111 requires the story to hold on to its own
  // reply.
  reply(10020, json{{"finish_rate", 9999}});  // arrives while the story plays
  // Story "501" names no row: it ends as it opens and leaves within a few frames.
  for (int i = 0; i < 6 && popupName().empty(); ++i) frame();
  EXPECT_EQ(workStory(), nullptr);
  // Playing the story clears its type, so the next work reply does not start it again.
  EXPECT_EQ(role()->job()->story()->type(), 0);
  EXPECT_EQ(popupName(), "AlertWorkingItem");
  EXPECT_EQ(role()->job()->rate(), 1111) << "the steps read the reply the story was started for";
  // Without a story the job step screen reads the next reply at once.
  role()->job()->story()->setType(0);
  reply(Command::WORK_KEY, json{{"finish_rate", 2222}, {"steps", 2}, {"max_steps", 3}});
  // No frame is run in between: without a story the step screen is there as soon as the reply has
  // been handled.
  EXPECT_EQ(popupName(), "AlertWorkingItem");
  EXPECT_EQ(role()->job()->rate(), 2222);
}

TEST_F(CommandRepliesTest, BranchesOpenTheirScreenBeforeHandingOn) {
  // handed tells whether the popup gets the reply after it has been opened; the date popup is
  // opened without it.
  struct Case {
    int cmd;
    const char* popup;
    bool handed;
  };
  for (const Case& c : {Case{Command::DAILY_REWARD_LIST_KEY, "AlertAwordsItem", true},
                        Case{Command::SHOW_GF_INFO_KEY, "AlertOtherGirlInfoUI", true},
                        Case{Command::STUDY_KEY, "AlertStudyResultItem", true},
                        Case{Command::DATE_KEY, "AlertDateingItem", false}}) {
    SCOPED_TRACE(c.popup);
    // Goes back to the game screen first, so that the popup found below belongs to this case and
    // not to the one before.
    Navigator::flow(Navigator::GAME);
    reply(c.cmd, json{{"id", 3}, {"list", json::array()}});
    EXPECT_EQ(popupName(), c.popup);
    if (auto other =
            std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertOtherGirlInfoUI>(nav()->alert()))
      EXPECT_EQ(other->girl() != nullptr, c.handed);
    else if (std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert()))
      EXPECT_EQ(role()->study()->id(), 3) << "the result read the reply";
    else if (auto awords = std::dynamic_pointer_cast<AlertAwordsItem>(nav()->alert()))
      EXPECT_TRUE(awords->listReply().is_object()) << "the daily rewards read the list";
    else if (auto standIn = popupStandIn())
      EXPECT_EQ(standIn->replies().size(), c.handed ? 1u : 0u);
    else
      EXPECT_FALSE(c.handed) << "the date in progress is built and takes no reply here";
  }
  // The date's id reached the role although the popup was handed nothing: the protocol parses this
  // reply itself.
  EXPECT_EQ(role()->date()->id(), 3);
  // A pending course story opens the story first; one with nothing to tell goes straight on to
  // the result, which then gets the reply.
  Navigator::flow(Navigator::GAME);
  // Has to come before the reply, which looks for a pending story when it arrives.
  role()->study()->story()->setType(1);
  reply(Command::STUDY_KEY, json{{"id", 4}});
  auto result = std::dynamic_pointer_cast<AlertStudyResultItem>(nav()->alert());
  ASSERT_TRUE(result);
  // The id is 4 here because the loop above sent 3; a leftover value cannot satisfy this check.
  EXPECT_EQ(role()->study()->id(), 4) << "the result read the reply";
  EXPECT_TRUE(result->presenting());
  EXPECT_EQ(role()->study()->story()->type(), 0);
}

TEST_F(CommandRepliesTest, PresentationsGetTheirReplies) {
  reply(Command::BUY_AP_KEY, json{{"a", 1}});
  reply(Command::BUY_CASH_KEY, json{{"cost_gold", 5}, {"add_cash", 100}});
  ASSERT_EQ(ApAction::received().size(), 1u);
  EXPECT_EQ(ApAction::received()[0].first, Command::BUY_AP_KEY);
  ASSERT_EQ(BuyCashAction::received().size(), 1u);
  // The cash reply was sent last, so it is the one Command still holds. With the two replies
  // swapped, this comparison would fail.
  EXPECT_EQ(BuyCashAction::received()[0].second, Command::data());
  EXPECT_TRUE(rootStandIn()->replies().empty());
}

TEST_F(CommandRepliesTest, LockReplySwitchesTheEquipmentItNames) {
  role()->bag()->parse(json{{"goods", {{{"index", 4}, {"team", 1}, {"id", 100}}}}});
  // The bag was filled with the number 4 as index, and the lookup takes it as a string together
  // with the team.
  auto equip = role()->bag()->getPropIndex("4", 1);
  ASSERT_TRUE(equip) << "the fixture bag holds equipment 4";
  // The reply carries an index and no lock state, so each one flips the equipment: the first locks
  // it, the second, with the index as a string, unlocks it again. Handling a reply twice would
  // therefore undo it.
  reply(Command::LOCK_EQUIP_KEY, json{{"idx", 4}});
  EXPECT_TRUE(equip->locked());
  reply(Command::LOCK_EQUIP_KEY, json{{"idx", "4"}});
  EXPECT_FALSE(equip->locked());
  reply(Command::LOCK_EQUIP_KEY, json{{"idx", 9}});  // nothing there: nothing happens
  EXPECT_FALSE(equip->locked());
  EXPECT_TRUE(rootStandIn()->replies().empty());
}

TEST_F(CommandRepliesTest, FinishedTaskSlidesTheBandInAndASecondReplacesIt) {
  reply(10020, json{{"finished_task", {{"task_id", 7}}}});
  auto first = band();
  ASSERT_TRUE(first);
  // The task's name is filled into the row, while {name} stays as it stands.
  EXPECT_EQ(text(first), "done \"Seventh\" and {name}");
  EXPECT_EQ(title(first), "Tip");
  // The starting position, read before a frame has run: shifted by 150 and 20, at half size and
  // almost transparent.
  EXPECT_DOUBLE_EQ(first->x(), 150);
  EXPECT_DOUBLE_EQ(first->y(), 20);
  EXPECT_DOUBLE_EQ(first->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(first->alpha(), 0.2);
  // 40 frames of 16 make 640, enough for the movement to finish. The end values are compared
  // exactly, so the band must land on them and not merely come close.
  for (int i = 0; i < 40; ++i) frame(16);
  EXPECT_DOUBLE_EQ(first->x(), 0);
  EXPECT_DOUBLE_EQ(first->y(), 0);
  EXPECT_DOUBLE_EQ(first->scaleX(), 1);
  EXPECT_DOUBLE_EQ(first->alpha(), 1);
  reply(10020, json{{"finished_task", {{"task_id", 1}}}});
  // The new band takes the old one off the display at once; the pointer held here merely keeps the
  // object alive for the check.
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(text(band()), "done \"First\" and {name}");
}

TEST_F(CommandRepliesTest, TransportFailureAndTimeOutShowTheirRows) {
  Navigator::showProBar(true);
  // The text "down" of the event is not what the player sees; the box shows the game's own row for
  // a transport failure.
  platform::ErrorEvent error(platform::ErrorEvent::IO_ERROR, "down");
  vorn::net::HttpRequest::getInstance()->dispatchEvent(error);
  EXPECT_EQ(nav()->proBar(), nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(text(boxes()[0]), "network down");
  // A time-out comes as a RequestEvent with command 0 and an empty body, so it has to be told
  // apart by its type before anything tries to parse it.
  vorn::events::RequestEvent late(vorn::events::RequestEvent::REQUEST_TIMEOUT, 0, "");
  vorn::net::HttpRequest::getInstance()->dispatchEvent(late);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(text(boxes()[1]), "timed out");
  EXPECT_EQ(title(boxes()[1]), "Tip");
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_TRUE(rootStandIn()->replies().empty());
}

TEST_F(CommandRepliesTest, LoginFillsTheAccountAndOpensTheFirstStep) {
  for (int taskId : {1, 2}) {
    SCOPED_TRACE(taskId);
    // The round before ended inside the game, so the navigator is taken down and the start screen
    // opened again before the next login.
    Navigator::dispose();
    toStart();
    reply(Command::LOGIN_KEY, json{{"pid", "p9"}, {"acct", "guest9"}, {"task", {{"id", taskId}}}});
    auto user = cc::vyx::velisse::data::UserData::getInstance();
    EXPECT_EQ(user->acct(), "guest9");
    EXPECT_EQ(user->pid(), "p9");
    EXPECT_TRUE(cc::vyx::velisse::Common::isLogin);
    // Task 1 leads into the guided beginning, the other task tried here straight to the main
    // screen.
    EXPECT_EQ(nav()->current(), taskId == 1 ? Navigator::GAME_TASKING : Navigator::GAME);
    EXPECT_EQ(rootName(), taskId == 1 ? "QuickLoginUI" : "MainUI");
    settle();
  }
}

TEST_F(CommandRepliesTest, GuestRegistrationKeepsTheAccountsOwnSecret) {
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  reply(Command::LOGIN_AUTO_KEY, json{{"pid", "p1"}, {"acct", "g1"}, {"pwd", "0123abcd"}});
  EXPECT_EQ(user->pass(), "0123abcd");
  EXPECT_EQ(user->loginPassword(), "0123abcd");
  // This reply has no pwd, so the password for logging in falls back to the shared setting and the
  // first guest's "0123abcd" does not carry over to the second account.
  reply(Command::LOGIN_AUTO_KEY, json{{"pid", "p2"}, {"acct", "g2"}});
  EXPECT_EQ(user->loginPassword(), kAutoPassword);
  EXPECT_FALSE(store_->get(user->credentialName()).has_value())
      << "the shared setting is never stored";
}

TEST_F(CommandRepliesTest, ALoginReplyNamingNoAccountIsAFailedLoginThatChangesNothing) {
  using cc::vyx::velisse::Common;
  using cc::vyx::velisse::data::SaveFiles;
  auto user = cc::vyx::velisse::data::UserData::getInstance();
  // The guest of an earlier start, saved with a secret of its own.
  Navigator::dispose();
  toStart();
  reply(Command::LOGIN_AUTO_KEY,
        json{{"pid", "p1"}, {"acct", "g1"}, {"pwd", "own-secret"}, {"task", {{"id", 2}}}});
  // Asserted, not just expected: the rounds below compare against this saved account and would
  // mean nothing without it.
  ASSERT_EQ(user->acct(), "g1");
  const auto file = SaveFiles::load(user->credentialName());
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(store_->get(user->credentialName()), "own-secret");

  struct Case {
    int cmd;
    const char* text;  // the failed login's row
  };
  // From no field at all through null and empty to values of the wrong kind. A list holding a name
  // and the number 7 are refused as well: an account must be a non-empty string and is not
  // converted from anything else.
  const std::vector<json> namingNone = {json::object(),
                                        json{{"pid", "2"}},
                                        json{{"pid", "2"}, {"acct", nullptr}},
                                        json{{"pid", "2"}, {"acct", ""}},
                                        json{{"pid", "2"}, {"acct", json::object()}},
                                        json{{"pid", "2"}, {"acct", json::array({"g2"})}},
                                        json{{"pid", "2"}, {"acct", 7}},
                                        json{{"pid", "2"}, {"acct", false}}};
  // The failed login's text depends on the command: the two plain logins share one row, the two
  // store logins another.
  for (const Case& c : {Case{Command::LOGIN_AUTO_KEY, "no such account"},
                        Case{Command::LOGIN_KEY, "no such account"},
                        Case{Command::TENCENT_LOGIN_KEY, "store said no"},
                        Case{Command::ND91_LOGIN_KEY, "store said no"}}) {
    for (json body : namingNone) {
      SCOPED_TRACE(std::to_string(c.cmd) + " " + body.dump());
      Navigator::dispose();
      toStart();
      // The successful login above has set the flag, so it is cleared to let the check below catch
      // a refused reply that sets it.
      Common::isLogin = false;
      // Kept to compare identity: a refused login must not put a new role in place of the current
      // one.
      auto heldRole = role();
      auto shown = boxes().size();
      // A password and a first task make the reply look complete apart from the account. Taking it
      // even partly would show up in pass(), in the stored secret or in the screen that opens.
      body["pwd"] = "other-secret";
      body["task"] = {{"id", 1}};
      reply(c.cmd, body);
      ASSERT_EQ(boxes().size(), shown + 1);
      EXPECT_EQ(text(boxes().back()), c.text);
      EXPECT_EQ(user->acct(), "g1");
      EXPECT_EQ(user->pid(), "p1");
      EXPECT_EQ(user->pass(), "own-secret");
      EXPECT_EQ(role(), heldRole);
      EXPECT_FALSE(Common::isLogin);
      EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
      // Compares the whole save file with the copy taken before the loop, so a rewrite with other
      // content is noticed too.
      EXPECT_EQ(SaveFiles::load(user->credentialName()), file);
      EXPECT_EQ(store_->get(user->credentialName()), "own-secret");
    }
  }
}

}  // namespace
