// The friend list, its rows, the friend box, the add popup and the requests popup, opened through
// the navigator with replies handed to the protocol as the transport delivers them; what the
// popups send is read from a local test server's log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/data/FriendsData.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/ServerReplies.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/Sprite.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/utils/Observer.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertFriendAddItem;
using cc::vyx::velisse::item::AlertFriendItem;
using cc::vyx::velisse::item::AlertFriendMsgItem;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::FriendItem;
using cc::vyx::velisse::item::FriendMsgItem;
using nlohmann::json;

// The line colour of a request not seen before; CREAM below is that of one already shown.
constexpr std::uint32_t GOLD = 0xFFD500;
constexpr std::uint32_t CREAM = 0xFFEBC5;

// Replies are handed to the protocol directly, while commands really go out to the local server,
// so the two directions are tested apart: what the server answers plays no part in the
// expectations.
class FriendsTest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(server_.running());
    // Set before Command is created and the game entered, so that whatever they send already goes
    // to the local server and its log.
    Common::server = server_.url("/");
    Command::getInstance();
    toGame();
    // The shell's own rows and the friend popups' texts.
    vorn::data::DataManager::remove("ui");
    // FRIEND_MSG holds two {s} so that a test can see which of them gets the name.
    velisse_test::addTable("ui", {"id", "value"},
                           {{"TIP", "Tip"},
                            {"FRIEND_CODE", "My code: "},
                            {"FRIEND_MSG", "{s} asks, {s}"},
                            {"FRIEND_CODE_TIP1", "tap to type"},
                            {"FRIEND_CODE_TIP2", "no code"},
                            {"FRIEND_CODE_TIP3", "six please"}});
  }
  void TearDown() override {
    // Requests still under way are let finish first, so no answer comes in for a Command that has
    // been disposed.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::dispose();
    ScreensTest::TearDown();
  }

  static void reply(int cmd, const json& body) { velisse_test::reply(cmd, body); }
  static void click(const platform::DisplayObjectPtr& target) { velisse_test::click(target); }
  // Dispatches the bare event without moving any real focus, so the popup reacts as it would to a
  // tap on the field.
  static void focus(const platform::DisplayObjectPtr& target, const char* type) {
    platform::FocusEvent e(type);
    target->dispatchEvent(e);
  }
  // The whole string comes as a single input event. This differs from setText, which changes the
  // field without any typing event.
  static void type(const platform::DisplayObjectPtr& target, const std::string& typed) {
    platform::TextEvent e(platform::TextEvent::TEXT_INPUT, typed);
    target->dispatchEvent(e);
  }
  // The fields of every command sent so far with that show id.
  std::vector<std::map<std::string, std::string>> sent(int cmd) {
    // A command counts once it is in the server's log, so everything in flight has to land first.
    // The log is never emptied, so the results add up over a test and are compared by size.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server_.requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      // A request without a showId gets an empty one here through operator[], matches no command
      // and is left out.
      if (fields["showId"] == std::to_string(cmd)) out.push_back(fields);
    }
    return out;
  }
  // Lists the message boxes in layer order, bottom to top, so back() is the one opened last.
  // Popups of other kinds on the layer are skipped.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> found;
    auto layer = root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i)))
        found.push_back(AlertTip::textOf(box->data(), "text"));
    return found;
  }

  // Yields null when some other popup is up, which is why the tests assert on the result before
  // using it.
  std::shared_ptr<AlertFriendItem> openList() {
    Navigator::flow(Navigator::GAME_INFO_FRIEND);
    return std::dynamic_pointer_cast<AlertFriendItem>(nav()->alert());
  }
  // Friends get the ids 100, 101 and so on. With rewardedEvery at 2, those at 0, 2, 4 have claimed
  // their box; at 0 none has, and the check for 0 comes first so the remainder is never taken by
  // zero.
  static json friends(int n, int rewardedEvery = 0) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
      list.push_back({{"id", 100 + i},
                      {"name", "f" + std::to_string(i)},
                      {"is_reward", rewardedEvery && i % rewardedEvery == 0}});
    return list;
  }
  // The id is 1 in every request, so player_id and the name made from it are what tell them apart.
  static json request(int id, bool isNew) {
    return {{"player_id", id}, {"id", 1}, {"name", "p" + std::to_string(id)}, {"is_new", isNew}};
  }

  testsupport::TestServer server_;
};

TEST_F(FriendsTest, ListPagesHoldFiveRowsAndTheCountReadsOutOfFifty) {
  role()->parse(json{{"code", "AB12CD"}});
  auto list = openList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->countText()->text(), "0/50");
  EXPECT_EQ(list->codeText()->text(), "My code: AB12CD");
  EXPECT_EQ(sent(Command::FRIEND_LIST_KEY).size(), 1u) << "asked for on opening";

  // The counts sit on both sides of a page edge, with 5 and 10 filling their pages exactly. Ending
  // on 3 after 11 shows that surplus rows and pages go away again.
  for (int n : {0, 5, 6, 10, 11, 3}) {
    reply(Command::FRIEND_LIST_KEY, {{"list", friends(n)}});
    const auto& rows = list->rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n));
    // Rounded up: 10 friends make 2 pages, 11 make 3 and none make 0.
    int pages = n / 5 + (n % 5 ? 1 : 0);
    EXPECT_EQ(list->slider()->count(), pages) << n;
    EXPECT_EQ(list->dots()->count(), pages) << n;
    // The dots are centred anew for each count, as their width changes with it, and the position
    // is cut to whole pixels.
    EXPECT_EQ(list->dots()->x(),
              static_cast<int>((AlertFriendItem::WIDTH - list->dots()->width()) / 2));
    EXPECT_EQ(list->countText()->text(), std::to_string(n) + "/50");
    for (int i = 0; i < n; ++i) {
      // Rows run down a page before the next page starts 440 to the right: row 7 lies at x 440 and
      // y 2 x 63 = 126.
      EXPECT_EQ(rows[i]->x(), 440.0 * (i / 5)) << n << " " << i;
      EXPECT_EQ(rows[i]->y(), 63.0 * (i % 5)) << n << " " << i;
      EXPECT_EQ(rows[i]->nameText()->text(), "f" + std::to_string(i));
      EXPECT_TRUE(rows[i]->parent()) << "the old rows went, the new ones are in";
    }
  }
  // A reply without a list keeps the friends it had.
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", json::array()}});
  EXPECT_EQ(list->rows().size(), 3u);
}

TEST_F(FriendsTest, RowsObserveFromTheStageOnAndAClaimedBoxTakesNoInput) {
  // Counts the calls, to show how often the record tells its observers and not just that it does.
  struct Watch : vorn::utils::Observer {
    int told = 0;
    void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
      ++told;
    }
  };
  auto record = std::make_shared<cc::vyx::velisse::data::FriendData>();
  record->parse(json{{"id", 7}, {"name", "Amy"}, {"is_reward", true}});
  auto watch = std::make_shared<Watch>();
  // The watch is the record's one observer so far, so any further one counted below must be the
  // row.
  record->add(watch);
  auto row = std::make_shared<FriendItem>(record);
  EXPECT_EQ(record->length(), 1u) << "not observed before the stage";
  stage->addChild(row);
  EXPECT_EQ(record->length(), 2u);
  // On arriving the row has the record notify, which reaches every observer and so the watch as
  // well.
  EXPECT_EQ(watch->told, 1) << "told once on arrival";
  // The record came with is_reward true, so the row starts as claimed, and it is that first
  // notification that shows it.
  EXPECT_FALSE(row->box()->visible());
  EXPECT_FALSE(row->mouseEnabled());
  EXPECT_FALSE(row->mouseChildren());

  record->setRewarded(false);
  // The setter is followed by an explicit notify, which is what brings the row up to date.
  record->notify();
  EXPECT_TRUE(row->box()->visible());
  EXPECT_TRUE(row->mouseEnabled());
  stage->removeChild(row);
  stage->addChild(row);
  // The two calls are the first arrival and the notify above; leaving the stage and coming back
  // adds none.
  EXPECT_EQ(watch->told, 2) << "a second arrival registers nothing new";
  // This is what takes the row off the record's observers; the watch stays as the one left.
  row->remove();
  EXPECT_EQ(record->length(), 1u);
}

TEST_F(FriendsTest, BoxReplyMarksTheLastMatchingFriendAndHandsTheRewardOn) {
  auto list = openList();
  ASSERT_NE(list, nullptr);
  json entries = friends(3);
  entries[2]["id"] = 101;  // the same id twice: the search runs from the last
  // A fourth friend whose box is already claimed, to see its row locked from the start.
  entries.push_back({{"id", 104}, {"name", "done"}, {"is_reward", true}});
  reply(Command::FRIEND_LIST_KEY, {{"list", entries}});
  const auto rows = list->rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_FALSE(rows[3]->box()->visible());
  EXPECT_FALSE(rows[3]->mouseEnabled());

  // The claim names the friend by id alone, so with two friends of id 101 the reply cannot say
  // which row was pressed.
  click(rows[1]->box());
  auto claims = sent(Command::REWARD_FRIEND_BOX_KEY);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["fid"], "101");

  auto cash = role()->bag()->currency()->cash()->value();
  json box = {{"id", 101}, {"reward", {{"currency", {{{"type", 1}, {"value", 30}}}}}}};
  reply(Command::REWARD_FRIEND_BOX_KEY, box);
  // The ids are 100, 101, 101, 104, so a search from the end meets rows[2] first, although rows[1]
  // was the one clicked.
  EXPECT_FALSE(rows[2]->box()->visible()) << "hidden at once, before the presentation ends";
  EXPECT_TRUE(rows[1]->box()->visible());
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), cash + 30);
  // The reward's presentation is the one action running; the mark and the booking above did not
  // wait for it.
  EXPECT_EQ(cc::vyx::velisse::action::Action::runningCount(), 1u);

  reply(Command::REWARD_FRIEND_BOX_KEY, box);
  // rows[2] now counts as claimed and is passed over, so the same reply reaches rows[1].
  EXPECT_FALSE(rows[1]->box()->visible()) << "the next unclaimed one of that id";
  // No unclaimed friend of that id: the reward still goes into the bag.
  reply(Command::REWARD_FRIEND_BOX_KEY, box);
  // Three replies at 30 each were booked, the last of them without a row to mark.
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), cash + 90);
  EXPECT_TRUE(rows[0]->box()->visible());
  // A refusal is the shell's: nothing marked, nothing booked.
  reply(Command::REWARD_FRIEND_BOX_KEY, {{"error_code", 12}});
  EXPECT_EQ(role()->bag()->currency()->cash()->value(), cash + 90);
  EXPECT_EQ(nav()->alert(), list);
}

TEST_F(FriendsTest, MarkerBouncesWhileARequestIsNewAndDisposingStopsOnlyIt) {
  auto list = openList();
  ASSERT_NE(list, nullptr);
  const auto marker = list->marker();
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", {request(1, false)}}});
  EXPECT_FALSE(platform::Tweener::isTweening(marker));
  // One new request among old ones is enough to set the marker bouncing.
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", {request(1, false), request(2, true)}}});
  EXPECT_TRUE(platform::Tweener::isTweening(marker));
  // Read before the first frame below, while the marker still stands at its starting height.
  double rest = marker->y();
  // 63 frames of 16 ms are 1008 ms, about one leg of the bounce. The frames do not land exactly on
  // the turn, hence the tolerance of one pixel.
  for (int i = 0; i < 63; ++i) frame(16);
  EXPECT_NEAR(marker->y(), AlertFriendItem::MARKER_BOUNCE_Y, 1.0);
  for (int i = 0; i < 63; ++i) frame(16);
  EXPECT_NEAR(marker->y(), rest, 1.0) << "and back";
  // The next list decides anew.
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", {request(2, false)}}});
  EXPECT_FALSE(platform::Tweener::isTweening(marker));
  // Compared exactly this time: stopping the bounce has to put the marker back, wherever the tween
  // had left it.
  EXPECT_EQ(marker->y(), rest);
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", {request(2, true)}}});
  EXPECT_TRUE(platform::Tweener::isTweening(marker));

  auto other = std::make_shared<vorn::display::Sprite>();
  platform::TweenVars vars;
  vars.properties = {{"x", 100}};
  // Five seconds is long enough for this tween to be still running when the list closes, so its
  // end could only come from a stop that reaches too far.
  platform::Tweener::to(other, 5, vars);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_NE(nav()->alert(), list);
  EXPECT_FALSE(platform::Tweener::isTweening(marker));
  EXPECT_TRUE(platform::Tweener::isTweening(other)) << "other tweens run on";
}

TEST_F(FriendsTest, RequestsShowNewOnesGoldOnceThenCreamInColumnsOfSix) {
  auto list = openList();
  ASSERT_NE(list, nullptr);
  json requests = json::array();
  // Requests 0 and 2 are new, so the colours have to follow each request and cannot come from the
  // position or from a single flag for the whole list.
  for (int i = 0; i < 7; ++i) requests.push_back(request(i, i == 0 || i == 2));
  reply(Command::FRIEND_LIST_KEY, {{"msg_list", requests}});

  click(list->requestsButton());
  auto popup = std::dynamic_pointer_cast<AlertFriendMsgItem>(nav()->alert());
  ASSERT_NE(popup, nullptr);
  const auto& rows = popup->rows();
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The colour is settled before the request is marked as seen, so the line is still gold while
    // newed() is already false.
    EXPECT_EQ(rows[i]->line()->format().color.value_or(0), (i == 0 || i == 2) ? GOLD : CREAM) << i;
    // Only the first {s} takes the name; the second stays in the text as it is.
    EXPECT_EQ(rows[i]->line()->text(), "p" + std::to_string(i) + " asks, {s}");
    EXPECT_FALSE(rows[i]->message()->newed()) << "seen, in the client";
  }
  EXPECT_EQ(rows[5]->x(), AlertFriendMsgItem::LEFT);
  // Rows 0 to 5 fill the first column, the last of them 5 x 63 = 315 below the top; row 6 starts
  // the second column 440 to the right.
  EXPECT_EQ(rows[5]->y(), AlertFriendMsgItem::TOP + 5 * 63);
  EXPECT_EQ(rows[6]->x(), AlertFriendMsgItem::LEFT + 440);
  EXPECT_EQ(rows[6]->y(), AlertFriendMsgItem::TOP);
  EXPECT_TRUE(sent(Command::FRIEND_LIST_KEY).size() == 1u) << "the requests popup sends nothing";

  click(popup->closeButton());
  list = std::dynamic_pointer_cast<AlertFriendItem>(nav()->alert());
  ASSERT_NE(list, nullptr) << "back to a fresh list";
  // The first request came from opening the list, the second from the fresh list that closing led
  // to.
  EXPECT_EQ(sent(Command::FRIEND_LIST_KEY).size(), 2u);
  click(list->requestsButton());
  popup = std::dynamic_pointer_cast<AlertFriendMsgItem>(nav()->alert());
  ASSERT_NE(popup, nullptr);
  // No further list reply was handed over, so these are the requests kept from before, now marked
  // as seen.
  EXPECT_EQ(popup->rows()[0]->line()->format().color.value_or(0), CREAM);
}

TEST_F(FriendsTest, AddChecksTheHeldCodeAndSendsItAsHeld) {
  auto list = openList();
  ASSERT_NE(list, nullptr);
  click(list->addButton());
  auto add = std::dynamic_pointer_cast<AlertFriendAddItem>(nav()->alert());
  ASSERT_NE(add, nullptr);
  const auto& field = add->codeField();
  // The field shows the prompt as its text, so an empty code cannot be told from the field; held()
  // keeps the typed code apart from what is displayed.
  EXPECT_EQ(field->text(), "tap to type");
  EXPECT_EQ(field->format().color.value_or(0), AlertFriendAddItem::PROMPT_COLOR);
  EXPECT_EQ(field->maxLength(), 6);
  EXPECT_EQ(field->allowedChars(), "A-Za-z0-9");

  // The prompt is shown, not held.
  click(add->addButton());
  // Compared as a whole, so it also shows that no other box was open before.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"no code"});

  focus(field, platform::FocusEvent::FOCUS_IN);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->format().color.value_or(0), AlertFriendAddItem::TYPING_COLOR);
  type(field, "ab12c");
  EXPECT_EQ(add->held(), "ab12c");
  // Five characters are one short, which gets a different message from an empty code.
  click(add->addButton());
  EXPECT_EQ(boxTexts().back(), "six please");
  // The d makes the sixth character, the dash is not allowed and the x would be the seventh, so
  // ab12c becomes ab12cd.
  type(field, "d-x");
  EXPECT_EQ(add->held(), "ab12cd") << "six at most, letters and digits only";
  EXPECT_TRUE(sent(Command::ADD_FRIEND_KEY).empty());

  // Pressed while the field still has the focus: sent as typed.
  click(add->addButton());
  auto adds = sent(Command::ADD_FRIEND_KEY);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0]["code"], "ab12cd");
  focus(field, platform::FocusEvent::FOCUS_OUT);
  // Leaving the field turns the code to upper case, both on display and as held; the command above
  // went out in lower case because that had not happened yet.
  EXPECT_EQ(field->text(), "AB12CD");
  EXPECT_EQ(add->held(), "AB12CD");
  // The field changed by code, not by typing, is not what goes.
  field->setText("zzz");
  click(add->addButton());
  adds = sent(Command::ADD_FRIEND_KEY);
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(adds[1]["code"], "AB12CD");
  // Focus again starts over.
  focus(field, platform::FocusEvent::FOCUS_IN);
  EXPECT_EQ(add->held(), "");

  // A refusal keeps the popup; success steps back to a list that asks again.
  std::size_t lists = sent(Command::FRIEND_LIST_KEY).size();
  reply(Command::ADD_FRIEND_KEY, {{"error_code", 12}});
  EXPECT_EQ(nav()->alert(), add);
  // An empty object carries no error code and therefore counts as success.
  reply(Command::ADD_FRIEND_KEY, json::object());
  auto again = std::dynamic_pointer_cast<AlertFriendItem>(nav()->alert());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, list);
  EXPECT_EQ(sent(Command::FRIEND_LIST_KEY).size(), lists + 1);
}

}  // namespace
